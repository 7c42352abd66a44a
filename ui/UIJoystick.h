#pragma once
// The on-screen stick. So far its deflection, -1 to +1 per axis.
#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class UIJoystick : public engine::Behaviour {
public:
    engine::Vector2 position = engine::Vector2::zero();
};
