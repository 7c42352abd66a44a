#include "menus/PauseSwitches.h"

#include <string>

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UIButtonTween.h"

void ActivateStatus::ShowAll(bool shown) {
    const auto copy = gos;
    for (const auto& go : copy)
        if (go) go->SetActive(shown);
}

void ActivateStatus::OnActivated() { ShowAll(true); }

void ActivateStatus::OnDeactivated() { ShowAll(false); }

void ActivateStatus::RemapReferences(const engine::ReferenceMap& map) { map.Remap(gos); }

activePause::activePause() { RegisterMessage("OnClick", &activePause::OnClick); }

void activePause::OnClick() {
    if (pauseMenu) pauseMenu->SetActive(!pauseMenu->activeSelf());
}

void activePause::RemapReferences(const engine::ReferenceMap& map) { map.Remap(pauseMenu); }

void EnablePauseMenu::OnActivated() {
    const std::string type = PlayerPrefsWrapper::GetString("gameType", "");
    if (type == "multiplayer") Choose(multiplayer.get(), solo.get());
    else if (type == "single player") Choose(solo.get(), multiplayer.get());
}

void EnablePauseMenu::Choose(engine::GameObject* shown, engine::GameObject* hidden) {
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
    auto* tween = pauseButton ? pauseButton->GetComponent<engine::UIButtonTween>() : nullptr;
    if (tween) tween->tweenTarget = shown;
}

void EnablePauseMenu::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(pauseButton);
    map.Remap(multiplayer);
    map.Remap(solo);
}
