/*
 * Declares a raycast wheel that carries its settings, its driving inputs and its results in one
 * object. The torque and steering setters only record a value, so a change made between steps
 * waits there until the simulation reads it. Results such as grounding, slip, angular velocity and
 * total force are handed out as last stored, with rpm converting units on the way. The spring and
 * the two friction curves are separate records held by shared pointer, so who else holds them
 * matters when one is changed.
 */
#pragma once
// The game's own raycast wheel: one ray per step from its mount object, suspension and tyre
// forces applied to the car's body as velocity changes at the contact.
#include <memory>

#include "core/ZDRef.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelCollider.h"

class CarControl;
namespace engine { class Rigidbody; }

namespace Halvori4 {

// Only the spring takes part in the simulation.
class JointSpring {
public:
    JointSpring() = default;
    JointSpring(float spring, float damper, float targetPosition);
    float spring() const { return spring_; }
    // A negative stiffness becomes 0, so -5 is stored as 0 and the spring cannot be set to pull
    // the wrong way.
    void SetSpring(float v) { spring_ = v < 0.0f ? 0.0f : v; }
    float damper() const { return damper_; }
    void SetDamper(float v) { damper_ = v < 0.0f ? 0.0f : v; }
    float targetPosition = 0.0f;

private:
    float spring_ = 0.0f;
    float damper_ = 0.0f;
};

// Maps an amount of slip to a grip value through two points. With the defaults the curve peaks at
// 1.0 for a slip of 0.4 and has dropped to 0.5 by a slip of 0.8, before stiffness is considered.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Odd in t: rises to the extremum with zero slope, eases to the asymptote, then flat.
    float Evaluate(float t) const;
    void Resfresh() {}
};

// The fields are public, so code that writes one directly bypasses its setter: m_Mass, for
// example, then misses the lower limit that SetMass applies.
class WheelCollider : public ZDRefObject, public engine::Behaviour {
public:
    WheelCollider();

    engine::Ref<engine::GameObject> m_dummyWheel;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    std::shared_ptr<WheelFrictionCurve> m_ForwardFriction;
    std::shared_ptr<WheelFrictionCurve> m_SidewaysFriction;
    float m_forwardSlip_byMoving = 0.0f;
    float m_forwardSlip_byMotor = 0.0f;
    float m_forwardSlip_byBrake = 0.0f;
    float m_total_forwardSlip = 0.0f;
    float m_sidewaysSlip = 0.0f;
    engine::Vector3 m_totalForce = engine::Vector3::zero();
    engine::Vector3 m_Center = engine::Vector3::zero();
    engine::Vector3 m_prevPosition = engine::Vector3::zero();
    bool m_isGrounded = false;
    float m_motorTorque = 0.0f;
    float m_brakeTorque = 0.0f;
    float m_steerAngle = 0.0f;
    float m_angularVelocity = 0.0f;
    float m_Radius = 0.5f;
    float m_Mass = 20.0f;
    engine::RaycastHit m_raycastHit;
    float m_SuspensionDistance = 0.3f;
    float m_suspensionCompression = 0.0f;
    float m_suspensionCompressionPrev = 0.0f;
    std::shared_ptr<JointSpring> m_SuspensionSpring;
    engine::Color GizmoColor = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    bool m_enableForwardForce = true;
    bool m_enableSidewayForce = true;
    bool m_enableRollingForce = true;
    engine::Ref<CarControl> control;
    engine::Vector3 velocity_byWheelMoving = engine::Vector3::zero();
    // Kept apart from m_Radius and m_SuspensionDistance. SetRadius and SetSuspensionDistance do
    // not update these two, so they can lag behind a change of size.
    float worldRadius = 0.0f;
    float worldSuspensionDistance = 0.0f;
    float springForce = 0.0f;
    float oldSpringForce = 0.0f;
    float forward_force = 0.0f;
    float side_force = 0.0f;

    engine::Vector3 center() const { return m_Center; }
    // Also moves the mount object and forgets the last position.
    void SetCenter(engine::Vector3 c);
    float radius() const { return m_Radius; }
    void SetRadius(float r) { m_Radius = r; }
    float suspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float d) { m_SuspensionDistance = d; }
    const std::shared_ptr<JointSpring>& suspensionSpring() const { return m_SuspensionSpring; }
    // Stores the pointer, not a copy of the spring: a caller that keeps its pointer can still
    // alter this wheel, and two wheels given the same pointer share one spring. Null is accepted
    // and stored.
    void SetSuspensionSpring(std::shared_ptr<JointSpring> s) { m_SuspensionSpring = std::move(s); }
    float mass() const { return m_Mass; }
    // Zero and negative masses become 0.0001, so a mass set here can be used as a divisor.
    void SetMass(float m) { m_Mass = m < 0.0001f ? 0.0001f : m; }
    const std::shared_ptr<WheelFrictionCurve>& forwardFriction() const { return m_ForwardFriction; }
    // Shares the curve with the caller, in the same way as the spring.
    void SetForwardFriction(std::shared_ptr<WheelFrictionCurve> c) { m_ForwardFriction = std::move(c); }
    const std::shared_ptr<WheelFrictionCurve>& sidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(std::shared_ptr<WheelFrictionCurve> c) { m_SidewaysFriction = std::move(c); }
    float motorTorque() const { return m_motorTorque; }
    void SetMotorTorque(float t) { m_motorTorque = t; }
    float brakeTorque() const { return m_brakeTorque; }
    void SetBrakeTorque(float t) { m_brakeTorque = t; }
    float steerAngle() const { return m_steerAngle; }
    void SetSteerAngle(float a) { m_steerAngle = a; }
    engine::Rigidbody* attachedRigidbody() const;
    void SetAttachedRigidbody(engine::Rigidbody* rb);
    bool IsGrounded() const { return m_isGrounded; }
    // Radians per second to turns per minute, keeping the sign: 62.83 / 6.283 is 10 turns a
    // second, which gives 600.
    float rpm() const { return m_angularVelocity / 6.2831855f * 60.0f; }
    float forwardSlip() const { return m_total_forwardSlip; }
    float sidewaysSlip() const { return m_sidewaysSlip; }
    float angularVelocity() const { return m_angularVelocity; }
    // Hands out the moving part of the forward slip; forwardSlip gives the total.
    float forwardVel() const { return m_forwardSlip_byMoving; }
    engine::Vector3 totalForce() const { return m_totalForce; }

    bool GetGroundHit(engine::WheelHit& hit) const;
    const ZDRefTable& RefMembers() const override;
    void CopyFrom(const engine::WheelCollider& other);
    // The next step sees no wheel travel.
    void Reset();

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    // A copy (Instantiate) also gets spring and curve records of its own.
    void RemapReferences(const engine::ReferenceMap& map) override;
};

} // namespace Halvori4
