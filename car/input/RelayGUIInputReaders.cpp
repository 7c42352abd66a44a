// The relay's readers of every control scheme and its keyboard steps.
#include <algorithm>
#include <cmath>
#include <string>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMath.h"
#include "car/input/RelayMoga.h"
#include "car/input/XInput.h"
#include "car/input/motionsStick.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/SpecialActionGroup.h"
#include "car/wheel_device/WheelInput.h"
#include "core/Debug.h"
#include "engine/Input.h"
#include "engine/ui/UICamera.h"
#include "engine/Random.h"
#include "ui/UIJoystick.h"
#include "ui/UISteering.h"

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Both helpers answer false for an action without a key and while a text field has focus, so
// typing a chat line neither steers nor fires anything through them.
bool Held(const char* action) { return XInput::instance()->IsKeyPressed(action); }
bool Released(const char* action) { return XInput::instance()->IsKeyReleased(action); }

// The force vector serves only for the log line; the areas act as on/off switches, so the strength
// of the push never reaches the driver values. A null logLine keeps a polled area silent.
bool Area(const char* name, const char* logLine) {
    engine::Vector3 force;
    if (!motionsStick::getForceActive(name, force)) return false;
    if (logLine) Debug::Log(logLine + std::to_string(force.x));
    return true;
}

} // namespace

void RelayGUIInput::ReadScheme(CarControls& controls, float dt) {
    switch (controls.currentControl) {
    case ControlType::Keyboard: KeyboardScheme(controls, dt); break;
    case ControlType::Joystick:
        ButtonSteering(controls.joystickSensitivity, controls, dt);
        KeyboardScheme(controls, dt);
        break;
    case ControlType::Accelerometer: AccelerometerSteering(controls, dt); break;
    case ControlType::Joypad:
        ButtonSteering(controls.joypadSensitivity, controls, dt);
        KeyboardScheme(controls, dt);
        break;
    case ControlType::Steering: ScreenWheelSteering(controls, dt); break;
    case ControlType::MotionsStick: MotionAreas(controls, dt); break;
    case ControlType::Moga: PadReader(); break;
    case ControlType::Thrustmaster: WheelReader(controls); break;
    case ControlType::OldJoystick: OldJoystickReader(controls, dt); break;
    default:
        // An unknown scheme reads nothing, so the driver values stay as they were.
        Debug::Log("RelayGUIInput -> Unidentified control type " + std::to_string(static_cast<int>(controls.currentControl)));
        break;
    }
}

// Keyboard steering, then the throttle and the rest from keys.
void RelayGUIInput::KeyboardScheme(CarControls& controls, float dt) {
    KeyboardSteering(controls, dt);
    KeyboardThrottle(dt);
    KeyboardHandbrake();
    KeyboardBrake();
    AutoAccelerateCheck();
    KeyActions();
}

// On-screen left and right buttons; keyboard steering while neither is held. The keyboard
// steering of the scheme step that follows then does nothing while one is held.
void RelayGUIInput::ButtonSteering(float sensitivity, CarControls&, float dt) {
    if (!someLeftBool && !someRightBool) return;
    // Left wins when both flags are set.
    const float target = someLeftBool ? -1.0f : 1.0f;
    // The smoothing time shrinks as sensitivity grows: 0 gives 0.05 s, 0.5 gives 1 - 0.975 = 0.025
    // s, and 1 gives 0. Clamp01 keeps a setting above 1 from making it negative.
    steerValue = RelaySmooth(steerValue, target, 1.0f - (0.95f + 0.05f * Clamp01(sensitivity)), dt);
}

