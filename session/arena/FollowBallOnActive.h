#pragma once
// Puts its object at a position plus an offset; the goal explosion places itself at the ball.
#include "engine/Behaviour.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"

class FollowBallOnActive : public engine::Behaviour {
public:
    engine::Vector3 offset{};
    void SetPos(engine::Vector3 position) { transform()->SetPosition(position + offset); }
};
