/*
 * Turns stored preferences into a visible control scheme and passes button events on to the input
 * relay. UpdateControlSettings loads the preferences, then SetControlType settles the scheme and
 * switchControl hides everything before showing that scheme's controls. Events arrive as
 * registered messages, by handler name through Press and Call, or by direct calls; the handlers
 * drop them in the layout copy and during a full replay. Init must run to publish the object as
 * the driving or the layout instance, and OnDestroyed withdraws it.
 */
#include "car/input/CarControls.h"

#include <functional>
#include <map>

#include "car/input/LayoutCustomizer.h"
#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMoga.h"
#include "car/input/motionsStick.h"
#include "car/wheel_device/WheelCtrl.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UISlider.h"
#include "menus/Tolmek_controllerDetector.h"
#include "race_view/hud/progressBarGUI.h"
#include "replay/GameManager.h"
#include "ui/ProgressButton.h"
#include "ui/UIJoystick.h"
#include "ui/UILayout.h"
#include "ui/UISteering.h"

engine::Ref<CarControls> CarControls::instance;
engine::Ref<CarControls> CarControls::layoutInstance;

namespace {

// Unset controls are skipped, so a scene may leave out any of them. The overload for components
// switches the whole game object that carries the component, not just the component.
void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (c) Show(c->gameObject(), on);
}

void Show(const engine::Ref<engine::GameObject>& g, bool on) { Show(g.get(), on); }

// Only the exact text "true" counts as on; "True" or "1" reads as off.
bool PrefSwitch(const std::string& key, const char* fallback) {
    return PlayerPrefsWrapper::GetString(key, fallback) == "true";
}

RelayGUIInput* Relay() { return RelayGUIInput::instance.get(); }

} // namespace

CarControls::CarControls() {
    RegisterMessage("doSliderTurn", &CarControls::doSliderTurn);
    // doAccelerate is overloaded on float and bool, so its bare address would be ambiguous here.
    // SliderAccelerate is a single-signature wrapper that picks the float version.
    RegisterMessage("doAccelerate", &CarControls::SliderAccelerate);
    RegisterMessage("CarJump", &CarControls::CarJump);
}

std::string CarControls::GetControllerType() {
    const std::string stored = PlayerPrefsWrapper::GetString("ControlType", "");
    if (!stored.empty()) return stored;
    return engine::Application::isMobilePlatform() ? Tolmek_controllerDetector::DefaultControlType : "Keyboard";
}

// The order matters. The enable methods read showDriftingButton and autoAccelerate, so the
// preferences are loaded before SetControlType. InitWheel follows because switchControl would
// overwrite the Thrustmaster value it sets. The layouts are fixed last, once the scheme's controls
// are in their final state.
void CarControls::UpdateControlSettings() {
    Debug::Log("update controls....");
    showDriftingButton = PrefSwitch("showDriftingButton", "true");
    controlFlip = PrefSwitch("ControlFlip", "false");
    autoAccelerate = PrefSwitch("AutoAccelerate", "false");
    m_autoAccelerate = autoAccelerate;
    accelerometerSensitivity = PlayerPrefsWrapper::GetFloat("AccelerometerSensitivity", Tolmek_controllerDetector::DefaultAccelerometerSensitivity);
    steeringSensitivity = PlayerPrefsWrapper::GetFloat("SteeringSensitivity", Tolmek_controllerDetector::DefaultSteeringSensitivity);
    keyboardHorizontalSensitivity = steeringSensitivity;
    keyboardVerticalSensitivity = steeringSensitivity;
    joypadSensitivity = PlayerPrefsWrapper::GetFloat("JoypadSensitivity", Tolmek_controllerDetector::DefaultJoypadSensitivity);
    joystickSensitivity = PlayerPrefsWrapper::GetFloat("JoystickSensitivity", Tolmek_controllerDetector::DefaultJoystickSensitivity);
    // The relay follows the player's auto-accelerate switch: the accelerate button it hides
    // would otherwise leave the touch schemes without throttle.
    if (RelayGUIInput* relay = Relay()) relay->autoAccelerate = relay->m_autoAccelerate = autoAccelerate;
    SetControlType(GetControllerType());
    InitWheel();
    for (UILayout* layout : gameObject()->GetComponentsInChildren<UILayout>(true)) layout->fix();
}

