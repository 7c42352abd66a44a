#include "race_view/cameras/WatcherGui.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

engine::Ref<WatcherGui> WatcherGui::instance;

void WatcherGui::OnCreate() { instance = this; }

namespace {
void SwitchCamera(bool on) {
    WatcherGui* watcher = WatcherGui::instance.get();
    if (!watcher) return;
    if (auto* camera = watcher->gameObject()->GetComponentInChildren<engine::Camera>(true)) camera->SetEnabled(on);
}
} // namespace

void WatcherGui::EnableCamera() { SwitchCamera(true); }
void WatcherGui::DisableCamera() { SwitchCamera(false); }
