/*
 * Turns the driver's inputs into slip targets for four wheels and applies drag to the body. Each
 * physics step copies the car's tuning to the wheels, derives motor and brake slip, splits them
 * between front and rear, and lets ApplyTraction fit them to each wheel's contact. Steering
 * angles, drag and anti-roll settings follow. The frame step separately works out the contact
 * normal and heading from the wheels' ground hits. Wheels are handled in the order front left,
 * front right, rear left, rear right, and the index passed to ApplyTraction relies on it.
 */
#include "car/vehicle/UlvekCarControl.h"

#include <cmath>

#include "car/vehicle/CarAntiRollBar.h"
#include "car/vehicle/CarSettings.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "core/Debug.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

namespace {
constexpr float kRad2Deg = 57.29578f;
const char* TrueFalse(bool on) { return on ? "True" : "False"; }
} // namespace

void UlvekCarControl::FixCenterOfMass() {
    engine::GameObject* marker = CenterOfMass.get();
    engine::Rigidbody* rb = rigidbody();
    if (!marker || !rb) return;
    // Scales the marker's local position by the car's own scale: a marker at y -0.4 on a car
    // scaled by 2 gives -0.8.
    rb->SetCenterOfMass(Vector3::Scale(marker->transform()->localPosition(), transform()->localScale()));
}

void UlvekCarControl::DisableCar() {
    motorInput = 0.0f;
    brakeInput = 1.0f;
    if (auto* settings = GetComponent<CarSettings>()) settings->bypassABS = true;
    readUserInput = false;
}

void UlvekCarControl::SelectCar() {
    // Lifts only the ABS bypass; the inputs and readUserInput keep the values they have.
    if (auto* settings = GetComponent<CarSettings>()) settings->bypassABS = false;
}

std::string UlvekCarControl::getGear() const {
    if (gearInput > 0) return "D";
    if (gearInput < 0) return "R";
    return "N";
}

void UlvekCarControl::setSirenOn(bool on) {
    sirenOn = on;
    Debug::Log(std::string("setting sirenOn value: ") + TrueFalse(on), this);
}

void UlvekCarControl::setLightsOn(bool on) {
    _lightOn = on;
    Debug::Log(std::string("setting lightsOn value: ") + TrueFalse(on), this);
}

void UlvekCarControl::setHazardsOn(bool on) {
    hazardsOn = on;
    Debug::Log(std::string("setting hazardsOn value: ") + TrueFalse(on), this);
}

void UlvekCarControl::setFlagOut(bool on) {
    flagOut = on;
    Debug::Log(std::string("setting flagout value: ") + TrueFalse(on), this);
}

void UlvekCarControl::setHonkHorn(bool on) {
    honkHorn = on;
    Debug::Log(std::string("setting honkHorn value: ") + TrueFalse(on), this);
}

void UlvekCarControl::ApplyEnabled(CarWheel* wheel, bool enabled) {
    if (wheel) wheel->SetEnabled(enabled);
}

void UlvekCarControl::OnActivated() {
    for (CarWheel* w : {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()}) ApplyEnabled(w, true);
}

void UlvekCarControl::OnDeactivated() {
    for (CarWheel* w : {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()}) ApplyEnabled(w, false);
}

void UlvekCarControl::OnStart() { StartRoutine(StartUp()); }

// Runs as a routine because the centre of mass is set twice, one second apart.
engine::Routine UlvekCarControl::StartUp() {
    FixCenterOfMass();
    engine::Rigidbody* rb = rigidbody();
    CarWheel* fl = WheelFL.get();
    auto* collider = fl ? fl->GetComponent<Halvori4::WheelCollider>() : nullptr;
    if (rb && collider) {
        const Vector3 w = transform()->InverseTransformPoint(collider->transform()->position());
        const Vector3 c = rb->centerOfMass();
        const Vector3 s = transform()->localScale();
        // Angle from the sideways distance to the wheel and the height of the centre of mass. At
        // scale 1, with 0.8 sideways, radius 0.35, centre 0.1 above the wheel and suspension 0.3,
        // the height is 0.35 + 0.1 + 0.15 = 0.6 and the angle about 53 degrees.
        m_maxRollAngle = std::atan2(std::fabs((c.x - w.x) * s.x),
                                    std::fabs((collider->radius() + (c.y - w.y) + collider->suspensionDistance() * 0.5f) * s.y)) *
                         kRad2Deg;
    }
    if (rb) rb->SetMaxAngularVelocity(10.0f);
    if (optimized) {
        for (CarWheel* wheel : {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()}) {
            if (!wheel) continue;
            // The car's values go in first, so that RecalculateStuff runs with them in place.
            ApplyCommonParameters(*wheel);
            wheel->RecalculateStuff();
        }
    }
    // One name per wheel. ApplyTraction checks the size, so a step that runs before this skips the
    // names.
    wheelsHitMaterial.assign(4, std::string());
    co_await engine::WaitForSeconds(1.0f);
    // Picks up a change to the marker's position or the car's scale during the wait.
    FixCenterOfMass();
}

