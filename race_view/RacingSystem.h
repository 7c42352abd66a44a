#pragma once
// The single-player race system of a race scene. So far the player car's speed.
#include "engine/Behaviour.h"

class RacingSystem : public engine::Behaviour {
public:
    float carSpeed = 0.0f;
};
