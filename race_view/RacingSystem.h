#pragma once
// The single-player race system of a race scene. So far the player car's speed and the
// scene objects of the computer cars.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class RacingSystem : public engine::Behaviour {
public:
    float carSpeed = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> aiCars;
};
