#pragma once
// A back button: does what the device's back key does.
#include "engine/Behaviour.h"

class BackWhenClicked : public engine::Behaviour {
public:
    BackWhenClicked();
    BackWhenClicked(const BackWhenClicked&) = default;
    void OnClick();
};
