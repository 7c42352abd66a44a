#pragma once
// A small switcher that shows one of four control objects.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ActivateControl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> keyboard, joypad, joystick, accelerometer;

    void disableAllControls();
    void activateKeyboard();
    void activateJoypad();
    void activateJoystick();
    void activateAccelerometer();

    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ShowOnly(const engine::Ref<engine::GameObject>& shown);
};
