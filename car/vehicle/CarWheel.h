/*
 * Holds one wheel's inputs, tuning and step results. The inputs and both curve records have to be
 * in place before OnPhysicsStep, which writes the slip ratios, drift factor and contact state that
 * the getters return. OnStart finds the collider; until then the slip limit getters return zero.
 */
#pragma once
// The tyre of one wheel: turns the slips the controller assigns into the wheel collider's
// torques and friction curves, shaped by the car's curve parameters and the tyre tables.
#include <cstdint>
#include <memory>

#include "car/vehicle/CarFrictionCurve.h"
#include "car/vehicle/CarWheelFriction.h"
#include "core/ZDRef.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/physics/WheelCollider.h"

namespace Halvori4 {
class WheelCollider;
struct WheelFrictionCurve;
}
namespace engine { class Rigidbody; }

class CarWheel : public ZDRefObject, public engine::Behaviour {
public:
    // Scales the motor torque only; braking and the choice between motor and brake stiffness use
    // the unscaled inputs.
    float stabilityValue = 1.0f;
    float motorInput = 0.0f;
    float brakeInput = 0.0f;
    float motorForceFactor = 1.0f;
    float brakeForceFactor = 1.0f;
    float sidewaysForceFactor = 1.0f;
    // Sideways stiffness multiplier once forward slip reaches the asymptote; at the forward peak
    // or below, the multiplier is 1.
    float sidewaysDriftFriction = 0.35f;
    float performancePeak = 2.8f;
    float staticFrictionMax = 1500.0f;
    // Shared records, so a change made through another holder reaches this wheel's curves on its
    // next step.
    std::shared_ptr<CarFrictionCurve> ForwardWheelFriction;
    std::shared_ptr<CarFrictionCurve> SidewaysWheelFriction;
    // When set, the peaks are found at start and not on each step.
    bool optimized = false;
    bool serviceMode = false;
    float health = 1500.0f;
    engine::Ref<Halvori4::WheelCollider> m_wheel;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    // Starts at (1, 1) so the division by the peak's height works even before a search has run.
    engine::Vector2 m_forwardFrictionPeak = engine::Vector2(1.0f, 1.0f);
    engine::Vector2 m_sidewaysFrictionPeak = engine::Vector2(1.0f, 1.0f);
    float m_forwardSlipRatio = 0.0f;
    float m_sidewaysSlipRatio = 0.0f;
    float m_driftFactor = 1.0f;
    // Meaningful only while m_grounded is true, so check that first. The getter returns a
    // reference to this member, so keep a copy if the contact must outlast the next step.
    engine::WheelHit m_wheelHit;
    bool m_grounded = false;
    bool onGrass = false;
    bool onWall = false;
    // Starts at 1 because GetFixedSlope divides by it.
    float m_DeltaTimeFactor = 1.0f;
    int grassLayer = -1;
    int wallLayer = -1;

    float getForwardPeakSlip() const;
    float getForwardMaxSlip() const;
    float getSidewaysPeakSlip() const;
    float getSidewaysMaxSlip() const;
    engine::Vector2 getSidewaysPeak() const { return m_sidewaysFrictionPeak; }
    engine::Vector2 getSidewaysMax() const;
    float getForwardSlipRatio() const { return m_forwardSlipRatio; }
    float getSidewaysSlipRatio() const { return m_sidewaysSlipRatio; }
    float getDriftFactor() const { return m_driftFactor; }
    Halvori4::WheelCollider* getWheelCollider() const { return m_wheel.get(); }
    const engine::WheelHit& getGroundHit() const { return m_wheelHit; }
    bool getGrounded() const { return m_grounded; }

    const ZDRefTable& RefMembers() const override;
    void RecalculateStuff();
    void GetWheelFrictionCurve(const CarFrictionCurve& p, Halvori4::WheelFrictionCurve& c, float stiffness, float slipUnit) const;
    float SlipToTorque(float slip) const;
    static float GetWheelSlipRatio(float slip, float peak, float max);
    float GetFixedSlope(float slip, float refSlip, float refValue, float slope) const;

    void OnStart() override;
    void OnPhysicsStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // The curve parameters a peak was last searched for, bit for bit, and the peak found: the
    // search is a pure function of them, so the same parameters reuse it.
    struct PeakMemo {
        std::uint32_t grip = 0, gripRange = 0, drift = 0;
        engine::Vector2 peak;
        // Needed because zeroed keys would otherwise match a curve whose parameters are all 0 and
        // return a peak that was never searched for.
        bool valid = false;
    };
    static engine::Vector2 MemoPeak(PeakMemo& memo, const CarWheelFriction::Table& table, const CarFrictionCurve& curve);
    // One memo per direction, as the key does not record which table was searched.
    PeakMemo forwardPeakMemo_;
    PeakMemo sidewaysPeakMemo_;
};