// The requested name is stored before the pad check, so a connected pad changes only the active
// scheme and the player's choice survives. With "Joypad" requested and a pad found, "Joypad" is
// saved while currentControl becomes Moga. UpdateControlSettings passes the platform default
// through here too, so that default becomes the stored value.
void CarControls::SetControlType(const std::string& name) {
    PlayerPrefsWrapper::SetString("ControlType", name);
    std::string scheme = name;
    const RelayMoga* pad = RelayMoga::instance();
    if (pad && pad->connected && pad->mogaFound) scheme = "Moga";
    currentControl = ControlTypeFromName(scheme);
    switchControl(currentControl);
}

// All schemes are switched off before one is switched on, because they share buttons: a later
// enable call with false would hide what an earlier one had shown. The enable methods also set the
// drift and jump buttons whatever their flag, so the last call decides those. For Keyboard that is
// enableSteering(false), which leaves the left jump button on; for Joystick, enableJoystick(true)
// runs last and moves it to the right.
void CarControls::switchControl(ControlType type) {
    currentControl = type;
    enableAllButtons(false);
    enableJoypad(false);
    enableOldJoystick(false);
    enableJoystick(false);
    enableAccelerometer(false);
    enableMotionsStick(false);
    enableSteering(false);
    switch (type) {
    case ControlType::Joystick: enableJoystick(true); break;
    case ControlType::Accelerometer: enableAccelerometer(true); break;
    case ControlType::Joypad: enableJoypad(true); break;
    case ControlType::Steering: enableSteering(true); break;
    case ControlType::MotionsStick: enableMotionsStick(true); break;
    case ControlType::OldJoystick: enableOldJoystick(true); break;
    case ControlType::Keyboard:
    case ControlType::Moga:
    case ControlType::Thrustmaster: break;
    default: Debug::Log("RelayInput::switchControl() -> Unidentified control type."); break;
    }
    // The groups are switched separately from their buttons, so a button set active above still
    // does not appear while its group is hidden.
    const bool touch = ShowsTouchControls(type);
    for (auto& group : touchControls) Show(group, touch);
}

// On a desktop, Joypad gives true and Keyboard gives false; on a phone or in the layout copy both
// give true.
bool CarControls::ShowsTouchControls(ControlType type) const {
    if (IsLayout || engine::Application::isMobilePlatform()) return true;
    // A desktop player drives with keys, a pad or a wheel unless an on-screen scheme was chosen.
    return type != ControlType::Keyboard && type != ControlType::Moga && type != ControlType::Thrustmaster;
}

// Only currentControl changes here. The visible controls stay as switchControl left them.
void CarControls::InitWheel() {
    wheelCtrl = WheelCtrl::instance();
    if (wheelCtrl && wheelCtrl->IsConnected()) currentControl = ControlType::Thrustmaster;
}

// The flag does not govern the last six buttons: both handbrake buttons are hidden, and drift and
// jump go to their default sides, even when everything else is being shown.
void CarControls::enableAllButtons(bool flag) {
    for (auto* button : {&accelerateButton, &reverseButton, &leftButton, &rightButton, &upButton, &downButton, &boostButton})
        Show(*button, flag);
    Show(accelerateSlider, flag);
    Show(steeringSlider, flag);
    Show(screenStick, flag);
    Show(screenSteering, flag);
    // The motion sticks are enabled as components; their game objects stay as they are.
    for (auto& stick : mStick)
        if (stick) stick->SetEnabled(flag);
    Show(handbrakeButton, false);
    Show(tilthandbrakeButton, false);
    Show(driftButtonLeft, false);
    Show(jumpButtonRight, false);
    Show(driftButtonRight, showDriftingButton);
    Show(jumpButtonLeft, true);
    // Hiding the controls also resets the relay's input variables, so every scheme switch starts
    // with a reset.
    if (!flag) ResetInputVariables();
}

void CarControls::enableJoypad(bool flag) {
    // With auto-accelerate on, the button is left untouched and so stays hidden from the
    // enableAllButtons(false) call in switchControl. The other schemes use the same test.
    if (!autoAccelerate) Show(accelerateButton, flag);
    Show(reverseButton, flag);
    Show(leftButton, flag);
    Show(rightButton, flag);
    for (auto* hidden : {&upButton, &downButton, &handbrakeButton, &tilthandbrakeButton}) Show(*hidden, false);
    Show(driftButtonLeft, false);
    Show(driftButtonRight, showDriftingButton);
    Show(jumpButtonLeft, true);
    Show(jumpButtonRight, false);
}

