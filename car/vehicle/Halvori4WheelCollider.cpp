/*
 * Simulates one wheel with a downward ray: suspension from where the ray hits and grip from slip,
 * applied together to the body as a velocity change at the contact. OnCreate makes a dummy object
 * that is the ray's origin and carries the steering turn, and OnStart finds the body and the world
 * sizes. OnPhysicsStep works in a fixed order, as slips need the previous position and forces need
 * the slips. GetGroundHit reports what the last step left behind.
 */
#include "car/vehicle/Halvori4WheelCollider.h"

#include <cmath>

#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

namespace Halvori4 {

JointSpring::JointSpring(float spring, float damper, float target) : targetPosition(target) {
    SetSpring(spring);
    SetDamper(damper);
}

float WheelFrictionCurve::Evaluate(float t) const {
    const float x = std::fabs(t);
    float value;
    if (x < extremumSlip) {
        const float a = x / extremumSlip;
        value = (a + a * a - a * a * a) * extremumValue;
    } else if (x < asymptoteSlip) {
        const float a = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
        value = extremumValue + (asymptoteValue - extremumValue) * (3.0f * a * a - 2.0f * a * a * a);
    } else {
        value = asymptoteValue;
    }
    value *= stiffness;
    return t < 0.0f ? -value : value;
}

WheelCollider::WheelCollider()
    : m_ForwardFriction(std::make_shared<WheelFrictionCurve>()),
      m_SidewaysFriction(std::make_shared<WheelFrictionCurve>(WheelFrictionCurve{0.2f, 1.0f, 0.5f, 0.75f, 1.0f})),
      m_SuspensionSpring(std::make_shared<JointSpring>(35000.0f, 4500.0f, 0.5f)) {}

void WheelCollider::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(m_dummyWheel);
    map.Remap(m_rigidbody);
    map.Remap(control);
    // A copied wheel shares curves and spring with its source through the shared pointers;
    // separate copies keep tuning of one from reaching the other.
    if (m_ForwardFriction) m_ForwardFriction = std::make_shared<WheelFrictionCurve>(*m_ForwardFriction);
    if (m_SidewaysFriction) m_SidewaysFriction = std::make_shared<WheelFrictionCurve>(*m_SidewaysFriction);
    if (m_SuspensionSpring) m_SuspensionSpring = std::make_shared<JointSpring>(*m_SuspensionSpring);
}

engine::Rigidbody* WheelCollider::attachedRigidbody() const { return m_rigidbody.get(); }

void WheelCollider::SetAttachedRigidbody(engine::Rigidbody* rb) { m_rigidbody = engine::Ref<engine::Rigidbody>(rb); }

void WheelCollider::SetCenter(Vector3 c) {
    m_Center = c;
    if (engine::GameObject* dummy = m_dummyWheel.get()) {
        // The dummy is a sibling of this object, so its local position is this one's plus the
        // centre.
        dummy->transform()->SetLocalPosition(transform()->localPosition() + m_Center);
        m_prevPosition = dummy->transform()->localPosition();
    }
}

bool WheelCollider::GetGroundHit(engine::WheelHit& hit) const {
    // Cleared first, so a failed call leaves no values from an earlier hit.
    hit = engine::WheelHit{};
    if (!m_isGrounded || !m_raycastHit.collider) return false;
    hit.collider = m_raycastHit.collider;
    hit.point = m_raycastHit.point;
    hit.normal = m_raycastHit.normal;
    if (engine::GameObject* dummy = m_dummyWheel.get()) {
        const engine::Quaternion turn = dummy->transform()->rotation();
        hit.forwardDir = turn * Vector3::forward();
        hit.sidewaysDir = turn * Vector3::right();
    }
    // Only the part of the last computed force along the contact normal is reported.
    hit.force = Vector3::Dot(m_totalForce, m_raycastHit.normal);
    hit.forwardSlip = m_total_forwardSlip;
    hit.sidewaysSlip = m_sidewaysSlip;
    return true;
}

