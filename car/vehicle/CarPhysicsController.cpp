/*
 * Applies a set of handling values to the car and puts the saved ones back on return to Normal. A
 * request enters through ChangeState, which applies it offline or sends it to the room; the room's
 * call arrives in ChangeStateRPC, and both end in SetCarPhysicsState. Values are reached by text
 * name through ValueSlot, so presets are data and an unknown name only logs an error.
 */
#include "car/vehicle/CarPhysicsController.h"

#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarSound.h"
#include "core/Debug.h"

void CarPhysicsController::SetCarPhysicsState(CarPhysicsState state) {
    if (state != mCarPhysicsState) changePhysicsState(state);
}

void CarPhysicsController::ChangeState(int state) {
    // The bounds follow CarPhysicsState; a new state needs them raised here and in ChangeStateRPC,
    // plus a case in StateNumber.
    if (state < 0 || state > 4) {
        Debug::LogError("ChangeState: no such state " + std::to_string(state), this);
        return;
    }
    if (room.connected && room.connected()) {
        // Nothing is applied here while connected; the change arrives through ChangeStateRPC. A
        // car that is not ours is left alone.
        if (room.ownsView && room.ownsView(*this) && room.send) room.send(*this, state);
        return;
    }
    SetCarPhysicsState(static_cast<CarPhysicsState>(state));
}

void CarPhysicsController::ChangeStateRPC(int state, int sender, int owner) {
    if (sender != owner) {
        Debug::LogError("ChangeStateRPC from " + std::to_string(sender) + ", not the car's owner " + std::to_string(owner), this);
        return;
    }
    if (state < 0 || state > 4) {
        Debug::LogError("ChangeStateRPC: no such state " + std::to_string(state), this);
        return;
    }
    SetCarPhysicsState(static_cast<CarPhysicsState>(state));
}

float CarPhysicsController::StateNumber(const physicsValue& v, CarPhysicsState state) {
    switch (state) {
    case CarPhysicsState::SlowMotion: return v.slowMotionValue;
    case CarPhysicsState::SideWheel: return v.sideWheelValue;
    case CarPhysicsState::Noose: return v.nooseValue;
    case CarPhysicsState::Drift: return v.driftValue;
    case CarPhysicsState::Normal: break;
    }
    // -1 means the preset leaves this value alone, so no preset can set a value to exactly -1.
    return -1.0f;
}

void CarPhysicsController::changePhysicsState(CarPhysicsState state) {
    // Saved only on leaving Normal, so switching between presets does not record an override as
    // the original. With motorMax at 1 and its driftValue at 1.5, Drift saves 1 and writes 1.5,
    // and Normal writes 1 back.
    if (mCarPhysicsState == CarPhysicsState::Normal)
        for (physicsValue& v : physicsValues) v.orginalValue = getValue(v.valueName);
    mCarPhysicsState = state;
    for (const physicsValue& v : physicsValues) {
        if (state == CarPhysicsState::Normal) {
            setValue(v.valueName, v.orginalValue);
            continue;
        }
        const float number = StateNumber(v, state);
        if (number != -1.0f) setValue(v.valueName, number);
    }
}

namespace {
// The control value a preset name stands for; null for an unknown name.
float* ValueSlot(CarControl& c, const std::string& name) {
    if (name == "motorPerformancePeak") return &c.motorPerformancePeak;
    if (name == "airDrag") return &c.airDrag;
    if (name == "motorMax") return &c.motorMax;
    // This points into the curve record, so everything sharing that record sees a write.
    if (name == "ForwardWheelFriction.driftSlope") return c.ForwardWheelFriction ? &c.ForwardWheelFriction->driftSlope : nullptr;
    if (name == "sidewaysDriftFriction") return &c.sidewaysDriftFriction;
    if (name == "rearSidewaysGrip") return &c.rearSidewaysGrip;
    return nullptr;
}
} // namespace

void CarPhysicsController::setValue(const std::string& name, float value) {
    CarControl* c = carControl.get();
    if (!c) {
        Debug::LogError("carControl is null", this);
        return;
    }
    if (float* slot = ValueSlot(*c, name)) *slot = value;
    else Debug::LogError("unable to find " + name, this);
}

float CarPhysicsController::getValue(const std::string& name) {
    CarControl* c = carControl.get();
    if (!c) {
        Debug::LogError("carControl is null", this);
        return 0.0f;
    }
    if (const float* slot = ValueSlot(*c, name)) return *slot;
    Debug::LogError("unable to find " + name, this);
    return 0.0f;
}

// Also at creation, so a state set before the first frame captures the real values.
void CarPhysicsController::OnCreate() { OnStart(); }

// Runs at creation and again at start; each step is skipped once done, and listening is tried
// again if the first attempt failed.
void CarPhysicsController::OnStart() {
    if (!carControl) carControl = engine::Ref<CarControl>(GetComponent<CarControl>());
    if (!carSound) carSound = engine::Ref<CarSound>(GetComponent<CarSound>());
    if (!listening_ && room.listen) listening_ = room.listen(*this);
}

void CarPhysicsController::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(carSound);
    map.Remap(carControl);
}