void UlvekCarControl::OnFrame() {
    CalculateSteerAngles();
    if (!grounded) return;
    Vector3 sum = Vector3::zero();
    for (CarWheel* w : {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()})
        if (w && w->getGrounded()) sum += w->getGroundHit().normal;
    // No grounded wheel, or normals that cancel out, leaves the last contact directions in place.
    if (sum.sqrMagnitude() < 1e-10f) return;
    contactNoraml = sum.magnitude() > 1e-5f ? sum.normalized() : Vector3::zero();
    const Vector3 forward = transform()->forward();
    // Removes the part of forward that points along the normal, leaving the heading within the
    // contact plane.
    const Vector3 along = forward - contactNoraml * Vector3::Dot(forward, contactNoraml);
    contactForward = along.magnitude() > 1e-5f ? along.normalized() : Vector3::zero();
}

void UlvekCarControl::ApplyCommonParameters(CarWheel& w) {
    w.ForwardWheelFriction = ForwardWheelFriction;
    w.SidewaysWheelFriction = SidewaysWheelFriction;
    w.brakeForceFactor = brakeForceFactor;
    w.motorForceFactor = motorForceFactor;
    w.performancePeak = motorPerformancePeak;
    w.sidewaysDriftFriction = sidewaysDriftFriction;
    w.staticFrictionMax = staticFrictionMax;
    w.serviceMode = serviceMode;
    w.optimized = optimized;
}

void UlvekCarControl::ApplyFrontParameters(CarWheel& w) { w.sidewaysForceFactor = frontSidewaysGrip; }

void UlvekCarControl::ApplyRearParameters(CarWheel& w) { w.sidewaysForceFactor = rearSidewaysGrip; }

