#pragma once
// The single path from the player's hands to the player's car: once per frame it reads the
// active control scheme into steer, throttle, reverse, brake and handbrake values, writes
// them into the player car, keeps the nitro tank and applies air control. It also carries
// the car actions that buttons and pads trigger.
#include <map>
#include <string>

#include "car/wheel_device/WheelCtrl.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControl;
class CarControls;
class CarSettings;
class GameSession;

class RelayGUIInput : public engine::Behaviour {
public:
    static engine::Ref<RelayGUIInput> instance;

    bool _enableControls = false;
    bool controlsEnabled = false;   // mirrors _enableControls for the session's readers
    bool autoAccelerate = false;
    bool m_autoAccelerate = false;
    float steerValue = 0.0f;
    float forwardValue = 0.0f;
    float reverseValue = 0.0f;
    float handbrakeValue = 0.0f;
    float brakeValue = 0.0f;
    float nosValue = 0.0f;
    float steerValueY = 0.0f;
    float dPadValueX = 0.0f;
    float dPadValueY = 0.0f;
    bool someLeftBool = false, someRightBool = false;
    bool someForwardBool = false, someReverseBool = false;
    bool someHandbrakeBool = false;
    bool someBoostBool = false;
    engine::Ref<CarControl> currentCarControl;
    engine::Ref<CarSettings> currentCarSettings;
    engine::Ref<engine::GameObject> currentCarObject;
    engine::Ref<GameSession> session;
    WheelCtrl::InputValue _input;
    float readyTimeNos = 5.0f;
    float nosTankMax = 5.0f;
    float nosDepleteSpeed = 1.0f;
    int availableNos = 0;
    int consumedNos = 0;
    bool pauseGyroInput = false;
    float acceleroSpeedX = 100.0f, acceleroSpeedY = 100.0f, acceleroSpeedZ = 100.0f;
    bool playConstantForce = false;
    std::map<std::string, bool> buttonBools;
    float throttleSpeed = 1.0f;
    float throttleTime = 0.0f;
    float uiForwardTilt = 0.0f, uiBackwardTilt = 0.0f;
    float someForwardTilt = 0.0f, someBackwardTilt = 0.0f;
    bool nosOn = false;

    // Calls so far, the session tests' window.
    int startCalls = 0;
    int nosOffCalls = 0;
    int resetCalls = 0;

    // --- car binding and switches
    engine::GameObject* CarObject() const { return currentCarObject.get(); }
    void SetCarObject(engine::GameObject* car);
    void callStart();
    bool enableControls() const { return _enableControls; }
    void enableControls(bool on);
    bool PauseGyroInput() const { return pauseGyroInput; }
    void SetPauseGyroInput(bool paused) { pauseGyroInput = paused; }
    void EnableStability(bool on);
    void ResetInputVariables();
    void doResetSteering();

    // --- button entry points
    void doAccelerate(float a);
    void doAccelerate(bool f);
    void doReverse(float a);
    void doReverse(bool f);
    void doTurn(float a);
    void doTurnLeft(bool f);
    void doTurnRight(bool f);
    void doSliderTurn(float s);
    void doHandbrake(bool f);
    void doBoost(bool f);
    void CarJump();
    void _Jump(engine::Vector3 jump, engine::Vector3 torque);
    void doJumpTiltForward(bool f) { uiForwardTilt = f ? 1.0f : 0.0f; }
    void doJumpTiltBackward(bool f) { uiBackwardTilt = f ? 1.0f : 0.0f; }
    void ResetCarButton();
    void NosOn();
    void NosRelease();
    void NosOff();
    void DriftOn();
    void DriftOff();
    void ToggleFlag();
    void ToggleLights();
    void ToggleSiren();
    void ToggleDirectorMode();
    void ToggleRecording();
    void CreateBall();
    void changeCamera() {}
    void doNos(bool f) { nosValue = f ? 1.0f : 0.0f; }
    void AddNos(int n) { availableNos += n; }
    void RefillNos() { readyTimeNos = nosTankMax; }
    void TestResetNos() { availableNos = consumedNos = 0; }
    void FFB_StartRumble();
    void FFB_StopRumble();

    // Runs the relay's operation of that name; false when it has none.
    bool RunOperation(const std::string& name);

    // --- the frame's steps
    void NosTankStep(float dt);
    void ReadScheme(CarControls& controls, float dt);
    void updateCarControl();
    void AirControl(float dt);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void CarResetCheck();
    GameSession* Session();
    bool HasPlayerCar();
    // Readers and keyboard steps.
    void KeyboardScheme(CarControls& controls, float dt);
    void ButtonSteering(float sensitivity, CarControls& controls, float dt);
    void AccelerometerSteering(CarControls& controls, float dt);
    void ScreenWheelSteering(CarControls& controls, float dt);
    void OldJoystickReader(CarControls& controls, float dt);
    void MotionAreas(CarControls& controls, float dt);
    void PadReader();
    void WheelReader(CarControls& controls);
    void KeyboardSteering(CarControls& controls, float dt);
    void KeyboardThrottle(float dt);
    void KeyboardHandbrake();
    void KeyboardBrake();
    void AutoAccelerateCheck();
    void KeyActions();
    void ReleaseHandbrake();
    void WheelButton(const std::string& action, bool reading);
};
