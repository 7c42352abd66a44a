// The relay's nitro, jump, air control, car write and the actions of buttons and wheels.
#include <algorithm>
#include <cmath>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMath.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/GravityPull.h"
#include "car/vehicle/JumpValue.h"
#include "car/wheel_device/WheelInput.h"
#include "core/Debug.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "race_view/hud/EveryplayManager.h"
#include "race_view/cameras/Director.h"
#include "race_view/hud/progressBarGUI.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "session/arena/BallSpawnPoint.h"
#include "ui/GuiManager.h"
#include "ui/ProgressButton.h"

using engine::Vector3;

namespace {

ProgressButton* NosButton() {
    CarControls* controls = CarControls::instance.get();
    return controls ? controls->nosButton.get() : nullptr;
}

// Multiplies component by component, so a zero in one vector removes that axis from the other.
Vector3 Scale(Vector3 a, Vector3 b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }

engine::ConstantForce* PlayerForce(const GameSession& s) {
    return s.playerCar ? s.playerCar->GetComponent<engine::ConstantForce>() : nullptr;
}

WheelCtrl* ControlsWheel() {
    CarControls* controls = CarControls::instance.get();
    return controls ? controls->wheelCtrl.get() : nullptr;
}

} // namespace

// ---- nitro

void RelayGUIInput::NosTankStep(float dt) {
    // Negative settings are raised to zero; a negative depletion speed would fill the tank during
    // a boost.
    nosTankMax = std::max(nosTankMax, 0.0f);
    nosDepleteSpeed = std::max(nosDepleteSpeed, 0.0f);
    ProgressButton* button = NosButton();
    if (someBoostBool) {
        if (readyTimeNos > 0.0f) {
            readyTimeNos -= dt * nosDepleteSpeed;
            if (button) button->InUse();
        }
        if (readyTimeNos <= 0.0f) {
            // An emptied tank costs one charge. With 3 available, the first tank leaves 2 and the
            // second leaves 1, each followed by a refill while the boost goes on; the third leaves
            // 0 and ends it. At the default speed of 1 a tank of 5 lasts five seconds.
            ++consumedNos;
            GameData::NosUsed();
            const int left = availableNos - consumedNos;
            if (left < 1) {
                // Set to exactly zero because the last step usually overshoots below it, and NosOn
                // and NosRelease compare the tank with 0 for equality.
                readyTimeNos = 0.0f;
                NosOff();
            } else {
                readyTimeNos = 5.0f;
            }
            // The difference can be negative, for example when the starting tank is used up with
            // no charge available, so the label stops at 0.
            if (button) button->SetLabel(std::max(left, 0));
        }
    } else if (button) {
        // Repeated every frame without boost, so charges added by AddNos show up on the label
        // without a call of their own.
        button->MakeEnabled();
        button->SetLabel(std::max(availableNos - consumedNos, 0));
    }
    CarControls* controls = CarControls::instance.get();
    if (controls && controls->ppGuiNos) controls->ppGuiNos->progress = NosBarProgress(readyTimeNos, nosTankMax);
}

void RelayGUIInput::NosOn() {
    if (GameManager::IsFullReplay || !HasPlayerCar()) return;
    // Refused only when no charge is left and the tank is exactly empty; a partly used last tank
    // can still be started.
    if (availableNos - consumedNos <= 0 && readyTimeNos == 0.0f) return;
    someBoostBool = true;
    if (ProgressButton* button = NosButton()) button->InUse();
    nosValue = 1.0f;
    session->Nos(session->rigidPlayer->sessionId);
    GameData::NosOn();
    nosOn = true;
    const CarControl* car = session->carControl.get();
    engine::ConstantForce* force = PlayerForce(*session);
    // The rocket push is given only to a car that is off the ground and not on a wall, judged at
    // the moment the boost starts. A JumpValue in the session takes precedence over the session's
    // own force. The push stays on the ConstantForce until NosOff clears it.
    if (car && !car->grounded && !car->wallWalk && force) {
        const float f = session->jumpvalue ? session->jumpvalue->rocketForce.z : session->rocketForce.z;
        force->relativeForce = Vector3(0.0f, 0.0f, f);
    }
}

void RelayGUIInput::NosOff() {
    // Counts every call, including those that return just below.
    ++nosOffCalls;
    if (GameManager::IsFullReplay || !HasPlayerCar()) return;
    someBoostBool = false;
    nosValue = 0.0f;
    session->NosOff(session->rigidPlayer->sessionId);
    // The flag pairs the profile call with a preceding NosOn, so switching off a boost that is not
    // running does not report a second end.
    if (nosOn) {
        nosOn = false;
        GameData::NosOff();
    }
    if (engine::ConstantForce* force = PlayerForce(*session)) force->relativeForce = Vector3::zero();
}