void WheelCollider::CopyFrom(const engine::WheelCollider& other) {
    SetMass(other.mass);
    m_Radius = other.radius;
    m_SuspensionDistance = other.suspensionDistance;
    SetCenter(other.center);
    m_SuspensionSpring = std::make_shared<JointSpring>(other.suspensionSpring.spring, other.suspensionSpring.damper,
                                                       other.suspensionSpring.targetPosition);
    const auto copy = [](const engine::WheelFrictionCurve& c) {
        return std::make_shared<WheelFrictionCurve>(
            WheelFrictionCurve{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness});
    };
    m_ForwardFriction = copy(other.forwardFriction);
    m_SidewaysFriction = copy(other.sidewaysFriction);
}

void WheelCollider::Reset() {
    // After a teleport this keeps the next step from reading the jump as velocity.
    if (engine::GameObject* dummy = m_dummyWheel.get()) m_prevPosition = dummy->transform()->position();
}

void WheelCollider::OnCreate() {
    engine::GameObject* dummy = engine::GameObject::Create("DummyWheel");
    dummy->transform()->SetParent(transform()->parent(), false);
    dummy->transform()->SetLocalPosition(transform()->localPosition() + m_Center);
    m_dummyWheel = engine::Ref<engine::GameObject>(dummy);
    m_prevPosition = dummy->transform()->localPosition();
    m_angularVelocity = 0.0f;
    if (!m_SuspensionSpring) m_SuspensionSpring = std::make_shared<JointSpring>();
    m_SuspensionSpring->SetSpring(engine::Mathf::Clamp(m_SuspensionSpring->spring(), 0.0f, 40000.0f));
}

void WheelCollider::OnStart() {
    // The search starts at this object and climbs, so the nearest body wins.
    for (engine::Transform* t = transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<engine::Rigidbody>()) {
            m_rigidbody = engine::Ref<engine::Rigidbody>(rb);
            break;
        }
    }
    if (!m_rigidbody) {
        Debug::LogError("WheelColliderSource: Unable to find associated Rigidbody.", this);
        return;
    }
    control = engine::Ref<CarControl>(m_rigidbody->GetComponent<CarControl>());
    const float scaleY = transform()->lossyScale().y;
    worldSuspensionDistance = m_SuspensionDistance * scaleY;
    worldRadius = m_Radius * scaleY;
}

