#pragma once
// In the garage: puts a fresh or changed profile into a usable state (names, the selected
// car's unlock, the control type, the labels, the single-player tab). Safe to run again on
// every profile change.
#include <string>

#include "engine/Behaviour.h"

class Tolmek_mainMenu_init : public engine::Behaviour {
public:
    bool enableSingleButton = true;

    void OnStart() override;
    // The control type a profile without one (or with the tilt one) gets.
    static std::string FallbackControlType();
};