void RelayGUIInput::NosRelease() {
    // Letting go with part of the tank left costs no charge; the remainder stays for the next
    // press.
    if (readyTimeNos == 0.0f) {
        ++consumedNos;
        GameData::NosUsed();
    }
    NosOff();
}

// ---- jump

void RelayGUIInput::CarJump() { _Jump(Vector3(0.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)); }

void RelayGUIInput::_Jump(Vector3 jump, Vector3 torque) {
    if (!HasPlayerCar()) return;
    GameSession& s = *session;
    // The arguments choose the axes and the session supplies the strength, with a JumpValue taking
    // precedence. CarJump passes (0, 1, 0) and (1, 0, 0), so a force vector of (2, 8, 3) becomes
    // (0, 8, 0) and a torque vector of (4, 5, 6) becomes (4, 0, 0).
    Vector3 j = s.jumpForceVector;
    Vector3 t = s.jumpTorqueVector;
    if (const JumpValue* values = s.jumpvalue.get()) {
        j = values->jumpForceVector;
        t = values->jumpTorqueVector;
    }
    s.Jump(s.rigidPlayer->sessionId, Scale(jump, j), Scale(torque, t));
    if (s.gravityPull) s.gravityPull->DoHardReset();
}

// ---- car write and air control

void RelayGUIInput::updateCarControl() {
    CarControl* car = currentCarControl.get();
    if (!car) return;
    // A car with stability on gets no input while it is in the air: the four inputs are zeroed on
    // every write, and the gear is left as it was.
    if (car->enableStability && !car->isOnGround) {
        car->steerInput = car->motorInput = car->brakeInput = car->handbrakeInput = 0.0f;
        return;
    }
    // The current gear goes in and the next one comes out, so the result depends on the previous
    // write and not just on the pedals.
    const CarWriteValues out = ComputeCarWrite(forwardValue, reverseValue, brakeValue, nosValue, car->gearInput);
    car->gearInput = out.gear;
    car->steerInput = steerValue;
    car->motorInput = out.motor;
    // With autoBrake on, the brake input is left to whatever else sets it.
    if (!car->autoBrake) car->brakeInput = out.brake;
    car->handbrakeInput = handbrakeValue;
}

void RelayGUIInput::AirControl(float dt) {
    const CarControl* car = currentCarControl.get();
    // One wheel touching is enough to count as grounded. Without a bound car this is false, so the
    // code below must cope with a missing car.
    const bool onGround = car && (car->wheelFlOnGround || car->wheelFrOnGround || car->wheelRlOnGround || car->wheelRrOnGround);
    const bool wallWalk = car && car->wallWalk;
    const engine::Gyroscope gyro = engine::Input::gyro();
    if (gyro.enabled && !onGround && !pauseGyroInput && currentCarObject) {
        const engine::InputVector3 r = gyro.rotationRateUnbiased;
        engine::Transform* t = currentCarObject->transform();
        // Rates up to 0.25 are ignored so that small hand movements do not turn the car. A rate of
        // 0.5 with speed 100 and a frame of 0.02 seconds turns it by 1. The device's z rate drives
        // the car's y axis and its y rate the z axis, so each rate is paired with the speed of its
        // own letter.
        if (std::fabs(r.x) > 0.25f) t->Rotate(Vector3(-1.0f, 0.0f, 0.0f), r.x * acceleroSpeedX * dt);
        if (std::fabs(r.z) > 0.25f) t->Rotate(Vector3(0.0f, -1.0f, 0.0f), r.z * acceleroSpeedZ * dt);
        if (std::fabs(r.y) > 0.25f) t->Rotate(Vector3(0.0f, 0.0f, -1.0f), r.y * acceleroSpeedY * dt);
    }
    GameSession* s = Session();
    if (!s || onGround) return;
    const Vector3 rocket = s->jumpvalue ? s->jumpvalue->rocketTorque : s->rocketTorque;
    Vector3 pitch = Vector3::zero();
    // On a wall there is no pitch, but the yaw below still applies.
    if (!wallWalk) {
        // Rounding gives the stick a dead zone: 0.4 counts as 0 and 0.8 as 1.
        const int y = engine::Mathf::RoundToInt(steerValueY);
        // Stick, d-pad and tilts choose the direction, but the strength comes from the larger tilt
        // value. Backward is tested first and wins when both directions are held. With a tilt of
        // 1, rocket.x of 3 and a frame of 0.05 seconds the pitch is -3.
        if (y < 0 || dPadValueY < 0.0f || someBackwardTilt > 0.0f || uiBackwardTilt > 0.0f)
            pitch = Vector3(std::max(someBackwardTilt, uiBackwardTilt) * rocket.x * dt * -20.0f, 0.0f, 0.0f);
        else if (y > 0 || dPadValueY > 0.0f || someForwardTilt > 0.0f || uiForwardTilt > 0.0f)
            pitch = Vector3(std::max(someForwardTilt, uiForwardTilt) * rocket.x * dt * 20.0f, 0.0f, 0.0f);
    }
    // The d-pad steers only while the main steering value is exactly zero.
    const float steer = steerValue != 0.0f ? steerValue : dPadValueX;
    const Vector3 yaw(0.0f, steer * rocket.y * dt * 20.0f, 0.0f);
    if (!s->rigidPlayer) return;
    for (const auto& car : s->cars) {
        // The player's car is found by its session id, and the search ends at the first match.
        if (!car || car->sessionId != s->rigidPlayer->sessionId) continue;
        engine::Rigidbody* body = car->gameObject()->GetComponent<engine::Rigidbody>();
        if (!body) return;
        // An impulse is applied in full at each call, whatever the frame length, which is why
        // pitch and yaw were already multiplied by dt.
        body->AddRelativeTorque(pitch, engine::ForceMode::Impulse);
        body->AddRelativeTorque(yaw, engine::ForceMode::Impulse);
        return;
    }
}