void CarControls::enableOldJoystick(bool flag) {
    if (!autoAccelerate) Show(accelerateButton, flag);
    Show(reverseButton, flag);
    // Steering here comes from screenStick, so the arrow buttons are hidden for either flag value.
    // enableJoystick, by contrast, lets them follow the flag.
    for (auto* hidden : {&leftButton, &rightButton, &upButton, &downButton, &handbrakeButton, &tilthandbrakeButton})
        Show(*hidden, false);
    Show(driftButtonLeft, false);
    Show(driftButtonRight, showDriftingButton);
    Show(jumpButtonLeft, false);
    Show(jumpButtonRight, true);
    Show(screenStick, flag);
}

void CarControls::enableJoystick(bool flag) {
    if (!autoAccelerate) Show(accelerateButton, flag);
    for (auto* button : {&reverseButton, &leftButton, &rightButton, &upButton, &downButton}) Show(*button, flag);
    Show(handbrakeButton, false);
    Show(tilthandbrakeButton, false);
    Show(driftButtonLeft, false);
    Show(driftButtonRight, showDriftingButton);
    Show(jumpButtonLeft, false);
    Show(jumpButtonRight, true);
}

void CarControls::enableAccelerometer(bool flag) {
    if (!autoAccelerate) Show(accelerateButton, flag);
    Show(reverseButton, flag);
    Show(handbrakeButton, false);
    Show(tilthandbrakeButton, false);
    // This is the one scheme that puts the drift button on the left; the others use the right. The
    // preference can still hide it.
    Show(driftButtonLeft, showDriftingButton);
    Show(driftButtonRight, false);
    Show(jumpButtonLeft, true);
    Show(jumpButtonRight, false);
}

void CarControls::enableMotionsStick(bool flag) {
    for (auto& stick : mStick)
        if (stick) stick->SetEnabled(flag);
}

void CarControls::enableSteering(bool flag) {
    if (!autoAccelerate) Show(accelerateButton, flag);
    Show(reverseButton, flag);
    Show(handbrakeButton, false);
    Show(tilthandbrakeButton, false);
    Show(driftButtonLeft, false);
    Show(driftButtonRight, showDriftingButton);
    Show(jumpButtonLeft, true);
    Show(jumpButtonRight, false);
    Show(screenSteering, flag);
}

// IsLayout must be set before this call, since it selects which of the two static references is
// replaced. The layout editor's copy therefore never displaces the driving instance.
void CarControls::Init() {
    if (IsLayout) layoutInstance = this;
    else instance = this;
}

void CarControls::SetCamera(engine::Camera* camera) {
    for (auto& anchor : anchors)
        if (anchor) anchor->uiCamera = camera;
}

bool CarControls::Pressable() const { return !IsLayout && !GameManager::IsFullReplay; }

// Not subject to Pressable, so the relay can be reset even from the layout copy or during a
// replay.
void CarControls::ResetInputVariables() {
    if (RelayGUIInput* relay = Relay()) relay->ResetInputVariables();
}

// The macro expands to several statements with an early return, so it suits only a void function's
// whole body. The relay is looked up on each event, and the event is dropped when there is none.
// Arguments inside the call are evaluated only if both checks pass.
#define RELAY_HANDLER(call)                               \
    if (!Pressable()) return;                             \
    if (RelayGUIInput* relay = Relay()) relay->call;

