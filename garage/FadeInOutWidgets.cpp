/*
 * Runs each fade as a component on a holder object, moving one alpha for all its widgets by
 * elapsed real time, so game time scaling has no effect on it. showHideGO finds or adds the fader,
 * Begin gathers the widgets and takes the first step, and OnFrame repeats Step until Remove.
 */
#include "garage/FadeInOutWidgets.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UIWidget.h"

namespace {

float Now() { return engine::Time::realtimeSinceStartup(); }

} // namespace

void FadeInOutWidgets::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(fadeInOutWidgets);
    map.Remap(guiObject);
}

FadeInOutWidgets* FadeInOutWidgets::showHideGO(engine::GameObject* guiObject, engine::GameObject* holder, bool inOut,
                                               float time) {
    if (!holder) {
        holder = engine::GameObject::Find("ObjectsFadderInOut");
        if (!holder) holder = engine::GameObject::Create("ObjectsFadderInOut");
    }
    // A running fader is turned round and goes on from its present alpha and with its own
    // duration, so two faders don't write to the same widgets. One being removed no longer steps
    // and is passed over.
    for (auto* fader : holder->GetComponents<FadeInOutWidgets>())
        if (!fader->removing_ && fader->guiObject.get() == guiObject) {
            fader->inOutAlpha = inOut;
            return fader;
        }
    auto* fader = holder->AddComponent<FadeInOutWidgets>();
    if (!fader) return nullptr;
    fader->inOutAlphaTime = time;
    fader->guiObject = guiObject;
    fader->Begin(inOut);
    return fader;
}

void FadeInOutWidgets::OnCreate() { lastRealTime = Now(); }

void FadeInOutWidgets::Begin(bool inOut) {
    inOutAlpha = inOut;
    alpha = inOut ? 0.0f : 1.0f;
    fadeInOutWidgets.clear();
    if (guiObject)
        for (auto* w : guiObject->GetComponentsInChildren<engine::UIWidget>(true)) fadeInOutWidgets.emplace_back(w);
    Step();
    // Shown only after Step has written the starting alpha, so the widgets don't flash at full
    // strength.
    if (inOut && guiObject) guiObject->SetActive(true);
}

void FadeInOutWidgets::OnFrame() {
    if (!removing_) Step();
}

void FadeInOutWidgets::Step() {
    const float now = Now();
    // With inOutAlphaTime 0.5, a gap of 0.1 s moves alpha by 0.2.
    const float d = now - lastRealTime;
    lastRealTime = now;
    // A zero time finishes at once.
    const float change = inOutAlphaTime > 0.0f ? d / inOutAlphaTime : 1.0f;
    if (inOutAlpha) {
        if (alpha >= 1.0f) return Remove();
        alpha = std::clamp(alpha + change, 0.0f, 1.0f);
        Apply();
        return;
    }
    if (alpha <= 0.0f) return Remove();
    alpha = std::clamp(alpha - change, 0.0f, 1.0f);
    Apply();
    // The clamp ends on exactly 0, so this comparison is reliable. The object is hidden now,
    // before OnDestroyed sets the widgets back to 1.
    if (alpha != 0.0f) return;
    if (guiObject) guiObject->SetActive(false);
    else Debug::LogError(" guiObject is null ");
}

void FadeInOutWidgets::Apply() {
    for (auto& w : fadeInOutWidgets)
        if (w) w->SetAlpha(alpha);
}

void FadeInOutWidgets::Remove() {
    removing_ = true;
    engine::Destroy(this);
}

void FadeInOutWidgets::OnDestroyed() {
    for (auto& w : fadeInOutWidgets)
        if (w) w->SetAlpha(1.0f);
}
