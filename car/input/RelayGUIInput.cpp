/*
 * Binds the relay to the session's car and keeps the input values that buttons, sliders and scheme
 * readers set between car writes. OnFrame fixes the order: nitro tank, scheme reading, automatic
 * throttle, car write, air control. The entry points mostly store values and flags, which reach
 * the car at the next write, while toggles and resets act on the car or session directly. A car
 * must be bound through SetCarObject or callStart before the write has any effect.
 */
#include "car/input/RelayGUIInput.h"

#include <algorithm>

#include "car/input/CarControls.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarMain.h"
#include "car/vehicle/CarSettings.h"
#include "car/vehicle/GravityPull.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/UISlider.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "race_view/cameras/Director.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "ui/ProgressButton.h"
#include "ui/UISteering.h"

engine::Ref<RelayGUIInput> RelayGUIInput::instance;

namespace {

CarControls* Controls() { return CarControls::instance.get(); }

// In these two schemes the accelerate and reverse calls leave the forward and backward tilt values
// alone.
bool PadOrStickScheme() {
    const CarControls* controls = Controls();
    return controls && (controls->currentControl == ControlType::Joystick || controls->currentControl == ControlType::Moga);
}

} // namespace

// ---- life cycle

void RelayGUIInput::OnCreate() {
    instance = this;
    // The chase camera's shake asks for the wheel's rumble by name.
    RegisterMessage("FFB_StartRumble", &RelayGUIInput::FFB_StartRumble);
    RegisterMessage("FFB_StopRumble", &RelayGUIInput::FFB_StopRumble);
}

void RelayGUIInput::OnStart() {
    pauseGyroInput = false;
    engine::Input::SetGyroEnabled(PlayerPrefsWrapper::GetString("Vibration", "true") == "true");
    session = GameSession::Instance;
    instance = this;
    // Charges used earlier are taken off here, never below zero: 3 owned and 5 consumed gives 0.
    // Use during this session is counted apart in consumedNos, so the number left is availableNos
    // minus consumedNos.
    availableNos = std::max(PlayerPrefsWrapper::GetInt("NOS") - PlayerPrefsWrapper::GetInt("ConsumedNos"), 0);
    CarControls* controls = Controls();
    if (!GameManager::IsFullReplay && controls && controls->nosButton) {
        controls->nosButton->MakeEnabled();
        controls->nosButton->SetLabel(availableNos);
    }
    if (GameData* profile = GameData::Loaded()) profile->rInput = this;
}

void RelayGUIInput::OnDestroyed() {
    // Both pointers are cleared only if they still point here, so destroying an old relay does not
    // unhook a newer one that has taken over.
    if (instance.get() == this) instance = nullptr;
    GameData* profile = GameData::Loaded();
    if (profile && profile->rInput == this) profile->rInput = nullptr;
}

void RelayGUIInput::OnFrame() {
    // Leaves before the car write as well, so the car keeps the inputs it was last given.
    if (!_enableControls || GameManager::IsFullReplay || GameManager::isWatcher) return;
    const float dt = engine::Time::deltaTime();
    GameSession* s = Session();
    if (!s || !s->isGameOver) NosTankStep(dt);
    const bool directorHolds = Director::IsVisible && Director::instance && !Director::instance->shouldPlay();
    CarControls* controls = Controls();
    // While the director holds the controls only the reading is skipped; the car is still written
    // with the values already stored.
    if (!directorHolds && controls) ReadScheme(*controls, dt);
    // Comes after the readers, so in automatic mode it replaces the throttle they set. Reverse and
    // handbrake set m_autoAccelerate to false while held, which turns this call into a throttle
    // release.
    if (autoAccelerate) doAccelerate(m_autoAccelerate);
    updateCarControl();
    AirControl(dt);
}

GameSession* RelayGUIInput::Session() {
    // Fetched again whenever the reference is empty, so the relay also finds a session that
    // appears after OnStart.
    if (!session) session = GameSession::Instance;
    return session.get();
}

bool RelayGUIInput::HasPlayerCar() {
    GameSession* s = Session();
    // The call to Session also fills the session member, which is why callers may use it directly
    // once this has returned true.
    return s && s->rigidPlayer;
}

// ---- car binding and switches

void RelayGUIInput::SetCarObject(engine::GameObject* car) {
    currentCarObject = car;
    currentCarControl = car ? car->GetComponent<CarControl>() : nullptr;
    currentCarSettings = car ? car->GetComponent<CarSettings>() : nullptr;
    // When a session exists, callStart replaces the control set above with the session's own, so
    // the car passed in stays fully bound only without a session.
    callStart();
}

void RelayGUIInput::callStart() {
    ++startCalls;
    GameSession* s = Session();
    if (!s) return;
    currentCarControl = s->carControl;
    if (!currentCarControl) {
        Debug::LogError("currentCarControl is null");
        return;
    }
    currentCarObject = currentCarControl->gameObject();
    currentCarSettings = currentCarObject->GetComponent<CarSettings>();
    if (GameManager::IsFullReplay) return;
    if (CarControls* controls = Controls()) controls->UpdateControlSettings();
}

void RelayGUIInput::enableControls(bool on) {
    // Only the change from off to on drops the throttle, so a press left from before the lock does
    // not drive the car off. Repeating the call while on leaves it alone.
    if (!_enableControls && on) doAccelerate(false);
    _enableControls = on;
    controlsEnabled = on;
}

