/*
 * Checks the path from a device to the car: a reader for the current control scheme fills the
 * relay's values, and the car write turns them into gear, motor, brake and steering. Some tests
 * set keys, axes or a fake wheel and run whole steps; others set the relay's values and call one
 * stage directly, so that no reader overwrites them. Pure rules, such as the gear table and the
 * smoothing, are checked without frames. Input, stored settings and static flags are shared state,
 * so cases that loop must reset them in between.
 */
#include <cmath>

#include "RelayFixture.h"
#include "car/input/RelayMath.h"
#include "car/wheel_device/WheelCtrl.h"
#include "car/wheel_device/WheelInput.h"
#include "FakeWheelKit.h"
#include "ui/UIJoystick.h"

using engine::KeyCode;
using engine::Vector3;

namespace {

class Relay : public RelayFixture {};

constexpr std::size_t kYAxis = 264, kZRot = 216;   // the pedals in the wheel state record

} // namespace

TEST_F(Relay, ForwardRampsInOneSecondAndReleasingDropsAtOnce) {
    Key(KeyCode::UpArrow, true);
    Steps(25);
    // Half a second gives half throttle. The tolerance is just over one ramp step of 0.02.
    EXPECT_NEAR(relay->forwardValue, 0.5f, 0.021f);
    Steps(25);
    EXPECT_NEAR(relay->forwardValue, 1.0f, 1e-5f);   // 50 steps of 0.02 s
    Steps(10);
    EXPECT_FLOAT_EQ(relay->forwardValue, 1.0f);   // held at the top
    EXPECT_FLOAT_EQ(car.control->motorInput, 1.0f);
    Key(KeyCode::UpArrow, false);
    Steps(2);
    EXPECT_EQ(relay->forwardValue, 0.0f);
    // The ramp time is cleared along with the value, so the next press starts from zero again and
    // not from where this one ended.
    EXPECT_EQ(relay->throttleTime, 0.0f);
}

TEST_F(Relay, GoingStraightToReverseContinuesTheRamp) {
    Key(KeyCode::UpArrow, true);
    Steps(20);   // the key shows from the second frame: 19 ramp steps
    // Taken from the relay so the check does not depend on how many steps the ramp has run. With
    // 0.38 here, one step later reverse must be at 0.40.
    const float ramp = relay->forwardValue;
    Key(KeyCode::UpArrow, false);
    Key(KeyCode::DownArrow, true);
    // Both keys change before the same step, so there is no frame with neither held, which would
    // have cleared the ramp.
    Steps(1);
    EXPECT_NEAR(relay->reverseValue, ramp + 0.02f, 1e-4f);
    EXPECT_EQ(relay->forwardValue, 0.0f);
    EXPECT_EQ(car.control->gearInput, -1);
    EXPECT_FLOAT_EQ(relay->someBackwardTilt, 1.0f);
}

// Motor and brake follow the resulting gear, not the incoming one. In the nitro row with gear -1
// coming in, the gear becomes 1, the motor is forced to 1, and the reverse value of 0.6 therefore
// acts as the brake.
TEST(RelayMath, CarWriteTable) {
    struct Case {
        float forward, reverse, brake, nos;
        int gearIn;
        int gear;
        float motor, brakeOut;
    } cases[] = {
        {0.0f, 0.6f, 0.0f, 0.0f, 1, -1, 0.6f, 0.0f},    // reverse with forward released: gear -1 at once
        {0.4f, 0.6f, 0.0f, 0.0f, -1, -1, 0.6f, 0.4f},   // in reverse the forward value brakes
        {0.4f, 0.6f, 0.7f, 0.0f, -1, -1, 0.6f, 0.7f},   // unless the service brake is on
        {0.5f, 0.0f, 0.0f, 0.0f, -1, 1, 0.5f, 0.0f},    // forward from reverse: gear 1
        {0.5f, 0.3f, 0.0f, 0.0f, 1, 1, 0.5f, 0.3f},     // forward gear: reverse brakes
        {0.0f, 0.6f, 0.0f, 1.0f, -1, 1, 1.0f, 0.6f},    // nitro forces gear 1 and motor 1
        {0.2f, 0.0f, 0.0f, 1.0f, 1, 1, 1.0f, 0.0f},
        {0.0f, 0.0f, 0.5f, 0.0f, 0, 0, 0.0f, 0.0f},     // gear 0: no motor, no brake
    };
    for (const auto& c : cases) {
        const CarWriteValues out = ComputeCarWrite(c.forward, c.reverse, c.brake, c.nos, c.gearIn);
        EXPECT_EQ(out.gear, c.gear) << c.forward << " " << c.reverse << " " << c.gearIn;
        EXPECT_FLOAT_EQ(out.motor, c.motor) << c.forward << " " << c.reverse << " " << c.gearIn;
        EXPECT_FLOAT_EQ(out.brake, c.brakeOut) << c.forward << " " << c.reverse << " " << c.gearIn;
    }
}