// ---- screens, recording, ball, rumble

void RelayGUIInput::ToggleDirectorMode() {
    // The boost ends whether the director is being opened or closed.
    NosOff();
    if (Director::instance) {
        // Destroyed at once and not at the end of the frame; the return makes this call a pure
        // close, with no new screen opened.
        engine::DestroyImmediate(Director::instance->gameObject());
        return;
    }
    engine::GameObject* screen = GuiManager::SetGui("Director", "");
    if (!screen) return;
    if (auto* director = screen->GetComponent<Director>()) director->Open();
}

void RelayGUIInput::ToggleRecording() {
    if (EveryplayManager* front = EveryplayManager::Instance()) front->OnClick();
}

void RelayGUIInput::CreateBall() {
    Debug::Log("CreateBall clicked");
    if (auto* point = engine::FindObjectOfType<BallSpawnPoint>()) point->Spawn();
}

void RelayGUIInput::FFB_StartRumble() {
    WheelCtrl* wheel = ControlsWheel();
    if (GameManager::IsFullReplay || !wheel) return;
    // Each call picks one random force between -100 and 100. The flag below is set even if the
    // wheel is not connected, while a missing wheel object leaves it unchanged.
    if (wheel->IsConnected()) wheel->SetForceCoordinate(engine::Random::Range(-100.0f, 100.0f));
    playConstantForce = true;
}

void RelayGUIInput::FFB_StopRumble() {
    WheelCtrl* wheel = ControlsWheel();
    if (GameManager::IsFullReplay || !wheel) return;
    // Cleared even when the wheel has been unplugged, so the rumble does not count as running
    // afterwards.
    playConstantForce = false;
    if (wheel->IsConnected() && wheel->dinput) wheel->dinput->StopConstantForce();
}

bool RelayGUIInput::RunOperation(const std::string& name) {
    using Operation = void (RelayGUIInput::*)();
    // Built once, on the first call. The pointer type admits only operations without arguments, so
    // names such as "doAccelerate" are not found and give false. A new operation can be reached by
    // name only after it is entered here.
    static const std::map<std::string, Operation> table = {
        {"NosOn", &RelayGUIInput::NosOn},
        {"NosOff", &RelayGUIInput::NosOff},
        {"NosRelease", &RelayGUIInput::NosRelease},
        {"DriftOn", &RelayGUIInput::DriftOn},
        {"DriftOff", &RelayGUIInput::DriftOff},
        {"CarJump", &RelayGUIInput::CarJump},
        {"ResetCarButton", &RelayGUIInput::ResetCarButton},
        {"ToggleFlag", &RelayGUIInput::ToggleFlag},
        {"ToggleLights", &RelayGUIInput::ToggleLights},
        {"ToggleSiren", &RelayGUIInput::ToggleSiren},
        {"ToggleDirectorMode", &RelayGUIInput::ToggleDirectorMode},
        {"ToggleRecording", &RelayGUIInput::ToggleRecording},
        {"CreateBall", &RelayGUIInput::CreateBall},
        {"changeCamera", &RelayGUIInput::changeCamera},
        {"RefillNos", &RelayGUIInput::RefillNos},
        {"TestResetNos", &RelayGUIInput::TestResetNos},
        {"FFB_StartRumble", &RelayGUIInput::FFB_StartRumble},
        {"FFB_StopRumble", &RelayGUIInput::FFB_StopRumble},
        {"ResetInputVariables", &RelayGUIInput::ResetInputVariables},
        {"doResetSteering", &RelayGUIInput::doResetSteering},
        {"callStart", &RelayGUIInput::callStart},
    };
    const auto it = table.find(name);
    if (it == table.end()) return false;
    (this->*(it->second))();
    // True means that the name was known, not that the operation did anything: changeCamera has an
    // empty body, and NosOn may refuse.
    return true;
}
