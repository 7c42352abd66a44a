/*
 * Runs a tyre model once per physics step. It reads the ground contact, rebuilds both friction
 * curves of the wheel collider from the car's parameters, sets motor and brake torque, and then
 * derives the slip ratios. Last, it bends the curves for the current slip and scales them for the
 * surface. The curves are changed in place through the collider's own pointers, so the base values
 * must be written before the corrections. The table peaks found by RecalculateStuff feed both the
 * forward slip scale and the peak getters.
 */
#include "car/vehicle/CarWheel.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "car/vehicle/CarWheelFriction.h"
#include "core/Debug.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector2;
using engine::Vector3;

// Converts the table peak's position into slip by multiplying it by the curve's current
// extremumSlip. With the default peak (1, 1) and performancePeak 2.8, the step writes an
// extremumSlip of 2.8 and this returns 2.8. It gives 0 when there is no collider.
float CarWheel::getForwardPeakSlip() const {
    const auto* w = m_wheel.get();
    return w ? w->m_ForwardFriction->extremumSlip * m_forwardFrictionPeak.x : 0.0f;
}

float CarWheel::getForwardMaxSlip() const {
    const auto* w = m_wheel.get();
    return w ? w->m_ForwardFriction->asymptoteSlip : 0.0f;
}

float CarWheel::getSidewaysPeakSlip() const {
    const auto* w = m_wheel.get();
    return w ? w->m_SidewaysFriction->extremumSlip * m_sidewaysFrictionPeak.x : 0.0f;
}

float CarWheel::getSidewaysMaxSlip() const {
    const auto* w = m_wheel.get();
    return w ? w->m_SidewaysFriction->asymptoteSlip : 0.0f;
}

Vector2 CarWheel::getSidewaysMax() const {
    const auto* w = m_wheel.get();
    if (!w) return Vector2(0.0f, 0.0f);
    const auto& c = *w->m_SidewaysFriction;
    return Vector2(c.asymptoteSlip, CarWheelFriction::GetValue(CarWheelFriction::MCsideways, c.asymptoteValue, c.asymptoteSlip));
}

// Searches the table only when grip, gripRange or drift has changed. Comparing bits rather than
// floats lets a NaN parameter match itself; with a float compare it would search and log again on
// each call. driftSlope is left out of the key because the search does not take it.
Vector2 CarWheel::MemoPeak(PeakMemo& memo, const CarWheelFriction::Table& table, const CarFrictionCurve& curve) {
    const auto grip = std::bit_cast<std::uint32_t>(curve.grip);
    const auto gripRange = std::bit_cast<std::uint32_t>(curve.gripRange);
    const auto drift = std::bit_cast<std::uint32_t>(curve.drift);
    if (!memo.valid || memo.grip != grip || memo.gripRange != gripRange || memo.drift != drift) {
        memo.peak = CarWheelFriction::GetPeakValue(table, curve.grip, curve.gripRange, curve.drift);
        if (!std::isfinite(memo.peak.x) || !std::isfinite(memo.peak.y))   // once: the memo keeps it
            Debug::LogError("CarWheel : a tyre curve has no peak (grip " + std::to_string(curve.grip) + ", gripRange " +
                            std::to_string(curve.gripRange) + ", drift " + std::to_string(curve.drift) + ")");
        memo.grip = grip;
        memo.gripRange = gripRange;
        memo.drift = drift;
        memo.valid = true;
    }
    return memo.peak;
}

// A missing curve leaves its old peak in place. With optimized set, the physics step does not call
// this, so after changing grip, gripRange or drift it must be called again or the peaks stay
// stale.
void CarWheel::RecalculateStuff() {
    if (ForwardWheelFriction) m_forwardFrictionPeak = MemoPeak(forwardPeakMemo_, CarWheelFriction::MCforward, *ForwardWheelFriction);
    if (SidewaysWheelFriction)
        m_sidewaysFrictionPeak = MemoPeak(sidewaysPeakMemo_, CarWheelFriction::MCsideways, *SidewaysWheelFriction);
}