TEST_F(Relay, CarWriteLeavesTheBrakeToAnAutoBrakingCarAndZeroesAllInAirWithStability) {
    // The values are written by hand and updateCarControl is called directly; a full step would
    // let the keyboard reader replace them first.
    relay->forwardValue = 0.0f;
    relay->reverseValue = 0.8f;
    relay->steerValue = 0.3f;
    relay->handbrakeValue = 1.0f;
    car.control->gearInput = -1;
    car.control->autoBrake = true;
    car.control->brakeInput = 0.25f;
    relay->updateCarControl();
    // With forward at 0, an ordinary car in reverse would get brake 0. The 0.25 surviving shows
    // that the write skips the brake of a car that brakes by itself.
    EXPECT_EQ(car.control->brakeInput, 0.25f);
    EXPECT_FLOAT_EQ(car.control->motorInput, 0.8f);
    EXPECT_FLOAT_EQ(car.control->steerInput, 0.3f);
    EXPECT_FLOAT_EQ(car.control->handbrakeInput, 1.0f);

    // With stability on and the car off the ground, all four inputs are zeroed, including the
    // brake that was left alone above.
    car.control->enableStability = true;
    car.control->isOnGround = false;
    relay->updateCarControl();
    EXPECT_EQ(car.control->steerInput, 0.0f);
    EXPECT_EQ(car.control->motorInput, 0.0f);
    EXPECT_EQ(car.control->brakeInput, 0.0f);
    EXPECT_EQ(car.control->handbrakeInput, 0.0f);
}

TEST_F(Relay, SmoothingMatchesTheSpringAndNeverPassesTheTarget) {
    // One step from 0 toward 1 with tau 0.1 and dt 0.02: x = 0.4.
    const float x = 0.4f;
    // This fraction approximates exp(-x), here about 0.670. With no starting speed the result is 1
    // - 1.4 * 0.670, about 0.06, so the first step of the spring is a small one.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    EXPECT_NEAR(RelaySmooth(0.0f, 1.0f, 0.1f, 0.02f), 1.0f + (-1.0f - 20.0f * 0.02f) * e, 1e-6f);
    // A zero tau is floored: nearly there in one step, never past.
    for (float dt : {0.02f, 0.5f, 5.0f}) {
        const float up = RelaySmooth(0.9f, 1.0f, 0.0f, dt);
        EXPECT_NEAR(up, 1.0f, 1e-5f);
        EXPECT_LE(up, 1.0f);
        const float down = RelaySmooth(-0.9f, -1.0f, 0.0f, dt);
        EXPECT_GE(down, -1.0f);
    }
}

