#pragma once
// Opens a screen that may need a signed-in player: asks for sign-in first when it does, shows
// the small spinner, then loads the screen in the background as the only root screen.
#include <string>

#include "engine/Behaviour.h"

class LoadPrefab : public engine::Behaviour {
public:
    LoadPrefab();
    LoadPrefab(const LoadPrefab&) = default;

    static constexpr float kSpinnerSeconds = 10.0f;
    static constexpr float kWait = 0.2f;
    static constexpr float kBlockSeconds = 1000.0f;

    std::string name;
    bool authentication = true;

    void OnClick();
    engine::Routine _LoadPrefab();
};