void WheelCollider::OnPhysicsStep() {
    engine::Rigidbody* body = m_rigidbody.get();
    engine::GameObject* dummy = m_dummyWheel.get();
    if (!body || !dummy) return;
    engine::Transform* mount = dummy->transform();

    // 1. Suspension.
    // The mount's pose is read once before its steering turn and once after.
    const Vector3 origin = mount->position();
    // This rotation still holds the steering angle of the previous step, and the slips are
    // measured along it; the forces use the one read after the new turn.
    const engine::Quaternion rolled = mount->rotation();
    const Vector3 down = -(rolled * Vector3::up());
    const Vector3 dir = down.magnitude() > 1e-5f ? down.normalized() : Vector3::zero();
    const float reach = worldRadius + worldSuspensionDistance;
    if (engine::Physics::Raycast(origin, dir, m_raycastHit, reach, engine::Physics::AllLayers)) {
        // On the landing step the wheel counts as unmoved, so it starts with no slip from travel.
        if (!m_isGrounded) m_prevPosition = origin;
        m_isGrounded = true;
        m_suspensionCompressionPrev = m_suspensionCompression;
        // With radius 0.4 and suspension 0.2, a hit at distance 0.5 gives a compression of 0.1.
        // More than 0.2 means the ground is inside the wheel's radius, shown in red.
        m_suspensionCompression = reach - Vector3::Distance(m_raycastHit.point, origin);
    } else {
        m_suspensionCompression = 0.0f;
        m_isGrounded = false;
    }
    GizmoColor = !m_isGrounded ? engine::Color(0.0f, 0.0f, 1.0f, 1.0f)
                 : m_suspensionCompression > worldSuspensionDistance ? engine::Color(1.0f, 0.0f, 0.0f, 1.0f)
                                                                     : engine::Color(0.0f, 1.0f, 0.0f, 1.0f);

    // 2. Slips.
    const float dt = engine::Time::fixedDeltaTime();
    velocity_byWheelMoving = (origin - m_prevPosition) / dt;
    m_prevPosition = origin;
    m_forwardSlip_byMoving = Vector3::Dot(velocity_byWheelMoving, rolled * Vector3::forward());
    // Positive motor torque gives negative slip: 200 on mass 20 with a step of 0.02 and radius 0.5
    // gives -0.1.
    m_forwardSlip_byMotor = -m_motorTorque / m_Mass * dt * worldRadius;
    float brake = m_brakeTorque / m_Mass * dt * worldRadius;
    const float rolling = std::fabs(m_forwardSlip_byMoving);
    // The cap lets a brake at most cancel the rolling, not reverse it.
    if (brake > rolling) brake = rolling;
    m_forwardSlip_byBrake = m_forwardSlip_byMoving < 0.0f ? -brake : brake;
    m_total_forwardSlip = m_forwardSlip_byMotor + m_forwardSlip_byBrake;
    m_sidewaysSlip = Vector3::Dot(velocity_byWheelMoving, rolled * Vector3::right());

    // 3. Spin.
    mount->SetLocalRotation(engine::Quaternion::Euler(0.0f, m_steerAngle, 0.0f));
    // Subtracting the negative motor slip adds spin, while a brake at its cap cancels the rolling
    // part on the ground.
    m_angularVelocity = ((m_enableRollingForce && m_isGrounded) ? m_forwardSlip_byMoving / worldRadius : 0.0f) -
                        m_forwardSlip_byMotor / worldRadius - m_forwardSlip_byBrake / worldRadius;

    // 4.
    if (!m_isGrounded) return;
    // An airborne wheel has already returned, with its spin updated but no force added. The car
    // supplies the force factors used below.
    const CarControl* car = control.get();
    if (!car) return;

    // 5. Forces.
    m_totalForce = Vector3::zero();
    if (m_enableForwardForce) {
        const float s = m_forwardSlip_byMotor + m_forwardSlip_byBrake;
        // Evaluate gets the negated slip, so with positive factors the force opposes it: a motor
        // slip of -0.1 pushes the car forwards.
        forward_force = std::fabs(s) * m_ForwardFriction->Evaluate(-s) * car->fixForwardForce;
    }
    if (m_enableSidewayForce)
        side_force = std::fabs(m_sidewaysSlip) * m_SidewaysFriction->Evaluate(-m_sidewaysSlip) * car->fixSideForce;
    const float m = body->mass();
    // Divided by the body's mass: compression 0.1 with spring 35000 on mass 1000 gives 3.5.
    springForce = m_suspensionCompression * m_SuspensionSpring->spring() / m;

    // 6. Velocity change at the contact.
    const Vector3 n = m_raycastHit.normal;
    const engine::Quaternion steered = mount->rotation();
    // The friction part is scaled by the step time, the spring part is not. Subtracting the damped
    // previous value tempers the push: 3.5 after 3.0 with damping 0.9 adds 0.8.
    const Vector3 dv = ((steered * Vector3::forward()) * forward_force + (steered * Vector3::right()) * side_force) / m * dt +
                       n * (springForce - oldSpringForce * car->suspenssionForceDamping);
    // Turned back into a force, which GetGroundHit reads.
    m_totalForce = dv * m / dt;
    // VelocityChange ignores mass, which dv already accounts for; pushing at the contact can also
    // turn the body.
    body->AddForceAtPosition(dv, m_raycastHit.point, engine::ForceMode::VelocityChange);
    // Must come after dv, which needs the previous value.
    oldSpringForce = springForce;
}

} // namespace Halvori4