// slipUnit stretches the slip axis and m_DeltaTimeFactor scales the values. For example, gripRange
// 1.5 with a unit of 2 puts the extremum at slip 2 and the asymptote at 2.5 * 2 = 5. A positive
// unit and a gripRange of at least 0 keep the asymptote from falling before the extremum.
void CarWheel::GetWheelFrictionCurve(const CarFrictionCurve& p, Halvori4::WheelFrictionCurve& c, float stiffness,
                                     float slipUnit) const {
    c.extremumSlip = slipUnit;
    c.extremumValue = p.grip * m_DeltaTimeFactor;
    c.asymptoteSlip = (p.gripRange + 1.0f) * slipUnit;
    c.asymptoteValue = p.drift * m_DeltaTimeFactor;
    c.stiffness = stiffness;
}

// Slip 2, mass 20, a time step of 0.02, radius 0.4 and vertical scale 1 give 40 / 0.008 = 5000.
// The time step, radius and scale must not be zero, as all three are in the divisor.
float CarWheel::SlipToTorque(float slip) const {
    const auto* w = m_wheel.get();
    if (!w) return 0.0f;
    return slip * w->mass() / (engine::Time::deltaTime() * w->radius() * transform()->lossyScale().y);
}

// Maps slip to 0..1 below the peak and 1..2 between peak and max, then adds the raw excess,
// keeping the sign. With peak 2 and max 6, slip 1 gives 0.5, -4 gives -1.5 and 9 gives 5. A zero
// peak, or a max not above the peak, skips the branch that would divide by zero.
float CarWheel::GetWheelSlipRatio(float slip, float peak, float max) {
    const float x = std::fabs(slip);
    float r;
    if (x < peak) r = x / peak;
    else if (x < max) r = 1.0f + (x - peak) / (max - peak);
    else r = 2.0f + (x - max);
    return slip < 0.0f ? -r : r;
}

// Draws a line of the given slope through the table's value at refSlip and asks GetSlope about the
// point on it at slip. With a table value of 800 at slip 5 and a slope of -10, slip 7 gives a
// target of 780. The time factor is divided out before the lookup and multiplied back afterwards.
float CarWheel::GetFixedSlope(float slip, float refSlip, float refValue, float slope) const {
    const float y = CarWheelFriction::GetValue(CarWheelFriction::MCsideways, refValue / m_DeltaTimeFactor, refSlip);
    const float target = (slip - refSlip) * slope + y;
    return CarWheelFriction::GetSlope(CarWheelFriction::MCsideways, slip, target) * m_DeltaTimeFactor;
}

void CarWheel::OnStart() {
    m_wheel = engine::Ref<Halvori4::WheelCollider>(GetComponent<Halvori4::WheelCollider>());
    if (m_wheel) m_rigidbody = engine::Ref<engine::Rigidbody>(m_wheel->attachedRigidbody());
    if (optimized) RecalculateStuff();
    grassLayer = engine::LayerMask::NameToLayer("grass");
    wallLayer = engine::LayerMask::NameToLayer("wall");
}

