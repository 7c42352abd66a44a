#pragma once
// The camera that films a goal replay. So far its target: the ball, or the car that scored.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ReplayCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
};