void RelayGUIInput::EnableStability(bool on) {
    if (!currentCarControl) return;
    currentCarControl->stableValue = PlayerPrefsWrapper::GetFloat("StableSensitivity", 1.0f);
    currentCarControl->enableStability = on;
}

void RelayGUIInput::ResetInputVariables() {
    ++resetCalls;
    if (GameManager::IsFullReplay) return;
    // Boost flag, UI tilts, steerValueY and d-pad values are not part of this reset.
    nosValue = someForwardTilt = someBackwardTilt = reverseValue = handbrakeValue = 0.0f;
    steerValue = forwardValue = brakeValue = 0.0f;
    someLeftBool = someRightBool = someForwardBool = someReverseBool = someHandbrakeBool = false;
    if (CarControls* controls = Controls())
        if (controls->screenSteering) controls->screenSteering->ResetJoystick();
}

void RelayGUIInput::doResetSteering() {
    if (GameManager::IsFullReplay) return;
    if (CarControls* controls = Controls())
        if (controls->steeringSlider) controls->steeringSlider->SetSliderValue(0.5f);
    // The middle of the slider means straight ahead, so this sets steerValue to 0 even when there
    // is no slider.
    doSliderTurn(0.5f);
}

// ---- button entry points

void RelayGUIInput::CarResetCheck() {
    // Run by the accelerate, reverse and turn calls, on release as well as on press, so each of
    // them triggers a hard reset of the car's GravityPull if it has one.
    if (!currentCarObject) return;
    if (auto* pull = currentCarObject->GetComponent<GravityPull>()) pull->DoHardReset();
}

void RelayGUIInput::doAccelerate(float a) {
    if (GameManager::IsFullReplay) return;
    // The analog amount is kept for the throttle, while flag and tilt know only on and off: 0.4
    // stores 0.4, true and a tilt of 1. Unlike the bool overload this one does not move the
    // accelerate slider.
    forwardValue = a;
    someForwardBool = a > 0.0f;
    if (!PadOrStickScheme()) someForwardTilt = a > 0.0f ? 1.0f : 0.0f;
    CarResetCheck();
}

void RelayGUIInput::doAccelerate(bool f) {
    if (GameManager::IsFullReplay) return;
    someForwardBool = f;
    forwardValue = f ? 1.0f : 0.0f;
    if (CarControls* controls = Controls())
        if (controls->accelerateSlider) controls->accelerateSlider->SetSliderValue(forwardValue);
    if (!PadOrStickScheme()) someForwardTilt = f ? 1.0f : 0.0f;
    CarResetCheck();
}

void RelayGUIInput::doReverse(float a) {
    // Automatic throttle pauses while reverse is held and returns to the autoAccelerate setting
    // once the amount is back at 0.
    m_autoAccelerate = a > 0.0f ? false : autoAccelerate;
    someReverseBool = a > 0.0f;
    reverseValue = a;
    if (!PadOrStickScheme()) someBackwardTilt = a > 0.0f ? 1.0f : 0.0f;
    if (CarControls* controls = Controls())
        if (controls->accelerateSlider) controls->accelerateSlider->SetSliderValue(0.0f);
    CarResetCheck();
}

void RelayGUIInput::doReverse(bool f) { doReverse(f ? 1.0f : 0.0f); }

void RelayGUIInput::doTurn(float a) {
    someRightBool = a > 0.0f;
    someLeftBool = a < 0.0f;
    steerValue = a;
    CarResetCheck();
}

void RelayGUIInput::doTurnLeft(bool f) {
    // Only the direction flag changes here; steerValue is left as it is, unlike in doTurn.
    someLeftBool = f;
    CarResetCheck();
}

void RelayGUIInput::doTurnRight(bool f) {
    someRightBool = f;
    CarResetCheck();
}

// Maps the slider's 0 to 1 onto -1 to 1: 0 is full left, 0.75 gives 0.5 and 1 is full right.
void RelayGUIInput::doSliderTurn(float s) { doTurn((s - 0.5f) * 2.0f); }

void RelayGUIInput::doHandbrake(bool f) {
    handbrakeValue = f ? 1.0f : 0.0f;
    someHandbrakeBool = f;
    m_autoAccelerate = f ? false : autoAccelerate;
}

void RelayGUIInput::doBoost(bool f) {
    someBoostBool = f;
    if (currentCarObject) currentCarObject->SendMessage("applyBoost", engine::Value(f), engine::SendMessageOptions::DontRequireReceiver);
    // The throttle follows the boost in both directions, so ending the boost also lets go of the
    // accelerator.
    doAccelerate(f);
}

void RelayGUIInput::ResetCarButton() {
    GameSession* s = Session();
    if (s && s->carMain) s->carMain->ResetCar();
}

void RelayGUIInput::DriftOn() {
    if (!HasPlayerCar()) return;
    session->_DriftOn(session->rigidPlayer->sessionId);
    // Entering and leaving a drift both release the throttle.
    doAccelerate(false);
}

void RelayGUIInput::DriftOff() {
    if (!HasPlayerCar()) return;
    session->_DriftOff(session->rigidPlayer->sessionId);
    doAccelerate(false);
}

void RelayGUIInput::ToggleFlag() {
    if (currentCarControl) currentCarControl->flagOut = !currentCarControl->flagOut;
}

void RelayGUIInput::ToggleLights() {
    if (currentCarControl) currentCarControl->SetLightsOn(!currentCarControl->lightsOn());
}

void RelayGUIInput::ToggleSiren() {
    if (currentCarControl) currentCarControl->sirenOn = !currentCarControl->sirenOn;
}
