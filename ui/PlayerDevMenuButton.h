#pragma once
// Opens the credits screen over the garage; the car view does not orbit while it is open.
#include "engine/Behaviour.h"

class PlayerDevMenuButton : public engine::Behaviour {
public:
    static constexpr const char* kScreen = "Player Credits ";   // the name ends with a blank
    static constexpr float kBlockSeconds = 1000.0f;

    PlayerDevMenuButton();
    PlayerDevMenuButton(const PlayerDevMenuButton&) = default;
    void OnClick();
};
