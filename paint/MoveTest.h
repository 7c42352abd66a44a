#pragma once
// Developer aid: runs its object from p1 to p2 over duration seconds, again and again.
#include "engine/Behaviour.h"
#include "engine/Vector3.h"

class MoveTest : public engine::Behaviour {
public:
    engine::Vector3 p1;
    engine::Vector3 p2;
    float duration = 1.0f;
    float elapsed = 0.0f;

protected:
    void OnFrame() override;
};