void RelayGUIInput::AccelerometerSteering(CarControls& controls, float dt) {
    const engine::InputVector3 a = engine::Input::acceleration();
    // A reading of exactly 0 is taken as no tilt input, and the whole keyboard scheme runs
    // instead.
    if (a.x == 0.0f) {
        KeyboardScheme(controls, dt);
        return;
    }
    // Tilt sets the steering directly, without smoothing. With sensitivity 0.5 a tilt of 0.3
    // steers 0.3; with sensitivity 1 a tilt of 0.5 already reaches full lock. While a left or
    // right button is held the steering is 0.
    steerValue = (someLeftBool || someRightBool) ? 0.0f : std::clamp(2.0f * controls.accelerometerSensitivity * a.x, -1.0f, 1.0f);
    KeyboardThrottle(dt);
    KeyboardHandbrake();
    KeyboardBrake();
    AutoAccelerateCheck();
    KeyActions();
}

void RelayGUIInput::ScreenWheelSteering(CarControls& controls, float dt) {
    if (!controls.screenSteering) return;
    const float x = controls.screenSteering->position.x;
    // A centred wheel hands over to the keyboard scheme, whose steering also springs the value
    // back to 0 when no key is held.
    if (x == 0.0f) {
        KeyboardScheme(controls, dt);
        return;
    }
    steerValue = RelaySmooth(steerValue, x, 1.0f - (0.95f + 0.05f * Clamp01(controls.steeringSensitivity)), dt);
    KeyboardThrottle(dt);
    KeyboardHandbrake();
    KeyboardBrake();
    AutoAccelerateCheck();
    KeyActions();
}

void RelayGUIInput::OldJoystickReader(CarControls& controls, float dt) {
    if (!controls.screenStick) return;
    const engine::Vector2 p = controls.screenStick->position;
    // Only a stick centred on both axes lets the keys steer and accelerate; otherwise they would
    // overwrite the stick's values in the same frame.
    if (p.x == 0.0f && p.y == 0.0f) {
        KeyboardSteering(controls, dt);
        KeyboardThrottle(dt);
    } else {
        steerValue = p.x;
        // The vertical axis is split into two non-negative tilts: 0.6 gives forward 0.6 and
        // backward 0, while -0.4 gives forward 0 and backward 0.4.
        someForwardTilt = std::max(p.y, 0.0f);
        someBackwardTilt = std::max(-p.y, 0.0f);
    }
    KeyboardHandbrake();
    KeyboardBrake();
    AutoAccelerateCheck();
    KeyActions();
}

// The flag has to go along with the value, because KeyboardHandbrake leaves handbrakeValue alone
// while the flag is set. Auto-acceleration returns to the player's setting here, and
// AutoAccelerateCheck may suspend it again later in the frame.
void RelayGUIInput::ReleaseHandbrake() {
    someHandbrakeBool = false;
    handbrakeValue = 0.0f;
    m_autoAccelerate = autoAccelerate;
}

void RelayGUIInput::MotionAreas(CarControls& controls, float dt) {
    if (Area("Right", "Motions Stick Right force: ")) {
        // The opposite side is let go before the new one is set, since ButtonSteering picks left
        // whenever both flags are on.
        doTurnLeft(false);
        doTurnRight(true);
    } else if (Area("Left", "Motions Stick Left force: ")) {
        doTurnRight(false);
        doTurnLeft(true);
    } else {
        const bool up = Area("Up", "Motions Stick Up force: ");
        const bool down = !up && Area("Down", "Motions Stick Down force: ");
        // The turn flags are cleared only when no direction area is active. Under Up or Down they
        // keep their state, so a turn already under way goes on.
        if (!up && !down) {
            someLeftBool = false;
            someRightBool = false;
        }
        KeyboardSteering(controls, dt);
    }
    // A held area steers like the on-screen buttons.
    ButtonSteering(controls.joystickSensitivity, controls, dt);

    // Read once up front because it matters twice: as the last choice among the pedal areas, and
    // below to keep the handbrake key from being read. Accelerate, Reverse and Boost come before
    // it in that order, and each releases the handbrake.
    const bool handbrakeArea = Area("Handbrake", nullptr);
    if (Area("Accelerate", nullptr)) {
        doReverse(false);
        doBoost(false);
        ReleaseHandbrake();
        doAccelerate(true);
    } else if (Area("Reverse", nullptr)) {
        doAccelerate(false);
        doBoost(false);
        ReleaseHandbrake();
        doReverse(true);
    } else if (Area("Boost", nullptr)) {
        doAccelerate(false);
        doReverse(false);
        ReleaseHandbrake();
        doBoost(true);
        // Boost is no throttle of its own, so the keys may still accelerate or reverse during it.
        KeyboardThrottle(dt);
    } else {
        doAccelerate(false);
        doReverse(false);
        doBoost(false);
        if (handbrakeArea) {
            m_autoAccelerate = false;
            someHandbrakeBool = true;
            handbrakeValue = 1.0f;
        } else {
            ReleaseHandbrake();
        }
        KeyboardThrottle(dt);
    }
    if (!handbrakeArea) KeyboardHandbrake();
    KeyboardBrake();
    AutoAccelerateCheck();
    KeyActions();
}

