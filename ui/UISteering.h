#pragma once
// The on-screen steering wheel. So far its turn (in x) and recentring.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class UISteering : public engine::Behaviour {
public:
    engine::Vector2 position = engine::Vector2::zero();
    void ResetJoystick() { position = engine::Vector2::zero(); }
};
