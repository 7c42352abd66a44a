/*
 * Adds driving assists and handling presets to a test car that is already assembled. The assists
 * take their wheels and centre-of-mass marker from the car's UlvekCarControl, so those references
 * must be filled in first. The presets need nothing from the assists and can be added alone.
 */
#include "content/TestCarAssists.h"

#include "car/vehicle/Airborne.h"
#include "car/vehicle/WheelieTime.h"
#include "car/vehicle/AxleSupport.h"
#include "car/vehicle/CarAntiRollBar.h"
#include "car/vehicle/CarAntiRollBar2.h"
#include "car/vehicle/CarPhysicsController.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/GravityPull.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "car/vehicle/PreventBelowGround.h"
#include "car/vehicle/UlvekCarControl.h"
#include "car/vehicle/WallWalk.h"
#include "engine/GameObject.h"
#include "engine/physics/ConstantForce.h"

namespace content {
namespace {

// The test car's assist constants:
//   bars: stiffness 6000 on both axles, linear bias, forces only at grounded wheels;
//   roll assist: from 25 degrees of roll or pitch up to 70, the marker moves up to 0.3 m
//                sideways and 0.15 m down.
constexpr float kAntiRoll = 6000.0f;
constexpr float kRollThreshold = 25.0f;
constexpr float kMaxRoll = 70.0f;
constexpr float kSideRange = 0.3f;
constexpr float kDownRange = 0.15f;

// Null for an empty reference and for a wheel without a scripted collider; Bar then stores an
// empty reference for that side.
Halvori4::WheelCollider* Scripted(const engine::Ref<CarWheel>& wheel) {
    return wheel ? wheel->GetComponent<Halvori4::WheelCollider>() : nullptr;
}

CarAntiRollBar* Bar(engine::GameObject* car, const engine::Ref<CarWheel>& left, const engine::Ref<CarWheel>& right) {
    auto* bar = car->AddComponent<CarAntiRollBar>();
    bar->oWheelL = engine::Ref<Halvori4::WheelCollider>(Scripted(left));
    bar->oWheelR = engine::Ref<Halvori4::WheelCollider>(Scripted(right));
    bar->AntiRoll = kAntiRoll;
    return bar;
}

} // namespace

// Without a UlvekCarControl nothing at all is added, not even the components further down that
// take no reference from it.
void AddTestCarAssists(engine::GameObject* car) {
    auto* control = car->GetComponent<UlvekCarControl>();
    if (!control) return;
    // Both bars sit on the same car object, so a lookup by type cannot tell front from rear; these
    // two references can.
    control->AntiRollFront = engine::Ref<CarAntiRollBar>(Bar(car, control->WheelFL, control->WheelFR));
    control->AntiRollRear = engine::Ref<CarAntiRollBar>(Bar(car, control->WheelRL, control->WheelRR));

    auto* assist = car->AddComponent<CarAntiRollBar2>();
    // This is the same marker the control holds, not a copy, so a shift made by the roll assist is
    // seen there too.
    assist->centerOffMass = control->CenterOfMass;
    assist->rollThreshold = kRollThreshold;
    assist->maxRoll = kMaxRoll;
    assist->sideRange = kSideRange;
    assist->downRange = kDownRange;

    car->AddComponent<engine::ConstantForce>();
    car->AddComponent<GravityPull>();
    car->AddComponent<PreventBelowGround>();
    car->AddComponent<WallWalk>();
    car->AddComponent<Airborne>();
    car->AddComponent<WheelieTime>();
    car->AddComponent<AxleSupport>();
}

// Rows are filled by position, in the order given below. Each row sets either nitro or drift and
// leaves the other preset columns at -1: motorMax has 1.4 for nitro, rearSidewaysGrip 0.75 for
// drift. The names are plain strings, so the compiler does not notice a misspelt one; the dotted
// name points to a member inside ForwardWheelFriction.
void AddTestCarPresets(engine::GameObject* car) {
    auto* presets = car->AddComponent<CarPhysicsController>();
    // name, (captured), slow motion, side wheel, nitro, drift
    presets->physicsValues = {
        {"motorMax", 0.0f, -1.0f, -1.0f, 1.4f, -1.0f},
        {"motorPerformancePeak", 0.0f, -1.0f, -1.0f, 6.5f, -1.0f},
        {"airDrag", 0.0f, -1.0f, -1.0f, 4.0f, -1.0f},
        {"sidewaysDriftFriction", 0.0f, -1.0f, -1.0f, -1.0f, 0.2f},
        {"rearSidewaysGrip", 0.0f, -1.0f, -1.0f, -1.0f, 0.75f},
        {"ForwardWheelFriction.driftSlope", 0.0f, -1.0f, -1.0f, -1.0f, 0.3f},
    };
}

} // namespace content
