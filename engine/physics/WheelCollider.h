#pragma once
// The engine's wheel: suspension and tyre settings of a wheel on a rigid body. Cars made
// for it are converted to the game's scripted wheel, which reads these values once.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
};

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

// A wheel's contact with the ground.
struct WheelHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

class WheelCollider : public Component {
public:
    WheelCollider();

    float mass = 20.0f;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    float wheelDampingRate = 0.25f;
    float forceAppPointDistance = 0.0f;
    Vector3 center = Vector3::zero();
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;

    // The nearest rigid body up the hierarchy.
    Rigidbody* attachedRigidbody() const;
};

} // namespace engine