void CarControls::doAccelerate(float a) { RELAY_HANDLER(doAccelerate(a)) }
void CarControls::doAccelerate(bool f) { RELAY_HANDLER(doAccelerate(f)) }
void CarControls::doReverse(float a) { RELAY_HANDLER(doReverse(a)) }
void CarControls::doReverse(bool f) { RELAY_HANDLER(doReverse(f)) }
void CarControls::doTurnLeft(bool f) { RELAY_HANDLER(doTurnLeft(f)) }
void CarControls::doTurn(float a) { RELAY_HANDLER(doTurn(a)) }
void CarControls::doTurnRight(bool f) { RELAY_HANDLER(doTurnRight(f)) }
void CarControls::doSliderTurn(float s) { RELAY_HANDLER(doSliderTurn(s)) }
void CarControls::doHandbrake(bool f) { RELAY_HANDLER(doHandbrake(f)) }
void CarControls::doBoost(bool f) { RELAY_HANDLER(doBoost(f)) }
void CarControls::doJumpTiltForward(bool f) { RELAY_HANDLER(doJumpTiltForward(f)) }
void CarControls::doJumpTiltBackward(bool f) { RELAY_HANDLER(doJumpTiltBackward(f)) }
void CarControls::NosOn() { RELAY_HANDLER(NosOn()) }
void CarControls::NosRelease() { RELAY_HANDLER(NosRelease()) }
void CarControls::NosOff() { RELAY_HANDLER(NosOff()) }
void CarControls::DriftOn() { RELAY_HANDLER(DriftOn()) }
void CarControls::DriftOff() { RELAY_HANDLER(DriftOff()) }
void CarControls::CarJump() { RELAY_HANDLER(_Jump(engine::Vector3(0, 1, 0), engine::Vector3(1, 0, 0))) }
void CarControls::ResetCar() { RELAY_HANDLER(ResetCarButton()) }

#undef RELAY_HANDLER

// True means the name was found, not that the press took effect: the handler may still drop it
// through Pressable. The table is built once, on the first call, and its casts select the bool
// overloads of doAccelerate and doReverse.
bool CarControls::Press(const std::string& handler, bool pressed) {
    using Handler = void (CarControls::*)(bool);
    static const std::map<std::string, Handler> table = {
        {"doAccelerate", static_cast<Handler>(&CarControls::doAccelerate)},
        {"doReverse", static_cast<Handler>(&CarControls::doReverse)},
        {"doTurnLeft", &CarControls::doTurnLeft},
        {"doTurnRight", &CarControls::doTurnRight},
        {"doHandbrake", &CarControls::doHandbrake},
        {"doBoost", &CarControls::doBoost},
        {"doJumpTiltForward", &CarControls::doJumpTiltForward},
        {"doJumpTiltBackward", &CarControls::doJumpTiltBackward},
    };
    const auto it = table.find(handler);
    if (it == table.end()) return false;
    (this->*(it->second))(pressed);
    return true;
}

// Works like Press for handlers without an argument. "EffectOn" is a known name with an empty
// handler, so it returns true and does nothing.
bool CarControls::Call(const std::string& handler) {
    using Handler = void (CarControls::*)();
    static const std::map<std::string, Handler> table = {
        {"NosOn", &CarControls::NosOn},     {"NosRelease", &CarControls::NosRelease},
        {"NosOff", &CarControls::NosOff},   {"DriftOn", &CarControls::DriftOn},
        {"DriftOff", &CarControls::DriftOff}, {"CarJump", &CarControls::CarJump},
        {"ResetCar", &CarControls::ResetCar}, {"EffectOn", &CarControls::EffectOn},
    };
    const auto it = table.find(handler);
    if (it == table.end()) return false;
    (this->*(it->second))();
    return true;
}

// Each reference to a control or group held by this object is passed through the map, so a new
// field of that kind needs a line here. wheelCtrl is not among them; InitWheel fetches it from
// WheelCtrl::instance.
void CarControls::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(anchors);
    map.Remap(nosButton);
    map.Remap(ppGuiNos);
    for (auto* button : {&accelerateButton, &reverseButton, &leftButton, &rightButton, &upButton, &downButton,
                         &handbrakeButton, &tilthandbrakeButton, &boostButton})
        map.Remap(*button);
    map.Remap(accelerateSlider);
    map.Remap(screenStick);
    map.Remap(screenSteering);
    map.Remap(steeringSlider);
    map.Remap(driftButtonLeft);
    map.Remap(driftButtonRight);
    map.Remap(jumpButtonLeft);
    map.Remap(jumpButtonRight);
    map.Remap(layouts);
    map.Remap(mStick);
    map.Remap(touchControls);
}

void CarControls::OnCreate() {
    // Clearing first keeps entries carried over by the copy constructor from mixing with this
    // object's own children.
    layouts.clear();
    for (LayoutCustomizer* layout : gameObject()->GetComponentsInChildren<LayoutCustomizer>(true)) layouts.emplace_back(layout);
}

// Each reference is cleared only if it still points here, so destroying an older set after a newer
// one has called Init leaves the newer one registered.
void CarControls::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
    if (layoutInstance.get() == this) layoutInstance = nullptr;
}