void UlvekCarControl::OnPhysicsStep() {
    CarWheel* wheels[4] = {WheelFL.get(), WheelFR.get(), WheelRL.get(), WheelRR.get()};
    // All four wheels and their colliders are required; the code below dereferences them without
    // further checks.
    for (CarWheel* w : wheels)
        if (!w || !w->getWheelCollider()) return;
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return;

    for (CarWheel* w : wheels) ApplyCommonParameters(*w);
    ApplyFrontParameters(*wheels[0]);
    ApplyFrontParameters(*wheels[1]);
    ApplyRearParameters(*wheels[2]);
    ApplyRearParameters(*wheels[3]);

    if (autoBrake) {
        // Positive only when the car moves the way its gear points. Gear 1 at forward speed 6
        // gives 1 and releases the handbrake; at speed -3 it gives -1 and applies it fully.
        // Neutral gives 0, which also applies it.
        const float d = engine::Mathf::Clamp(Vector3::Dot(rb->velocity(), transform()->forward()), -1.0f, 1.0f) *
                        static_cast<float>(gearInput);
        handbrakeInput = d > 0.0f ? 0.0f : 1.0f;
        // Letting go of the throttle on the ground selects the stopping drag in place of the
        // running one.
        frictionDrag = static_cast<float>(motorInput == 0.0f && grounded ? stopFrictionDragMax : runFrictionDragMax);
    } else {
        frictionDrag = static_cast<float>(runFrictionDragMax);
    }

    m_motorSlip = motorInput * motorMax * pingFactor;
    m_brakeSlip = handbrakeInput * brakeMax;
    // Neutral removes the drive and reverse flips its sign; the brake slip is unaffected.
    if (gearInput == 0) m_motorSlip = 0.0f;
    else if (gearInput < 0) m_motorSlip = -m_motorSlip;

    if (serviceMode) {
        m_frontMotorSlip = m_rearMotorSlip = m_motorSlip;
        m_frontBrakeSlip = m_rearBrakeSlip = m_brakeSlip;
    } else {
        // A balance of 0.5 gives both axles the full slip, and moving away from it weakens one
        // axle only. With motorBalance 0.75 and slip 10, the front gets 10 * 0.25 * 2 = 5 and the
        // rear keeps 10.
        m_frontMotorSlip = motorBalance >= 0.5f ? m_motorSlip * (1.0f - motorBalance) * 2.0f : m_motorSlip;
        m_rearMotorSlip = motorBalance >= 0.5f ? m_motorSlip : m_motorSlip * motorBalance * 2.0f;
        m_frontBrakeSlip = brakeBalance >= 0.5f ? m_brakeSlip * (1.0f - brakeBalance) * 2.0f : m_brakeSlip;
        m_rearBrakeSlip = brakeBalance >= 0.5f ? m_brakeSlip : m_brakeSlip * brakeBalance * 2.0f;
    }

    if (carType == CarType::FourWheel) {
        ApplyTraction(*wheels[0], m_frontMotorSlip, m_frontBrakeSlip, 0.0f, 0);
        ApplyTraction(*wheels[1], m_frontMotorSlip, m_frontBrakeSlip, 0.0f, 1);
    } else {
        ApplyTraction(*wheels[0], 0.0f, m_rearBrakeSlip, 0.0f, 0);
        ApplyTraction(*wheels[1], 0.0f, m_rearBrakeSlip, 0.0f, 1);
    }
    ApplyTraction(*wheels[2], m_rearMotorSlip, 0.0f, handbrakeInput, 2);
    ApplyTraction(*wheels[3], m_rearMotorSlip, 0.0f, handbrakeInput, 3);

    const float p = wheels[0]->getSidewaysPeakSlip();
    const float s = std::fabs(transform()->InverseTransformDirection(rb->velocity()).z * autoSteerLevel);
    // Equals the arcsine of p / s: a peak slip of 2 against 4 gives 30 degrees, so the limit
    // narrows as speed grows. Requiring s > p keeps the ratio below 1 and the division away from
    // zero.
    if (autoSteerLevel > 0.0f && s > p) m_steerAngleMax = 90.0f - std::acos(p / s) * kRad2Deg;
    else m_steerAngleMax = steerMax;

    // Set after the traction pass, which therefore worked with the angle the collider held before
    // this point.
    wheels[0]->getWheelCollider()->SetSteerAngle(m_steerL);
    wheels[1]->getWheelCollider()->SetSteerAngle(m_steerR);

    if (!serviceMode) {
        const float k = 0.5f * 1.29f * (airDrag + DunesDrag);
        const Vector3 v = rb->velocity();
        // Opposes the velocity with one part that grows with speed squared and one that grows with
        // speed. If the two drag values add up to 2, k is 1.29; speed 10 with frictionDrag 30 then
        // gives 1.29 * 10 * 40 = 516.
        rb->AddForce(v * (-k * (v.magnitude() + frictionDrag)), engine::ForceMode::Force);
    }

    if (CarAntiRollBar* bar = AntiRollFront.get()) bar->AntiRollFactor = antiRollLevel;
    if (CarAntiRollBar* bar = AntiRollRear.get()) bar->AntiRollFactor = antiRollLevel;
}

