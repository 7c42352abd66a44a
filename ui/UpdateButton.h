#pragma once
// The update prompt's button: opens the game's store page.
#include "engine/Behaviour.h"

class UpdateButton : public engine::Behaviour {
public:
    UpdateButton();
    UpdateButton(const UpdateButton&) = default;
    void OnClick();
};
