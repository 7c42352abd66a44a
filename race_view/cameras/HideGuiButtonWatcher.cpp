/*
 * Runs the hide and restore click for the watcher view: the chat camera, the HUD and the watcher's
 * object change together, and the watcher is then told the new state. OnFrame steps the shared
 * timers, starts the orbit after the delay and turns Escape into the restoring click.
 */
#include "race_view/cameras/HideGuiButtonWatcher.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "race_view/cameras/WatcherGui.h"
#include "race_view/hud/HudGUIManager.h"
#include "social/ChatView.h"
#include "ui/GuiManager.h"

void HideGuiButtonWatcher::RemapReferences(const engine::ReferenceMap& map) {
    HideGuiBase::RemapReferences(map);
    map.Remap(chatCamera);
}

// Prefers a watcher at or below directorObject and falls back on the shared instance, so the
// result can be null and callers test it.
WatcherGui* HideGuiButtonWatcher::Watcher() const {
    if (directorObject)
        if (auto* w = directorObject->GetComponentInChildren<WatcherGui>(true)) return w;
    return WatcherGui::instance.get();
}

void HideGuiButtonWatcher::OnStart() {
    if (GUIManager* hud = engine::FindObjectOfType<GUIManager>()) guiObject = hud->gameObject();
    // A directorObject assigned beforehand is kept.
    if (!directorObject)
        if (WatcherGui* watcher = WatcherGui::instance.get()) directorObject = watcher->gameObject();
    if (ChatView* chat = ChatView::instance.get()) chatCamera = chat->chatCamera;
    oldTime = engine::Time::realtimeSinceStartup();
}

void HideGuiButtonWatcher::OnClick() {
    // Uses the state before the flip: hiding passes false, restoring passes true.
    if (auto* cam = chatCamera ? chatCamera->GetComponent<engine::Camera>() : nullptr) cam->SetEnabled(hideToggled);
    toggle(guiObject.get());
    toggle(directorObject.get());
    FinishClick();
    if (WatcherGui* watcher = Watcher()) {
        watcher->SetSnapShotMode(hideToggled);
        watcher->SetAutoRotateCamera(false);
    }
    if (hideToggled) {
        Debug::Log("------------Take snapshot--------------1");
        takeSnapShotAfter = 0.1f;
    }
}

void HideGuiButtonWatcher::OnFrame() {
    StepTimers();
    if (!hideToggled) return;
    GuiManager::TakeBackKey();   // Escape brings the interface back here
    WatcherGui* watcher = Watcher();
    // elapsed counts real seconds since the last click, as FinishClick sets it to zero.
    if (watcher && !watcher->AutoRotateCamera() && elapsed > kOrbitAfter) watcher->SetAutoRotateCamera(true);
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnClick();
}

void HideGuiButtonWatcher::OnDestroyed() {
    if (!hideToggled) return;
    OnClick();
    if (WatcherGui* watcher = Watcher()) watcher->SetAutoRotateCamera(false);
}