// Without a collider or either curve it returns at once, leaving the torques, ratios and contact
// flags from the previous step.
void CarWheel::OnPhysicsStep() {
    Halvori4::WheelCollider* wheel = m_wheel.get();
    if (!wheel || !ForwardWheelFriction || !SidewaysWheelFriction) return;
    // The body may not have been attached yet at start, so the lookup is repeated until it
    // succeeds.
    if (!m_rigidbody) m_rigidbody = engine::Ref<engine::Rigidbody>(wheel->attachedRigidbody());
    Halvori4::WheelFrictionCurve& forward = *wheel->m_ForwardFriction;
    Halvori4::WheelFrictionCurve& sideways = *wheel->m_SidewaysFriction;

    // 1-2.
    const float step = engine::Time::fixedDeltaTime();
    // The factor is 1 at a step of 0.02 and 0.25 at 0.01. It must be set before the curves are
    // built, since both of their values are multiplied by it.
    m_DeltaTimeFactor = step * step * 2500.0f;
    m_grounded = wheel->GetGroundHit(m_wheelHit);
    if (m_grounded) {
        const int layer = m_wheelHit.collider->gameObject()->layer();
        onGrass = layer == grassLayer;
        onWall = layer == wallLayer;
    } else {
        onGrass = onWall = false;
    }

    // 3-6.
    if (!optimized) RecalculateStuff();
    // Dividing by the peak's height gives a grippier tyre a shorter slip axis: performancePeak 2.8
    // over a height of 1400 is 0.002. The peak must be current and non-zero here.
    const float unit = serviceMode ? 1.0f : performancePeak / m_forwardFrictionPeak.y;
    // The brake factor applies only when the brake input exceeds the size of the motor input; a
    // tie uses the motor factor.
    GetWheelFrictionCurve(*ForwardWheelFriction, forward,
                          std::fabs(motorInput) - brakeInput < 0.0f ? brakeForceFactor : motorForceFactor, unit);
    wheel->SetMotorTorque(SlipToTorque(motorInput * stabilityValue));
    wheel->SetBrakeTorque(SlipToTorque(brakeInput));

    // 7-8.
    const float s = m_grounded ? m_wheelHit.forwardSlip : std::fabs(motorInput) - brakeInput;
    const float p = getForwardPeakSlip();
    const float m = forward.asymptoteSlip;
    // Fades sideways grip as forward slip goes from peak to asymptote. With p 2, m 6 and slip 4, t
    // is 0.5, and a sidewaysDriftFriction of 0.35 gives a factor of 0.675. Both limits come from
    // the forward curve just written; the equality test avoids a division by zero.
    const float t = p == m ? 0.0f : engine::Mathf::Clamp01((std::fabs(s) - p) / (m - p));
    m_driftFactor = 1.0f + (sidewaysDriftFriction - 1.0f) * t;
    GetWheelFrictionCurve(*SidewaysWheelFriction, sideways, serviceMode ? 1.0f : m_driftFactor * sidewaysForceFactor, 1.0f);

    // 9-10.
    if (!m_grounded) {
        m_forwardSlipRatio = m_sidewaysSlipRatio = 0.0f;
        return;
    }
    m_forwardSlipRatio = GetWheelSlipRatio(m_wheelHit.forwardSlip, getForwardPeakSlip(), forward.asymptoteSlip);
    m_sidewaysSlipRatio = GetWheelSlipRatio(m_wheelHit.sidewaysSlip, getSidewaysPeakSlip(), sideways.asymptoteSlip);

    // 11-13.
    const float x = std::fabs(m_wheelHit.sidewaysSlip);
    // Below the extremum, a value under staticFrictionMax is recomputed with slope 0, aiming for
    // the same table value at the current slip as at the extremum. The cap keeps the result within
    // staticFrictionMax.
    if (staticFrictionMax > sideways.extremumValue && x < sideways.extremumSlip) {
        sideways.extremumValue = GetFixedSlope(x, sideways.extremumSlip, sideways.extremumValue, 0.0f);
        sideways.extremumValue = std::min(sideways.extremumValue, staticFrictionMax);
    }
    // Past the asymptote the target follows driftSlope from that point on, so grip goes on
    // changing with slip.
    if (x > sideways.asymptoteSlip)
        sideways.asymptoteValue = GetFixedSlope(x, sideways.asymptoteSlip, sideways.asymptoteValue, SidewaysWheelFriction->driftSlope);
    const float y = std::fabs(m_wheelHit.forwardSlip);
    if (y > forward.asymptoteSlip)
        forward.asymptoteValue = GetFixedSlope(y, forward.asymptoteSlip, forward.asymptoteValue, ForwardWheelFriction->driftSlope);

    // 14. Surface.
    const engine::PhysicMaterial* material = m_wheelHit.collider->sharedMaterial().get();
    if (!material) return;
    const float d = material->dynamicFriction;
    // Averages the surface friction with 1, so 0.6 gives 0.8 and 0 still leaves half. Scaling in
    // place does not build up, because stiffness is rewritten on each step.
    forward.stiffness *= (d + 1.0f) * 0.5f;
    sideways.stiffness *= (d + 1.0f) * 0.5f;
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        const Vector3 v = body->GetPointVelocity(m_wheelHit.point);
        // Drag against the contact point's motion, growing with the square of speed: at speed 10,
        // friction 0.6 and contact force 3000 it is 180.
        body->AddForceAtPosition(v * (-0.001f * d * m_wheelHit.force * v.magnitude()), m_wheelHit.point, engine::ForceMode::Force);
    }
}

// Copying a shared_ptr shares the record, so the curves are cloned to keep edits on one wheel from
// reaching another. The peak memos stay valid because the cloned parameters have the same bits.
void CarWheel::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(m_wheel);
    map.Remap(m_rigidbody);
    // Records of its own until the controller hands it the car's again.
    if (ForwardWheelFriction) ForwardWheelFriction = std::make_shared<CarFrictionCurve>(*ForwardWheelFriction);
    if (SidewaysWheelFriction) SidewaysWheelFriction = std::make_shared<CarFrictionCurve>(*SidewaysWheelFriction);
}
