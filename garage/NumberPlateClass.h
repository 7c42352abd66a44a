#pragma once
// A plate on the garage car: shows the player's stored code and number; a click opens the
// plate screen.
#include "engine/Behaviour.h"

class NumberPlateClass : public engine::Behaviour {
public:
    NumberPlateClass();
    void OnClick();

protected:
    void OnStart() override;
};
