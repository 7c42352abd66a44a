#pragma once
// Per-car jump and rocket strengths, used in place of the session's defaults.
#include "engine/Behaviour.h"
#include "engine/Vector3.h"

class JumpValue : public engine::Behaviour {
public:
    engine::Vector3 jumpForceVector = engine::Vector3(25000.0f, 48000.0f, 0.0f);
    engine::Vector3 jumpTorqueVector = engine::Vector3(0.0f, 0.0f, 0.0f);
    engine::Vector3 rocketTorque = engine::Vector3(3000.0f, 2500.0f, 0.0f);
    engine::Vector3 rocketForce = engine::Vector3(0.0f, -27000.0f, 90000.0f);
};
