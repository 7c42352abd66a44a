/*
 * Shows one of four control objects at a time by hiding all of them and then activating the
 * requested one.
 */
#include "car/input/ActivateControl.h"

#include "engine/GameObject.h"

void ActivateControl::disableAllControls() {
    for (auto* g : {&keyboard, &joypad, &joystick, &accelerometer})
        if (*g) (*g)->SetActive(false);
}

// Hiding comes first, so an unset reference leaves all four hidden, and switching needs no record
// of the previous choice.
void ActivateControl::ShowOnly(const engine::Ref<engine::GameObject>& shown) {
    disableAllControls();
    if (shown) shown->SetActive(true);
}

void ActivateControl::activateKeyboard() { ShowOnly(keyboard); }
void ActivateControl::activateJoypad() { ShowOnly(joypad); }
void ActivateControl::activateJoystick() { ShowOnly(joystick); }
void ActivateControl::activateAccelerometer() { ShowOnly(accelerometer); }

void ActivateControl::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* g : {&keyboard, &joypad, &joystick, &accelerometer}) map.Remap(*g);
}
