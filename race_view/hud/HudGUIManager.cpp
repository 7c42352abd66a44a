#include "race_view/hud/HudGUIManager.h"

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "engine/GameObject.h"
#include "race_view/hud/TakeThings.h"
#include "replay/GameManager.h"

engine::Ref<GUIManager> GUIManager::cached_;

GUIManager* GUIManager::instance() {
    if (!cached_) cached_ = engine::FindObjectOfType<GUIManager>();
    return cached_.get();
}

void GUIManager::OnCreate() {
    if (!cached_) cached_ = this;
}

void GUIManager::OnDestroyed() {
    if (cached_.get() == this) cached_ = nullptr;
}

engine::GameObject* GUIManager::RestoreObject(const std::string& name) const {
    for (const auto& object : restoreObjects) {
        if (object && object->name() == name) return object.get();
    }
    return nullptr;
}

void GUIManager::showGUI(bool isVisible) {
    if (!GameManager::IsFullReplay) {
        TakeThings* things = TakeThings::instance.get();
        if (things && things->CarControlsObj) things->CarControlsObj->gameObject()->SetActive(isVisible);
    }
    for (const char* name : {"Anchor - FPS", "Anchor - Director"}) {
        if (engine::GameObject* anchor = RestoreObject(name)) anchor->SetActive(isVisible);
    }
    if (RelayGUIInput* relay = RelayGUIInput::instance.get()) {
        relay->enableControls(isVisible && !GameManager::IsFullReplay && !GameManager::isWatcher);
    }
}

void GUIManager::DisableChat() {
    if (hangoutChat) hangoutChat->SetActive(false);
}