// Each case picks a scheme, feeds a device, runs 30 steps and checks the relay. Half a second and
// more is needed because the steering from buttons and keys is smoothed and takes time to build
// up.
TEST_F(Relay, ReadersByScheme) {
    struct Case {
        const char* name;
        ControlType scheme;
        std::function<void(Relay&)> feed;
        std::function<void(Relay&)> check;
    };
    auto stick = [this](float x, float y) { controls->screenStick->position = engine::Vector2(x, y); };
    const Case cases[] = {
        {"accelerometer tilt", ControlType::Accelerometer,
         [](Relay&) { engine::Input::SetAcceleration({0.3f, 0.0f, 0.0f}); },
         [](Relay& t) { EXPECT_FLOAT_EQ(t.relay->steerValue, 0.6f); }},
        {"accelerometer flat falls back to keys", ControlType::Accelerometer,
         [](Relay&) { Key(KeyCode::RightArrow, true); },
         [](Relay& t) { EXPECT_GT(t.relay->steerValue, 0.0f); }},
        {"joypad left button", ControlType::Joypad,
         [](Relay& t) { t.relay->doTurnLeft(true); },
         [](Relay& t) {
             EXPECT_LT(t.relay->steerValue, -0.5f);
             EXPECT_GE(t.relay->steerValue, -1.0f);
         }},
        {"old joystick off centre", ControlType::OldJoystick,
         [&](Relay&) {
             stick(0.4f, -0.5f);
             Key(KeyCode::UpArrow, true);
         },
         [](Relay& t) {
             EXPECT_FLOAT_EQ(t.relay->steerValue, 0.4f);
             EXPECT_FLOAT_EQ(t.relay->someBackwardTilt, 0.5f);
             EXPECT_EQ(t.relay->someForwardTilt, 0.0f);
             EXPECT_EQ(t.relay->forwardValue, 0.0f);   // no keyboard throttle
         }},
        {"bound A steers left", ControlType::Keyboard,
         [](Relay&) {
             XInput::instance()->SaveKey("Left", KeyCode::A);
             Key(KeyCode::A, true);
         },
         [](Relay& t) { EXPECT_LT(t.relay->steerValue, 0.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes all input state, the pad's button bindings with it, so these have to be bound
        // again right after.
        engine::Input::ResetForTests();
        content::BindPadButtons();
        relay->ResetInputVariables();
        stick(0.0f, 0.0f);
        // The scheme is set before the feed, and no step runs in between, so the first frame
        // already reads the right device.
        controls->currentControl = c.scheme;
        c.feed(*this);
        Steps(30);
        c.check(*this);
    }
}

TEST_F(Relay, PadGivesHandbrakeReverseAndForward) {
    auto* pad = session->gameObject()->GetComponent<RelayMoga>();
    ASSERT_TRUE(pad);
    // A pad is noticed by its name in this list, at the relay's next periodic check and not at
    // once.
    engine::Input::SetJoystickNames({"Pad"});
    Key(engine::KeyCode::LeftShift, true);
    engine::Input::SetAxis("Joy1 Axis 5", 1.0f);    // left trigger
    engine::Input::SetAxis("Joy1 Axis 6", 1.0f);    // right trigger
    engine::Input::SetAxis("Joy1 Axis 7", 1.0f);    // the direction pad's right
    engine::Input::SetAxis("Joy1 Axis 1", -0.25f);  // the left stick
    Steps(55);   // the next check, within a second
    ASSERT_TRUE(pad->connected && pad->mogaFound);
    EXPECT_EQ(controls->currentControl, ControlType::Moga);
    EXPECT_EQ(relay->handbrakeValue, 1.0f);
    EXPECT_EQ(relay->reverseValue, 1.0f);
    EXPECT_EQ(relay->forwardValue, 1.0f);
    EXPECT_EQ(relay->steerValue, -0.25f);
    EXPECT_EQ(relay->dPadValueX, 1.0f);
    EXPECT_TRUE(car.control->honkHorn);
    pad->mogaFound = false;   // a lost pad reads nothing: the values stay
    Key(engine::KeyCode::LeftShift, false);
    // One step runs after the pad is lost. Its axes are still set, but nothing reads them.
    Steps(1);
    EXPECT_EQ(relay->handbrakeValue, 1.0f);
    // The list is global; left filled, it would show a pad to later tests.
    engine::Input::SetJoystickNames({});
}

TEST_F(Relay, TheNitroKeyOpensTheTankWhileHeldAndLetsGoOnRelease) {
    controls->currentControl = ControlType::Keyboard;
    // The tank needs a charge, or the key would have nothing to open.
    relay->AddNos(1);
    Key(KeyCode::LeftShift, true);
    Steps(2);
    EXPECT_EQ(Recorded<NosOnAction>(), 1);
    EXPECT_TRUE(relay->someBoostBool);
    Steps(5);
    EXPECT_EQ(Recorded<NosOnAction>(), 1) << "a held key opens the tank once";
    // Boost ends on the release itself, not when the tank is empty.
    Key(KeyCode::LeftShift, false);
    Steps(2);
    EXPECT_FALSE(relay->someBoostBool);
}

TEST_F(Relay, WheelButtonsRunTheirOperationOnThePressEdgeOnly) {
    // The fake must be in place before the WheelCtrl is made, since a controller looks for its
    // device when it is created.
    FakeWheelKit kit;
    auto& device = kit.Device();
    // 32767 is the released end of a pedal's axis. Without these two lines the record's default
    // would read as a pedal partly pressed.
    device.SetInt(kZRot, 32767);   // both pedals released
    device.SetInt(kYAxis, 32767);
    auto* wheel = session->gameObject()->AddComponent<WheelCtrl>();
    controls->wheelCtrl = wheel;
    controls->currentControl = ControlType::Thrustmaster;
    relay->AddNos(1);
    device.SetButton(8, true);   // radio
    device.SetButton(9, true);   // flash
    // Both buttons stay down for ten steps, yet there is one record: the operation runs on the
    // change from up to down.
    Steps(10);
    EXPECT_EQ(Recorded<NosOnAction>(), 1);
    EXPECT_TRUE(relay->someBoostBool);
    EXPECT_FALSE(log.Contains("SmokeOn"));
    device.SetButton(8, false);
    // The release must be seen in a frame of its own, or the next press would not be a new edge.
    Steps(2);
    device.SetButton(8, true);
    Steps(2);
    EXPECT_EQ(Recorded<NosOnAction>(), 2);

    device.SetButton(3, true);   // water: the flag toggles once per press
    Steps(5);
    EXPECT_TRUE(car.control->flagOut);
    // The axis runs downwards from 32767, so (32767 + 13107) / 65535 is about 0.7 of the travel.
    device.SetInt(kZRot, -13107);   // the accelerating pedal at 0.7
    device.SetButton(0, true);      // the left paddle
    Steps(1);
    EXPECT_FLOAT_EQ(relay->forwardValue, 0.7f);
    EXPECT_EQ(relay->reverseValue, 0.0f);   // the paddle reverses only off the accelerator
    // The controller goes before the fake it talks to, which dies at the end of the scope.
    engine::DestroyImmediate(wheel);
}

TEST_F(Relay, RumblePlaysARandomForceOnTheCurrentDeviceWhileOn) {
    FakeWheelKit kit;
    auto* wheel = session->gameObject()->AddComponent<WheelCtrl>();
    controls->wheelCtrl = wheel;
    controls->currentControl = ControlType::Thrustmaster;
    // Starts the effect with one play at once, before any step has run.
    relay->FFB_StartRumble();
    EXPECT_TRUE(relay->playConstantForce);
    ASSERT_EQ(kit.fake.CountOf("PlayConstantForce"), 1);
    // Scaled by the default inversion and gain: -1.8 times a force of -100 to 100.
    EXPECT_GE(kit.fake.LastArg("PlayConstantForce"), -180);
    EXPECT_LE(kit.fake.LastArg("PlayConstantForce"), 180);
    // Cleared so that the counts and ranges below cover just the plays made by the steps.
    kit.fake.ClearCalls();
    Steps(20);
    EXPECT_GE(kit.fake.CountOf("PlayConstantForce"), 19);
    for (const auto& call : kit.fake.calls) {
        if (call.name != "PlayConstantForce") continue;
        EXPECT_EQ(call.index, 0);
        // The plays made during steps are not scaled by the gain, unlike the first one: they are
        // whole numbers from -100, with 100 itself left out.
        EXPECT_GE(call.args[0], -100);
        EXPECT_LE(call.args[0], 99);
    }
    relay->FFB_StopRumble();
    EXPECT_FALSE(relay->playConstantForce);
    EXPECT_EQ(kit.fake.CountOf("StopConstantForce"), 1);
    engine::DestroyImmediate(wheel);
}

TEST_F(Relay, AnUnknownSchemeIsLoggedAndTheCarKeepsItsValues) {
    relay->steerValue = 0.4f;
    relay->forwardValue = 0.6f;
    // A number outside the enumeration, so no reader is chosen for it.
    controls->currentControl = static_cast<ControlType>(42);
    Key(KeyCode::LeftArrow, true);
    Steps(3);
    EXPECT_TRUE(log.Contains("Unidentified control type"));
    // The left key is down but has no reader, so the steering stays at 0.4. The car write still
    // runs and hands the old values on.
    EXPECT_FLOAT_EQ(car.control->steerInput, 0.4f);
    EXPECT_FLOAT_EQ(car.control->motorInput, 0.6f);
}

TEST_F(Relay, NothingIsReadOrWrittenInAFullReplayAsAWatcherOrWithControlsOff) {
    struct Case {
        const char* name;
        std::function<void(Relay&)> gate;
    } cases[] = {
        {"full replay", [](Relay&) { GameManager::IsFullReplay = true; }},
        {"watcher", [](Relay&) { GameManager::isWatcher = true; }},
        {"controls off", [](Relay& t) { t.relay->enableControls(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lifts the gate of the case before; the next line does so for the controls that were
        // switched off.
        ResetStatics();
        relay->enableControls(true);
        relay->ResetInputVariables();
        // Zeroed by hand, because behind a closed gate the relay would not write the car and an
        // old value would look like a new one.
        car.control->motorInput = car.control->steerInput = 0.0f;
        c.gate(*this);
        Key(KeyCode::UpArrow, true);
        Key(KeyCode::LeftArrow, true);
        Steps(10);
        EXPECT_EQ(relay->forwardValue, 0.0f);
        EXPECT_EQ(car.control->motorInput, 0.0f);
        EXPECT_EQ(car.control->steerInput, 0.0f);
        Key(KeyCode::UpArrow, false);
        Key(KeyCode::LeftArrow, false);
        // Lets a frame see the keys go up, so the next case begins with a fresh press.
        Steps(1);
    }
}

TEST_F(Relay, SwitchingControlsOnReleasesTheThrottleFirst) {
    relay->enableControls(false);
    // The button call sets the throttle even while controls are off, which is why switching on has
    // to release it.
    relay->doAccelerate(true);
    EXPECT_EQ(relay->forwardValue, 1.0f);
    relay->enableControls(true);
    EXPECT_EQ(relay->forwardValue, 0.0f);
    EXPECT_FALSE(relay->someForwardBool);
    relay->doAccelerate(true);
    // The release belongs to the change from off to on. Repeating the call while on must not cut
    // the throttle under the player's finger.
    relay->enableControls(true);   // on to on keeps it
    EXPECT_EQ(relay->forwardValue, 1.0f);
}

TEST_F(Relay, CallStartWithoutACarControlLogsAndKeepsTheEarlierCar) {
    // callStart takes the car control from the session. Without one it drops its own reference but
    // keeps the earlier car object.
    session->carControl = nullptr;
    relay->callStart();
    EXPECT_TRUE(log.Contains("currentCarControl is null"));
    EXPECT_EQ(relay->CarObject(), car.object);
    EXPECT_EQ(relay->currentCarControl.get(), nullptr);
    Steps(3);   // frames without a car control run
}

TEST_F(Relay, WithoutALiveControlSetFramesAndCallStartRunWithoutReading) {
    // Destroyed at once, so the static instance reads null before callStart and the frames run.
    engine::DestroyImmediate(controls->gameObject());
    ASSERT_EQ(CarControls::instance.get(), nullptr);
    relay->callStart();
    Key(KeyCode::UpArrow, true);
    relay->NosOn();
    Steps(10);
    EXPECT_EQ(relay->forwardValue, 0.0f);   // no reader without the set
    // Forward is 0, but the car write forces the motor to 1 while nitro is on, with or without a
    // control set.
    EXPECT_EQ(car.control->motorInput, 1.0f);   // nitro still drives
    EXPECT_LT(relay->readyTimeNos, 5.0f);
}

// The stick value is rounded with halves going to the even number: -0.5 becomes 0 and -1.5 becomes
// -2. The first leaves the forward tilt in charge of the pitch, the second takes the backward
// branch.
TEST_F(Relay, AirControlPitchAndYaw) {
    struct Case {
        const char* name;
        float stickY, dPadX;
        float pitchSign, yawSign;
    } cases[] = {
        {"stick -0.5 rounds to 0: forward tilt pitches", -0.5f, 0.0f, 1.0f, 0.0f},
        {"stick -1.5 rounds to -2: backward branch of strength 0", -1.5f, 0.0f, 0.0f, 0.0f},
        {"yaw from the direction pad while steering is 0", -1.5f, 1.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        car.body->SetPosition(Vector3(0, 30, 0));
        car.body->SetRotation(engine::Quaternion::identity());
        car.body->SetAngularVelocity(Vector3::zero());
        car.body->SetVelocity(Vector3::zero());
        relay->ResetInputVariables();
        relay->uiForwardTilt = relay->steerValueY = relay->dPadValueX = 0.0f;
        // Two steps let the wheel flags notice that the car is in the air; a flag still set from
        // the ground would block the air control.
        Steps(2);
        ASSERT_FALSE(car.control->wheelFlOnGround);
        // Those steps may have turned the car a little, so the spin is cleared again before the
        // push that is measured.
        car.body->SetAngularVelocity(Vector3::zero());
        relay->uiForwardTilt = 1.0f;
        relay->steerValueY = c.stickY;
        relay->dPadValueX = c.dPadX;
        relay->AirControl(0.02f);
        // The push shows in the angular velocity after a physics step, so one is run before
        // reading it.
        Steps(1);
        const Vector3 w = car.body->angularVelocity();
        if (c.pitchSign == 0.0f) EXPECT_NEAR(w.x, 0.0f, 1e-3f);
        else EXPECT_GT(w.x * c.pitchSign, 0.01f);
        if (c.yawSign == 0.0f) EXPECT_NEAR(w.y, 0.0f, 1e-3f);
        else EXPECT_GT(w.y * c.yawSign, 0.01f);
    }
}

TEST_F(Relay, NoAirControlOnTheGround) {
    // Gives the car time to land, as the check needs a wheel on the ground.
    Steps(30);
    ASSERT_TRUE(car.control->wheelFlOnGround || car.control->wheelRlOnGround);
    relay->uiForwardTilt = 1.0f;
    relay->dPadValueX = 1.0f;
    Steps(5);
    EXPECT_NEAR(car.body->angularVelocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(car.body->angularVelocity().x, 0.0f, 0.05f);
}

// The limit itself does not turn the car: 0.25 and -0.25 give exactly no rotation. At 0.3 the turn
// is 0.3 * 100 * 0.02 = 0.6 degrees.
TEST_F(Relay, GyroscopeTurnsOnlyBeyondAQuarterRadianPerSecond) {
    engine::Input::SetGyroEnabled(true);
    car.body->SetPosition(Vector3(0, 30, 0));
    Steps(2);
    for (float rate : {0.25f, -0.25f, 0.3f}) {
        engine::GyroReadings readings;
        readings.rotationRateUnbiased = {rate, 0.0f, 0.0f};
        engine::Input::SetGyroReadings(readings);
        // No steps run in this loop, so the input frame is started by hand before the readings are
        // used.
        engine::Input::BeginFrame();
        const engine::Quaternion before = car.object->transform()->rotation();
        relay->AirControl(0.02f);
        const float turned = engine::Quaternion::Angle(before, car.object->transform()->rotation());
        if (std::fabs(rate) > 0.25f) EXPECT_NEAR(turned, rate * 100.0f * 0.02f, 1e-2f) << rate;
        else EXPECT_EQ(turned, 0.0f) << rate;
    }
}

TEST_F(Relay, HeldMotionAreasSteerAndDriveTheThrottle) {
    controls->currentControl = ControlType::MotionsStick;
    // The entries are written straight into the shared table, with no stick involved. z = 1 marks
    // an area as held, x carries the sideways force and y the vertical one.
    motionsStick::inputForces["Right"] = Vector3(0.5f, 0.0f, 1.0f);
    motionsStick::inputForces["Accelerate"] = Vector3(0.0f, 0.5f, 1.0f);
    Steps(10);
    EXPECT_TRUE(relay->someRightBool);
    EXPECT_GT(relay->steerValue, 0.9f);
    EXPECT_EQ(relay->forwardValue, 1.0f);
    EXPECT_TRUE(log.Contains("Motions Stick Right force: 0.5"));
    // Clearing z is enough to release an area, although its x and y keep their old values.
    motionsStick::inputForces["Right"].z = 0.0f;
    motionsStick::inputForces["Accelerate"].z = 0.0f;
    motionsStick::inputForces["Handbrake"] = Vector3(0.0f, 0.5f, 1.0f);
    // Steering is smoothed and needs the time to come back to zero; the throttle drops at once.
    Steps(30);
    EXPECT_FALSE(relay->someRightBool);
    EXPECT_NEAR(relay->steerValue, 0.0f, 1e-3f);
    EXPECT_EQ(relay->forwardValue, 0.0f);
    EXPECT_EQ(relay->handbrakeValue, 1.0f);
}

TEST_F(Relay, KeyActionsToggleOnReleaseAndTheHornWhileHeld) {
    Key(KeyCode::F, true);
    Key(KeyCode::H, true);
    Key(KeyCode::Space, true);
    Steps(3);
    // The flag waits for the key to come up, while the horn and the handbrake follow the key as
    // long as it is held.
    EXPECT_FALSE(car.control->flagOut);
    EXPECT_TRUE(car.control->honkHorn);
    EXPECT_EQ(car.control->handbrakeInput, 1.0f);
    Key(KeyCode::F, false);
    Key(KeyCode::H, false);
    Key(KeyCode::Space, false);
    Steps(3);
    EXPECT_TRUE(car.control->flagOut);
    EXPECT_FALSE(car.control->honkHorn);
    EXPECT_EQ(car.control->handbrakeInput, 0.0f);
    // The same handbrake is reached through a pad button, with the scheme unchanged.
    engine::Input::SetKey(KeyCode::JoystickButton9, true);   // the pad's left shoulder
    Steps(2);
    EXPECT_EQ(car.control->handbrakeInput, 1.0f);
}

TEST_F(Relay, TheDirectorToggleOpensAndClosesThePhotoModeAndItsHoldKeepsTheValues) {
    relay->NosOn();
    // Opening the photo mode also ends the nitro started above.
    relay->ToggleDirectorMode();
    ASSERT_NE(Director::instance.get(), nullptr);
    EXPECT_TRUE(Director::IsVisible);
    EXPECT_FALSE(relay->someBoostBool);
    // With play stopped the relay reads nothing, so the held left key must not move the steering
    // from 0.3.
    Director::instance->_shouldPlay = false;
    relay->steerValue = 0.3f;
    Key(KeyCode::LeftArrow, true);
    Steps(5);
    EXPECT_FLOAT_EQ(relay->steerValue, 0.3f);
    relay->ToggleDirectorMode();
    EXPECT_EQ(Director::instance.get(), nullptr);
    EXPECT_FALSE(Director::IsVisible);
    // The key is still down from before, and steers again as soon as the director is gone.
    Steps(5);
    EXPECT_LT(relay->steerValue, 0.3f);
}

TEST_F(Relay, TheSettingsLoadSwitchesAutoAccelerateAndAConnectedWheel) {
    // The setting is stored as text, and the relay takes it over when the control settings are
    // loaded again.
    PlayerPrefsWrapper::SetString("AutoAccelerate", "true");
    controls->UpdateControlSettings();
    EXPECT_TRUE(relay->autoAccelerate);
    Steps(2);
    // Automatic throttle is full within two steps, with no one-second ramp as from the key.
    EXPECT_EQ(relay->forwardValue, 1.0f);
    Key(KeyCode::LeftControl, true);   // braking stops it
    Steps(2);
    EXPECT_EQ(relay->forwardValue, 0.0f);

    // The control set's wheel controller was made without a wheel; one made with the fake
    // attached finds its device.
    FakeWheelKit kit;
    // Removed so that the settings load makes a new controller, which can then find the fake's
    // device.
    if (controls->wheelCtrl) engine::DestroyImmediate(controls->wheelCtrl->gameObject());
    controls->UpdateControlSettings();
    EXPECT_EQ(controls->currentControl, ControlType::Thrustmaster);
    ASSERT_TRUE(controls->wheelCtrl);
    EXPECT_EQ(controls->wheelCtrl->gameObject()->name(), "Steering Wheel");
    kit.fake.devices.clear();   // unplugged
    // Loading again without a device falls back to the keyboard, so the player is not left with a
    // scheme that reads nothing.
    controls->UpdateControlSettings();
    EXPECT_EQ(controls->currentControl, ControlType::Keyboard);
    engine::DestroyImmediate(controls->wheelCtrl->gameObject());
}

TEST_F(Relay, StabilityTakesItsStoredStrength) {
    PlayerPrefsWrapper::SetFloat("StableSensitivity", 0.3f);
    relay->EnableStability(true);
    EXPECT_TRUE(car.control->enableStability);
    EXPECT_FLOAT_EQ(car.control->stableValue, 0.3f);
    // With no stored strength the value falls back to 1, and it is written even when stability is
    // being switched off.
    PlayerPrefsWrapper::DeleteKey("StableSensitivity");
    relay->EnableStability(false);
    EXPECT_FALSE(car.control->enableStability);
    EXPECT_FLOAT_EQ(car.control->stableValue, 1.0f);
}
