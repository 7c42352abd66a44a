#pragma once
// Reveals on a press. ButtonVisibility: its direct children hidden at start and shown by a
// press on it. ShowHideObjects: a press shows a list of objects (and hides the main button)
// for showDuration seconds of real time, so it works while the game is paused too.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ButtonVisibility : public engine::Behaviour {
public:
    ButtonVisibility();

protected:
    void OnStart() override;

private:
    void OnPress(bool isPressed);
    void ShowChildren(bool shown);
};

class ShowHideObjects : public engine::Behaviour {
public:
    ShowHideObjects();
    ShowHideObjects(const ShowHideObjects&) = default;

    engine::Ref<engine::GameObject> mainButtonCollider;
    std::vector<engine::Ref<engine::GameObject>> allObjects;
    bool enableOnStart = false;
    float showDuration = 5.0f;
    float lastTime = 0.0f;
    bool mouseWasDown = false;

    // The press step: shows the objects from now on.
    void Reveal();

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnPress(bool isPressed);
    void SetObjectsActive(bool active);
};