// Copies what RelayMoga stored from the pad; without a connected pad the driver values stay
// unchanged. Shoulders and triggers become plain 0 or 1, and the sticks pass through unsmoothed.
void RelayGUIInput::PadReader() {
    const RelayMoga* pad = RelayMoga::instance();
    if (!pad || !pad->connected || !pad->mogaFound) return;
    handbrakeValue = pad->pressedL1 ? 1.0f : 0.0f;
    reverseValue = pad->pressedL2 ? 1.0f : 0.0f;
    forwardValue = pad->pressedR2 ? 1.0f : 0.0f;
    if (currentCarControl) currentCarControl->honkHorn = pad->pressedRight;
    steerValue = pad->leftStickX;
    steerValueY = pad->leftStickY;
    dPadValueX = pad->pressedLeft ? -1.0f : (pad->pressedRight ? 1.0f : 0.0f);
    // The sign turns over on the way: RelayMoga sets pressedUp for an axis below -0.5, so an axis
    // of -1 arrives here as 1.
    dPadValueY = pad->pressedUp ? 1.0f : (pad->pressedDown ? -1.0f : 0.0f);
}

void RelayGUIInput::WheelButton(const std::string& action, bool reading) {
    // An action seen for the first time starts as not pressed, so a button already held at the
    // first reading fires once. After that it must be let go before it fires again.
    bool& last = buttonBools[action];
    const bool pressEdge = reading != last && !last;
    last = reading;
    if (pressEdge) RunOperation(action);
}

void RelayGUIInput::WheelReader(CarControls& controls) {
    WheelCtrl* wheel = controls.wheelCtrl.get();
    if (!wheel) return;
    wheel->GetInputValue(_input);
    brakeValue = _input.brake;
    steerValue = _input.steering;
    forwardValue = _input.accelerator;
    // The left paddle reverses only while the accelerator is up, so forwardValue and reverseValue
    // are not both above 0.
    reverseValue = (_input.paddleLeft && !(_input.accelerator > 0.0f)) ? 1.0f : 0.0f;
    handbrakeValue = _input.paddleRight ? 1.0f : 0.0f;
    // Has to follow the brake, reverse and handbrake readings above, as it decides from all three.
    AutoAccelerateCheck();
    if (currentCarControl) currentCarControl->honkHorn = _input.sp;
    WheelButton("SmokeOn", _input.flash);
    WheelButton("EffectOn", _input.pit);
    WheelButton("ToggleSlowMo", _input.scroll);
    WheelButton("NosOn", _input.radio);
    WheelButton("ToggleFlag", _input.water);
    WheelButton("ToggleLights", _input.wiper);
    WheelButton("changeCamera", _input.r3);
    WheelButton("ToggleRecording", _input.l3);
    if (playConstantForce && wheel->dinput) wheel->dinput->PlayConstantForce(engine::Random::Range(-100, 100));
}

// ---- keyboard steps

