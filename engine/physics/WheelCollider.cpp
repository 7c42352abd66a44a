/*
 * Finds a wheel's body through its parents; the wheel's settings have no logic here.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

WheelCollider::WheelCollider() = default;

Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

} // namespace engine
