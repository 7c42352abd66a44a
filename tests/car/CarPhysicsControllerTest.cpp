// Handling presets: capture on leaving Normal, restore on return, by-name access and the
// room call's checks.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "car/vehicle/CarPhysicsController.h"
#include "support/LogCapture.h"

using State = CarPhysicsController::CarPhysicsState;

namespace {

class PresetTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car = Spawn();
        // After its name, an entry holds the captured value and then one column per state other
        // than Normal, the last two being Noose and Drift. A -1 means that the state leaves the
        // value alone.
        presets = car.object->AddComponent<CarPhysicsController>();
        // motorMax: Noose and Drift; airDrag: Drift only; rearSidewaysGrip: never.
        presets->physicsValues = {
            {"motorMax", 0, -1, -1, 3.0f, 2.0f},
            {"airDrag", 0, -1, -1, -1, 1.0f},
            {"rearSidewaysGrip", 0, -1, -1, -1, -1},
        };
        // One step lets the components start before a test changes states.
        Steps(1);
    }
    Car car;
    CarPhysicsController* presets = nullptr;
};

TEST_F(PresetTest, SettingTheCurrentStateCapturesAndWritesNothing) {
    car.control->motorMax = 7.0f;
    presets->SetCarPhysicsState(State::Normal);
    EXPECT_FLOAT_EQ(car.control->motorMax, 7.0f);
    // Still 0, not 7: the state was already Normal, so nothing was captured.
    EXPECT_FLOAT_EQ(presets->physicsValues[0].orginalValue, 0.0f);
    presets->SetCarPhysicsState(State::Drift);
    // A value changed during Drift survives a second request for Drift; writing the preset again
    // would put it back to 2.
    car.control->motorMax = 9.0f;
    presets->SetCarPhysicsState(State::Drift);
    EXPECT_FLOAT_EQ(car.control->motorMax, 9.0f);
}

TEST_F(PresetTest, DriftAndBackRestoresTheValuesOfTheMomentDriftBegan) {
    car.control->motorMax = 1.5f;
    car.control->airDrag = 6.0f;
    presets->SetCarPhysicsState(State::Drift);
    EXPECT_FLOAT_EQ(car.control->motorMax, 2.0f);
    EXPECT_FLOAT_EQ(car.control->airDrag, 1.0f);
    car.control->motorMax = 11.0f;   // changed meanwhile
    car.control->airDrag = 12.0f;
    // The 11 and 12 set during Drift are dropped. What returns is the 1.5 and 6 captured on
    // leaving Normal.
    presets->SetCarPhysicsState(State::Normal);
    EXPECT_FLOAT_EQ(car.control->motorMax, 1.5f);
    EXPECT_FLOAT_EQ(car.control->airDrag, 6.0f);
}

TEST_F(PresetTest, NooseThenDriftRestoresWhatNooseCaptured) {
    car.control->motorMax = 1.5f;
    car.control->airDrag = 6.0f;
    presets->SetCarPhysicsState(State::Noose);
    EXPECT_FLOAT_EQ(car.control->motorMax, 3.0f);
    // Noose has -1 for airDrag, so it stays at 6, yet it must be captured now because Drift may
    // overwrite it later.
    EXPECT_FLOAT_EQ(car.control->airDrag, 6.0f);
    // Going from one preset to another must not capture again, or the 3 written by Noose would be
    // taken for the original and come back in Normal.
    presets->SetCarPhysicsState(State::Drift);
    EXPECT_FLOAT_EQ(car.control->motorMax, 2.0f);
    presets->SetCarPhysicsState(State::Normal);
    EXPECT_FLOAT_EQ(car.control->motorMax, 1.5f);
    EXPECT_FLOAT_EQ(car.control->airDrag, 6.0f);
}

TEST_F(PresetTest, AllMinusOneEntryNeverChanges) {
    car.control->rearSidewaysGrip = 0.7f;
    for (State s : {State::SlowMotion, State::SideWheel, State::Noose, State::Drift}) {
        presets->SetCarPhysicsState(s);
        car.control->rearSidewaysGrip = 0.7f + static_cast<float>(s);   // others may change it
        EXPECT_FLOAT_EQ(car.control->rearSidewaysGrip, 0.7f + static_cast<float>(s));
    }
    car.control->rearSidewaysGrip = 0.7f;
    presets->SetCarPhysicsState(State::Normal);
    EXPECT_FLOAT_EQ(car.control->rearSidewaysGrip, 0.7f);
}

TEST_F(PresetTest, UnknownNameIsLoggedWhileTheRestApply) {
    DebugLogCapture debug;
    // Placed first, so the entries behind it apply only if the loop goes on after the failed
    // lookup.
    presets->physicsValues.insert(presets->physicsValues.begin(), {"ForwardWheelFriction.grip", 0, 800, 800, 800, 800});
    presets->SetCarPhysicsState(State::Drift);
    // A lookup can fail on capture as well as on writing, so the number of messages is left open.
    EXPECT_GE(debug.CountExact("unable to find ForwardWheelFriction.grip"), 1u);
    EXPECT_FLOAT_EQ(car.control->motorMax, 2.0f);
    EXPECT_FLOAT_EQ(car.control->ForwardWheelFriction->grip, 800.0f);
}

