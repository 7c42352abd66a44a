#pragma once
// Opens the screen gui as the only root screen.
#include <string>

#include "engine/Behaviour.h"

class CreateGuiButton : public engine::Behaviour {
public:
    CreateGuiButton();
    CreateGuiButton(const CreateGuiButton&) = default;
    std::string gui;
    void OnClick();
};
