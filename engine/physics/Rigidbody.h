#pragma once
// A simulated body. Colliders on its object and on children without a body of their own
// move with it. Forces, impulses and velocity changes collect until the next physics step;
// velocities read back are those of the last step.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {

struct BodyProxy;

enum class ForceMode {
    Force,            // mass x distance / time^2, over the step
    Acceleration,     // distance / time^2, over the step, mass ignored
    Impulse,          // mass x distance / time, at once
    VelocityChange,   // distance / time, at once, mass ignored
};

// World axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
// Continuous sweeps the body's collider between steps so a fast body does not pass through walls.
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular drag, applied each step as v *= 1 - drag x dt (never below 0).
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0.0f ? 0.0f : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0.0f ? 0.0f : d; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0.0f ? 0.0f : w; }

    // In the body's local space (rotation and position, not scale). Automatic until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal, about the centre of mass, in the body's local axes. Automatic until set.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 tensor);
    void ResetInertiaTensor();

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;     // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    // Teleports at once (velocities kept).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Moves there in the next step (a kinematic body pushes what it meets).
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // AddForce plus the turn from the arm r to the centre of mass: for Force and Impulse
    // r x force through the inertia; for Acceleration and VelocityChange, as in the engine
    // the game's tuning was made on, r x change directly as the change of spin (mass and
    // inertia ignored).
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class PhysicsWorld;
    BodyProxy* live() const;        // the simulated body, null while not simulated
    void Changed();                 // rebuilds the simulated body before the next step
    void Wake();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    float maxAngularVelocity_ = 7.0f;
    bool comSet_ = false;
    Vector3 com_ = Vector3::zero();
    bool inertiaSet_ = false;
    Vector3 inertia_ = Vector3::one();
    Vector3 velocity_ = Vector3::zero();          // while not simulated
    Vector3 angularVelocity_ = Vector3::zero();

    // Collected until the next step, world axes.
    Vector3 force_ = Vector3::zero();
    Vector3 torque_ = Vector3::zero();
    Vector3 accel_ = Vector3::zero();
    Vector3 angAccel_ = Vector3::zero();
    Vector3 deltaV_ = Vector3::zero();
    Vector3 deltaW_ = Vector3::zero();
    Vector3 angImpulse_ = Vector3::zero();
    bool hasMoveTarget_ = false;
    Vector3 movePosition_ = Vector3::zero();
    bool hasMoveRotation_ = false;
    Quaternion moveRotation_ = Quaternion::identity();

    BodyProxy* proxy_ = nullptr;
    std::uint64_t generation_ = 0;
};

} // namespace engine