TEST_F(PresetTest, EveryNameReachesItsControlValue) {
    // The member pointer lets one loop compare a name with the field it must reach.
    struct Case { const char* name; float CarControl::*field; };
    const Case cases[] = {{"motorPerformancePeak", &CarControl::motorPerformancePeak}, {"airDrag", &CarControl::airDrag},
                          {"motorMax", &CarControl::motorMax}, {"sidewaysDriftFriction", &CarControl::sidewaysDriftFriction},
                          {"rearSidewaysGrip", &CarControl::rearSidewaysGrip}};
    for (const Case& c : cases) {
        presets->setValue(c.name, 4.25f);
        EXPECT_FLOAT_EQ(car.control->*c.field, 4.25f) << c.name;
        // Reading by name after checking the field directly proves that getter and setter agree on
        // the same value.
        EXPECT_FLOAT_EQ(presets->getValue(c.name), 4.25f) << c.name;
    }
}

TEST_F(PresetTest, DriftSlopeNumberReachesAllFourTyres) {
    presets->physicsValues.push_back({"ForwardWheelFriction.driftSlope", 0, -1, -1, -1, 0.125f});
    presets->SetCarPhysicsState(State::Drift);
    // The preset changes the control's curve; the wheels are checked after a step, which gives the
    // new slope time to reach them.
    Steps(1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(car.wheel(i)->ForwardWheelFriction->driftSlope, 0.125f) << i;
    // Returning to Normal has to travel the same way, bringing the captured 0 back to the four
    // tyres.
    presets->SetCarPhysicsState(State::Normal);
    Steps(1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(car.wheel(i)->ForwardWheelFriction->driftSlope, 0.0f) << i;
}

TEST_F(CarFixture, PresetsWithoutAControlLogAndReadZero) {
    DebugLogCapture debug;
    auto* g = engine::GameObject::Create("NoCar");
    auto* presets = g->AddComponent<CarPhysicsController>();
    Steps(1);
    presets->setValue("motorMax", 3.0f);
    EXPECT_FLOAT_EQ(presets->getValue("motorMax"), 0.0f);
    // One message from the write and one from the read; the read then falls back to 0.
    EXPECT_EQ(debug.CountExact("carControl is null"), 2u);
}

TEST_F(PresetTest, StartFindsTheControlOfItsObject) {
    // Relies on the step in SetUp, during which the component starts.
    EXPECT_EQ(presets->carControl.get(), car.control);
}

TEST_F(PresetTest, OfflineChangeStateAppliesAtOnce) {
    // States travel as numbers here: 4 is Drift and 0 is Normal. No room is joined, so the change
    // is visible without a step in between.
    presets->ChangeState(4);
    EXPECT_EQ(presets->carPhysicsState(), State::Drift);
    presets->ChangeState(0);
    EXPECT_EQ(presets->carPhysicsState(), State::Normal);
}

TEST_F(PresetTest, RoomCallFromOthersOrOutOfRangeIsLoggedAndIgnored) {
    DebugLogCapture debug;
    struct Case { int state, sender, owner; State expected; };
    const Case cases[] = {
        {4, 2, 1, State::Normal},   // not the owner
        {9, 1, 1, State::Normal},   // no such state
        {-1, 1, 1, State::Normal},
        {3, 1, 1, State::Noose},    // the owner
    };
    // The cases share one controller, so the accepted call comes last; the three before it must
    // leave the state at Normal.
    for (const Case& c : cases) {
        presets->ChangeStateRPC(c.state, c.sender, c.owner);
        EXPECT_EQ(presets->carPhysicsState(), c.expected) << c.state << " from " << c.sender;
    }
    // One error per refused call, none for the owner's.
    EXPECT_EQ(debug.Errors(), 3);
    // The accepted call also wrote the Noose value, not just the state.
    EXPECT_FLOAT_EQ(car.control->motorMax, 3.0f);
}

} // namespace

namespace {

// A state set in the frame the car is made (before its first update) still captures the real values.
TEST_F(CarFixture, PresetSetBeforeTheFirstFrameRestoresTheRealValues) {
    Car car = Spawn();
    auto* presets = car.object->AddComponent<CarPhysicsController>();
    presets->physicsValues = {{"motorMax", 0, -1, -1, 3.0f, -1}};
    // No step has run since the component was added, so this call has to find the control and
    // capture its values without waiting for the start.
    presets->SetCarPhysicsState(State::Noose);
    Steps(1);
    presets->SetCarPhysicsState(State::Normal);
    // 1 is the control's own value from the moment it was spawned. Had the capture been missed,
    // the entry's initial 0 or the preset's 3 would remain.
    EXPECT_FLOAT_EQ(car.control->motorMax, 1.0f);
}

} // namespace
