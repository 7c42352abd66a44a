/*
 * Turns the driver's steering input into an angle for each front wheel, clears inputs and wheels,
 * hands one control's state to another, and moves a car from engine wheel colliders to scripted
 * ones. The steering angles are stored, not computed on read, so CalculateSteerAngles must run
 * after steerInput changes and before getSteerL or getSteerR is used. Missing wheels are tolerated
 * throughout. Both friction curves sit behind shared pointers: CopyTo shares them, while
 * RemapReferences separates them again.
 */
#include "car/vehicle/CarControl.h"

#include <cmath>

#include "car/vehicle/CarAntiRollBar.h"
#include "car/vehicle/CarSettings.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

using engine::Vector3;

namespace {
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;
}

CarControl::CarControl()
    : ForwardWheelFriction(std::make_shared<CarFrictionCurve>()), SidewaysWheelFriction(std::make_shared<CarFrictionCurve>()) {}

// Looked up on first use and kept; while the car has no body, each call searches again and returns
// null.
engine::Rigidbody* CarControl::rigidbody() {
    if (!rigidbody_) rigidbody_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    return rigidbody_.get();
}

// The inner wheel takes the input angle, capped at m_steerAngleMax, and the outer one a smaller
// angle so that both roll around one turning centre. With track a = 1.5, wheelbase b = 2.5 and the
// right wheel at 45 degrees, the left gets atan(1 / (0.6 + 1)), about 32. A missing FL, FR or RR
// wheel leaves the last angles standing.
void CarControl::CalculateSteerAngles() {
    CarWheel* fl = WheelFL.get();
    CarWheel* fr = WheelFR.get();
    CarWheel* rr = WheelRR.get();
    if (!fl || !fr || !rr) return;
    const float a = Vector3::Distance(fl->transform()->position(), fr->transform()->position());
    const float b = Vector3::Distance(fr->transform()->position(), rr->transform()->position());
    if (steerInput > 0.0f) {
        m_steerR = steerInput * steerMax;
        if (m_steerR > m_steerAngleMax) m_steerR = m_steerAngleMax;
        m_steerL = std::atan(1.0f / (a / b + std::tan((90.0f - m_steerR) * kDeg2Rad))) * kRad2Deg;
    } else if (steerInput < 0.0f) {
        // Left turn: the angles are negative, so the cap is a lower bound and the tangent takes 90
        // + m_steerL.
        m_steerL = steerInput * steerMax;
        if (m_steerL < -m_steerAngleMax) m_steerL = -m_steerAngleMax;
        m_steerR = -std::atan(1.0f / (a / b + std::tan((90.0f + m_steerL) * kDeg2Rad))) * kRad2Deg;
    } else {
        m_steerL = 0.0f;
        m_steerR = 0.0f;
    }
}

// Gear, lights and flags keep their values.
void CarControl::Reset() {
    brakeInput = 0.0f;
    handbrakeInput = 0.0f;
    steerInput = 0.0f;
    motorInput = 0.0f;
    ResetWheels();
}

// Only wheels carrying the scripted collider are reset; those still on the engine's are left as
// they are.
void CarControl::ResetWheels() {
    for (CarWheel* w : {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()})
        if (w)
            if (auto* collider = w->GetComponent<Halvori4::WheelCollider>()) collider->Reset();
}

void CarControl::CopyTo(CarControl& o) const {
    o.steerMax = steerMax;
    o.motorMax = motorMax;
    o.steerInput = steerInput;
    o.motorInput = motorInput;
    o.brakeInput = brakeInput;
    o.handbrakeInput = handbrakeInput;
    o.gearInput = gearInput;
    o.flagOut = flagOut;
    o.honkHorn = honkHorn;
    o._lightOn = _lightOn;
    o.hazardsOn = hazardsOn;
    o.sirenOn = sirenOn;
    o.maxSpeed = maxSpeed;
    o.isOnGround = isOnGround;
    o.grounded = grounded;
    o.wallWalk = wallWalk;
    o.wheelWallCount = wheelWallCount;
    o.wheelFrOnGround = wheelFrOnGround;
    o.wheelFlOnGround = wheelFlOnGround;
    o.wheelRrOnGround = wheelRrOnGround;
    o.wheelRlOnGround = wheelRlOnGround;
    o.enableStability = enableStability;
    o.stableValue = stableValue;
    o.autoBrake = autoBrake;
    o.DunesDrag = DunesDrag;
    o.m_steerL = m_steerL;
    o.m_steerR = m_steerR;
    o.m_steerAngleMax = m_steerAngleMax;
    o.serviceMode = serviceMode;
    o.motorPerformancePeak = motorPerformancePeak;
    o.airDrag = airDrag;
    o.ForwardWheelFriction = ForwardWheelFriction;
    o.SidewaysWheelFriction = SidewaysWheelFriction;
    o.sidewaysDriftFriction = sidewaysDriftFriction;
    o.rearSidewaysGrip = rearSidewaysGrip;
    o.readUserInput = readUserInput;
    o.contactNoraml = contactNoraml;
    o.contactForward = contactForward;
}

void CarControl::UseOldPhysics() {
    suspenssionForceDamping = 0.922f;
    fixForwardForce = 6.0f;
    fixSideForce = 6.0f;
    if (auto* settings = GetComponent<CarSettings>()) settings->stabilizerFactor = 4.0f;
    // A wheel that already has a scripted collider is skipped, so a second call does not overwrite
    // its setup.
    for (CarWheel* w : {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()}) {
        if (!w) continue;
        engine::GameObject* g = w->gameObject();
        if (g->GetComponent<Halvori4::WheelCollider>()) continue;
        auto* old = g->GetComponent<engine::WheelCollider>();
        if (!old) continue;
        auto* scripted = g->AddComponent<Halvori4::WheelCollider>();
        scripted->CopyFrom(*old);
        scripted->SetEnabled(true);
    }
    const auto scriptedOf = [](engine::WheelCollider* engineWheel) -> Halvori4::WheelCollider* {
        return engineWheel ? engineWheel->GetComponent<Halvori4::WheelCollider>() : nullptr;
    };
    // The bars reach the scripted wheels through their engine wheels, so this must come after the
    // first are added and before the second are destroyed.
    for (CarAntiRollBar* bar : GetComponentsInChildren<CarAntiRollBar>(true)) {
        bar->oWheelL = engine::Ref<Halvori4::WheelCollider>(scriptedOf(bar->WheelL.get()));
        bar->oWheelR = engine::Ref<Halvori4::WheelCollider>(scriptedOf(bar->WheelR.get()));
    }
    for (CarWheel* w : {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()})
        if (w)
            if (auto* old = w->GetComponent<engine::WheelCollider>()) engine::Destroy(old);
}

void CarControl::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(WheelFL);
    map.Remap(WheelFR);
    map.Remap(WheelRL);
    map.Remap(WheelRR);
    // Found again on next use; otherwise the copy would keep the original's body.
    rigidbody_.Reset();
    if (ForwardWheelFriction) ForwardWheelFriction = std::make_shared<CarFrictionCurve>(*ForwardWheelFriction);
    if (SidewaysWheelFriction) SidewaysWheelFriction = std::make_shared<CarFrictionCurve>(*SidewaysWheelFriction);
}