// Limits the requested motor and brake slip to what suits this wheel's contact and writes the
// result to the wheel's inputs. The car must have a body, which OnPhysicsStep checks before
// calling.
void UlvekCarControl::ApplyTraction(CarWheel& wheel, float motorSlip, float brakeSlip, float handbrake, int index) {
    Halvori4::WheelCollider* collider = wheel.getWheelCollider();
    if (!collider) {
        Debug::Log("no wheel collider... returning", this);
        return;
    }
    const float peak = wheel.getForwardPeakSlip();
    const float max = wheel.getForwardMaxSlip();

    const bool onGround = wheel.getGrounded();
    const engine::WheelHit& hit = wheel.getGroundHit();
    grounded = onGround;
    bool* groundFlags[4] = {&wheelFlOnGround, &wheelFrOnGround, &wheelRlOnGround, &wheelRrOnGround};
    bool* wallFlags[4] = {&wheelFlOnWall, &wheelFrOnWall, &wheelRlOnWall, &wheelRrOnWall};
    if (index >= 0 && index < 4) {
        *groundFlags[index] = onGround;
        *wallFlags[index] = wheel.onWall;
    }
    // Recounted from all four flags on every call, so the total mixes in flags from the step
    // before until the fourth wheel is done.
    wheelWallCount = (wheelFlOnWall ? 1 : 0) + (wheelFrOnWall ? 1 : 0) + (wheelRlOnWall ? 1 : 0) + (wheelRrOnWall ? 1 : 0);
    wallWalk = wheelWallCount > 0;

    if (enableStability) {
        wheel.stabilityValue = stableValue;
        isOnGround = onGround;
    } else {
        wheel.stabilityValue = 1.0f;
    }

    if (onGround) {
        if (index >= 0 && static_cast<std::size_t>(index) < wheelsHitMaterial.size()) {
            const engine::PhysicMaterial* material = hit.collider ? hit.collider->sharedMaterial().get() : nullptr;
            std::string& hitMaterial = wheelsHitMaterial[static_cast<std::size_t>(index)];
            if (material) hitMaterial = material->name();   // assigned in place, no temporary copy
            else hitMaterial = "Default";
        }
        const engine::Transform* t = wheel.transform();
        const engine::Quaternion turn = t->rotation();
        // The wheel's forward axis turned by the steering angle about the wheel's own up axis.
        const Vector3 direction =
            engine::Quaternion::AngleAxis(collider->steerAngle(), turn * Vector3::up()) * (turn * Vector3::forward());
        Vector3 v = rigidbody()->GetPointVelocity(hit.point);
        if (hit.collider)
            if (engine::Rigidbody* under = hit.collider->attachedRigidbody()) v -= under->GetPointVelocity(hit.point);
        const float speed = std::fabs(Vector3::Dot(direction, v));
        float out;
        // Below the top of the range, slip is the requested motor slip less the ground speed. With
        // motorMax 50, peak 2 and speed 10, a request of 14 leaves 4, which autoMotorMax cuts to
        // 2; a request of 8 leaves 0.
        if (peak + speed <= motorMax) {
            out = std::fabs(motorSlip) - speed;
            if (out < 0.0f) out = 0.0f;
            if (autoMotorMax && out > peak) out = peak;
        } else {
            float lim = peak;
            if (tractionV3) {
                const float base = motorMax - peak;
                // Fades the limit out towards maxSpeed. With base 48 and maxSpeed 68, speed 58
                // gives tv 0.5 and halves the peak. The equality test avoids a division by zero.
                const float tv = base == maxSpeed ? 0.0f : engine::Mathf::Clamp01((speed - base) / (maxSpeed - base));
                lim = peak * (1.0f - tv);
            }
            // Scales the limit by the share of motorMax requested: 25 of 50 with a limit of 2
            // gives 1.
            out = std::fabs(motorSlip) * lim / motorMax;
        }
        // The work above used the size only, so the drive direction is put back here.
        motorSlip = motorSlip < 0.0f ? -out : out;
    }

    float b = (autoBrakeMax && peak < brakeSlip) ? peak : brakeSlip;
    // The larger brake wins, and the handbrake is not held to the peak. With peak 2, brakeSlip 5
    // and max 4, autoBrakeMax leaves 2, but a full handbrake raises it to 4.
    b = std::max(b, max * handbrake);
    // Here and in the airborne term brakeForceFactor is a divisor, so it must not be zero.
    if (motorInput == 0.0f) b += rollingFrictionSlip / brakeForceFactor;
    if (!onGround) {
        const float spin = collider->rpm() * 0.017453292f;
        // Slows a wheel in the air whichever way it turns; twice the rpm adds four times the
        // braking.
        b += spin * spin * 0.0008f / brakeForceFactor;
    }
    wheel.motorInput = motorSlip;
    wheel.brakeInput = b;
}

void UlvekCarControl::RemapReferences(const engine::ReferenceMap& map) {
    // The base class remaps its own references; only the three used below are added here.
    CarControl::RemapReferences(map);
    map.Remap(AntiRollFront);
    map.Remap(AntiRollRear);
    map.Remap(CenterOfMass);
}
