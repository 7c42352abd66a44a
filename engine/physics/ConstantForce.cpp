/*
 * Looks the body up again on each step, so adding or removing one takes effect; without one
 * nothing happens.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/physics/Rigidbody.h"

namespace engine {

void ConstantForce::OnPhysicsStep() {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    body->AddForce(force);
    body->AddRelativeForce(relativeForce);
    body->AddTorque(torque);
    body->AddRelativeTorque(relativeTorque);
}

} // namespace engine