void RelayGUIInput::KeyboardSteering(CarControls& controls, float dt) {
    // The on-screen buttons own the steering while one is held; going on would pull the value back
    // towards 0 each frame.
    if (someLeftBool || someRightBool) return;
    const RelayMoga* pad = RelayMoga::instance();
    // A deflected pad stick goes before the keys, even in the keyboard schemes, and is taken as it
    // is, without smoothing.
    if (pad && pad->leftStickX != 0.0f) {
        steerValue = std::clamp(pad->leftStickX, -1.0f, 1.0f);
        return;
    }
    const float target = Held("Left") ? -1.0f : (Held("Right") ? 1.0f : 0.0f);
    // With no key held the target is 0, so the wheel recentres at the same rate. Sensitivity 0
    // gives a smoothing time of 0.1 s, 0.5 gives 0.055 s and 1 gives 0.01 s.
    steerValue = RelaySmooth(steerValue, target, 1.0f - (0.9f + 0.09f * Clamp01(controls.keyboardHorizontalSensitivity)), dt);
}

void RelayGUIInput::KeyboardThrottle(float dt) {
    if (someForwardBool || someReverseBool) return;
    const bool forward = Held("Forward");
    const bool reverse = !forward && Held("Reverse");
    // Letting go of both keys drops the throttle to 0 at once; only the rise is gradual.
    if (!forward && !reverse) {
        throttleTime = forwardValue = reverseValue = someForwardTilt = someBackwardTilt = 0.0f;
        return;
    }
    // The ramp is shared by both directions: with throttleSpeed 2 and dt 0.1 each frame adds 0.2,
    // reaching full after five. Changing keys without a frame in between carries the level over to
    // the other direction. The tilts skip the ramp and are 0 or 1.
    throttleTime = std::clamp(throttleTime + dt * throttleSpeed, 0.0f, 1.0f);
    forwardValue = forward ? throttleTime : 0.0f;
    reverseValue = forward ? 0.0f : throttleTime;
    someForwardTilt = forward ? 1.0f : 0.0f;
    someBackwardTilt = forward ? 0.0f : 1.0f;
}

void RelayGUIInput::KeyboardHandbrake() {
    if (someHandbrakeBool) return;
    handbrakeValue = (Held("Handbrake") || engine::Input::GetButton("PC_L1")) ? 1.0f : 0.0f;
}

void RelayGUIInput::KeyboardBrake() {
    // While the reverse flag is set the brake key is not read and brakeValue keeps its value.
    if (someReverseBool) return;
    brakeValue = Held("Brake") ? 1.0f : 0.0f;
}

// Call this after the step that sets handbrake, reverse and brake: one of them above 0 suspends
// auto-acceleration, and with all three at 0 the player's setting applies again.
void RelayGUIInput::AutoAccelerateCheck() {
    m_autoAccelerate = (handbrakeValue > 0.0f || reverseValue > 0.0f || brakeValue > 0.0f) ? false : autoAccelerate;
}

void RelayGUIInput::KeyActions() {
    // The nitro key works as the on-screen nitro button: down opens the tank, up lets go.
    const engine::KeyCode nosKey = XInput::instance()->GetKeyFor("Nos");
    if (nosKey != engine::KeyCode::None) {
        // Only the press is held back by a focused text field. The release always counts, so nitro
        // opened before the field took focus is still let go.
        if (engine::Input::GetKeyDown(nosKey) && !engine::UICamera::inputHasFocus()) NosOn();
        else if (engine::Input::GetKeyUp(nosKey)) NosRelease();
    }
    // These act on key release, once per press.
    if (Released("Flag")) ToggleFlag();
    if (Released("Light")) ToggleLights();
    if (Released("Special"))
        if (SpecialActionGroup* group = SpecialActionGroup::instance()) group->FireActiveAction();
    if (!currentCarControl) return;
    const RelayMoga* pad = RelayMoga::instance();
    currentCarControl->honkHorn = Held("Horn") || (pad && pad->pressedRight);
}
