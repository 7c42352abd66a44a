/*
 * Turns one click into a hide or a restore of the race interface: the chat camera, three interface
 * roots and four buttons that are switched as whole objects. OnStart looks these up, OnClick runs
 * the toggles and arms the screenshot, and OnFrame steps the timers, starts the orbit and handles
 * Escape. Within OnClick, the steps before FinishClick see the old hideToggled and those after it
 * the new one.
 */
#include "race_view/cameras/HideGuiButton.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race_view/cameras/Director.h"
#include "race_view/hud/HudGUIManager.h"
#include "session/arena/BFGManager.h"
#include "social/ChatView.h"
#include "ui/GuiManager.h"

namespace {

// Depth-first search with its own stack; the root itself is not matched, and null comes back when
// no name fits.
engine::GameObject* Below(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    std::vector<engine::Transform*> todo{root->transform()};
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        if (t != root->transform() && t->gameObject()->name() == name) return t->gameObject();
        // Pushed last to first so that the first child is popped first, which makes the result the
        // first match in tree order.
        for (int i = t->childCount() - 1; i >= 0; --i) todo.push_back(t->GetChild(i));
    }
    return nullptr;
}

void SetCameraOn(engine::GameObject* go, bool on) {
    if (auto* cam = go ? go->GetComponent<engine::Camera>() : nullptr) cam->SetEnabled(on);
}

} // namespace

void HideGuiButton::RemapReferences(const engine::ReferenceMap& map) {
    HideGuiBase::RemapReferences(map);
    for (auto* r : {&guiShootout, &chatCamera, &effectButton, &smokeButton, &slowButton, &nosButton}) map.Remap(*r);
}

void HideGuiButton::OnStart() {
    if (GUIManager* hud = engine::FindObjectOfType<GUIManager>()) guiObject = hud->gameObject();
    if (ChatView* chat = ChatView::instance.get()) chatCamera = chat->chatCamera;
    effectButton = Below(guiObject.get(), "EffectButton");
    smokeButton = Below(guiObject.get(), "SmokeButton");
    slowButton = Below(guiObject.get(), "Slow Button");
    nosButton = Below(guiObject.get(), "Nos Button");
    if (BFGManager* cannon = engine::FindObjectOfType<BFGManager>()) guiShootout = cannon->gameObject();
    if (Director* director = engine::FindObjectOfType<Director>()) directorObject = director->gameObject();
    oldTime = engine::Time::realtimeSinceStartup();
}

void HideGuiButton::ToggleRoot(engine::GameObject* root) {
    // hideToggled is still the old state: false while hiding switches the chat camera off, true
    // while restoring switches it on. Repeating it for each root changes nothing.
    SetCameraOn(chatCamera.get(), hideToggled);
    toggle(root);
}

void HideGuiButton::OnClick() {
    if (hideToggled) {
        for (auto& go : activate)
            if (go) go->SetActive(true);
        activate.clear();
    } else {
        activate.clear();
        // These go inactive before ToggleRoot runs, so HideKind passes over their parts and
        // SetActive alone brings them back.
        for (auto* b : {&effectButton, &smokeButton, &slowButton, &nosButton}) {
            // A button that is already inactive is not recorded; otherwise the restore would show
            // one that was off before the hide.
            if (!*b || !(*b)->activeInHierarchy()) continue;
            activate.push_back(*b);
            (*b)->SetActive(false);
        }
    }
    ToggleRoot(guiObject.get());
    ToggleRoot(directorObject.get());
    if (guiShootout) ToggleRoot(guiShootout.get());
    FinishClick();
    Director* director = directorObject ? directorObject->GetComponent<Director>() : nullptr;
    if (director) {
        director->SetSnapShotMode(hideToggled);
        // Off after a hide as well as after a restore; OnFrame switches it on later.
        director->SetAutoRotateCamera(false);
    }
    if (hideToggled) {
        Debug::Log("------------Take snapshot--------------1");
        takeSnapShotAfter = 0.1f;
    }
}

void HideGuiButton::OnFrame() {
    StepTimers();
    if (!hideToggled) return;
    // Escape brings the interface back here; the screen tree leaves it alone.
    GuiManager::TakeBackKey();
    Director* director = directorObject ? directorObject->GetComponent<Director>() : nullptr;
    // elapsed restarts in FinishClick, so the 5 s count from the hide. The AutoRotateCamera test
    // avoids setting the orbit again on each frame.
    if (director && !director->AutoRotateCamera() && elapsed > 5.0f) director->SetAutoRotateCamera(true);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnClick();
}

void HideGuiButton::OnDestroyed() {
    if (!hideToggled) return;
    // Runs the restoring click, so that interface objects which outlive this button are not left
    // hidden.
    OnClick();
    if (Director* director = directorObject ? directorObject->GetComponent<Director>() : nullptr)
        director->SetAutoRotateCamera(false);
}
