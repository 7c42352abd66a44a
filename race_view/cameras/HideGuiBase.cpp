/*
 * Hides and restores interface parts below a root and runs a delayed screenshot on the real-time
 * clock. A variant's OnClick calls toggle while hideToggled still holds the old state, then
 * FinishClick flips it. StepTimers counts the pending screenshot down and starts the routine that
 * captures the frame, writes the file and passes its path to the gallery. hiddenGui links a hide
 * with its restore.
 */
#include "race_view/cameras/HideGuiBase.h"

#include <filesystem>
#include <span>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "platform/Gallery.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

namespace {

template <class T>
void HideKind(engine::Transform* t, std::vector<engine::Ref<engine::Behaviour>>& hidden) {
    engine::GameObject* go = t->gameObject();
    // Only parts that are enabled on an active object are recorded, so whatever was already off
    // stays off after the restore.
    if (T* part = go->GetComponent<T>(); part && part->enabled() && go->activeInHierarchy()) {
        hidden.emplace_back(part);
        part->SetEnabled(false);
    }
    for (int i = 0; i < t->childCount(); ++i) HideKind<T>(t->GetChild(i), hidden);
}

void Restore(engine::Behaviour* part) {
    // A dynamic texture brings its widget back with it.
    if (auto* texture = dynamic_cast<UITextureDynamic*>(part)) texture->SetEnabled(true);
    else part->SetEnabled(true);
}

} // namespace

HideGuiBase::HideGuiBase() {
    RegisterMessage("OnClick", &HideGuiBase::OnClick);
    RegisterMessage("OnColliderClicked", &HideGuiBase::OnColliderClicked);
}

void HideGuiBase::OnCreate() {
    // The tap catcher starts off; FinishClick turns it on for as long as the interface is hidden.
    if (collider) collider->SetActive(false);
}

void HideGuiBase::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(collider);
    map.Remap(guiObject);
    map.Remap(directorObject);
}

// Reads hideToggled but does not flip it, so one click can pass several roots. On a restore the
// first call brings back the parts of all roots and empties the list; later calls find nothing
// left to do.
void HideGuiBase::toggle(engine::GameObject* root) {
    if (hideToggled) {
        for (auto& part : hiddenGui)
            if (part) Restore(part.get());
        hiddenGui.clear();
        return;
    }
    if (!root) return;
    engine::Transform* t = root->transform();
    // Each pass skips parts an earlier one disabled, so a component that matches two of these
    // types enters hiddenGui once.
    HideKind<UITextureDynamic>(t, hiddenGui);
    HideKind<engine::UISprite>(t, hiddenGui);
    HideKind<engine::UISlicedSprite>(t, hiddenGui);
    HideKind<UILabelDynamic>(t, hiddenGui);
    HideKind<engine::UILabel>(t, hiddenGui);
    HideKind<engine::UIBoxCollider>(t, hiddenGui);
}

void HideGuiBase::FinishClick() {
    hideToggled = !hideToggled;
    if (collider) collider->SetActive(hideToggled);
    elapsed = 0.0f;
    // Restamped so that the next StepTimers measures from this click and not from an older frame.
    oldTime = engine::Time::realtimeSinceStartup();
}

float HideGuiBase::StepTimers() {
    const float now = engine::Time::realtimeSinceStartup();
    const float diff = now - oldTime;
    oldTime = now;
    elapsed += diff;
    // A negative value means no screenshot is pending. Set to 0.1 with frames of 0.04 s it runs
    // 0.06, 0.02, -0.02 and fires on the third, then goes to -1 so that it fires once.
    if (takeSnapShotAfter >= 0.0f) {
        takeSnapShotAfter -= diff;
        if (takeSnapShotAfter <= 0.0f) {
            takeSnapShotAfter = -1.0f;
            takeSnapshot();
        }
    }
    return diff;
}

void HideGuiBase::takeSnapshot() {
    Debug::Log("------------Take snapshot--------------2");
    StartRoutine(saveScreenshotToSDCard());
}

engine::Routine HideGuiBase::saveScreenshotToSDCard() {
    Debug::Log("saveScreenshotToSDCard start");
    // The capture needs a finished frame, drawn with the parts already hidden.
    co_await engine::WaitForEndOfFrame();
    const std::vector<std::uint8_t> png = engine::ScreenCapture::CaptureScreenshotAsTexture()->EncodeToPNG();
    const std::string path = (std::filesystem::path(engine::Application::persistentDataPath()) / kFileName).string();
    // An empty encoding or a failed write ends the routine before the gallery step.
    if (png.empty() || !engine::AtomicFile::Write(path, std::span<const std::uint8_t>(png))) {
        Debug::LogError("saveScreenshotToSDCard : cannot write " + path);
        co_return;
    }
    Debug::Log("saveScreenshotToSDCard done");
    OnScreenshotSaved(path);
}

void HideGuiBase::OnScreenshotSaved(const std::string& path) {
    Debug::Log("Screenshot taken and saved to: " + path);
    const bool saved = platform::Gallery::SaveImageToAlbum(path, kAlbum);
    Debug::Log(std::string("did save: ") + (saved ? "True" : "False"));
}
