#pragma once
// The pause menu's switches: objects shown while a component is active, a button that
// toggles the menu, and the choice between the single-player and the online menu.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ActivateStatus : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> gos;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowAll(bool shown);
};

class activePause : public engine::Behaviour {
public:
    activePause();
    activePause(const activePause&) = default;

    engine::Ref<engine::GameObject> pauseMenu;

    // Shows the menu when it is hidden, hides it when it is shown.
    void OnClick();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class EnablePauseMenu : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pauseButton;   // carries the engine::UIButtonTween
    engine::Ref<engine::GameObject> multiplayer;
    engine::Ref<engine::GameObject> solo;

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Choose(engine::GameObject* shown, engine::GameObject* hidden);
};
