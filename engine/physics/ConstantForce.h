#pragma once
// Adds its forces and torques to the rigid body of its object every physics step.
#include "engine/Behaviour.h"
#include "engine/Vector3.h"

namespace engine {

class ConstantForce : public Behaviour {
public:
    Vector3 force = Vector3::zero();           // world axes
    Vector3 relativeForce = Vector3::zero();   // the body's axes
    Vector3 torque = Vector3::zero();
    Vector3 relativeTorque = Vector3::zero();

    void OnPhysicsStep() override;
};

} // namespace engine
