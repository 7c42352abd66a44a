/*
 * Feeds an attached controller into the race through two loops that share connected and mogaFound.
 * The Detect routine changes these flags and has CarControls refresh its settings at each change;
 * OnFrame polls the pad only while both are set and the relay accepts controls. ReadPad leaves
 * held states in fields for RelayGUIInput's readers and calls the relay directly for presses. The
 * same flags help decide whether the pad's back button counts as Escape.
 */
#include "car/input/RelayMoga.h"

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/wheel_device/WheelCtrl.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "profile/GameData.h"
#include "race_view/cameras/SoccerCamera.h"
#include "ui/GuiManager.h"

engine::Ref<RelayMoga> RelayMoga::_instance;

namespace {

using engine::Input;
using engine::KeyCode;

constexpr float kCheckSeconds = 1.0f;
constexpr float kPressed = 0.5f;
// The pad's right shoulder in the desktop backend's (SDL's) button order.
constexpr KeyCode kRightShoulder = KeyCode::JoystickButton10;
constexpr KeyCode kStart = KeyCode::JoystickButton6;

// A held reading: true on the frame it turns on while the field was off.
bool Edge(bool& field, bool reading) {
    // The field is both the public pressed state and the memory of the last reading, so it is
    // updated on every call. Readings off, on, on, off fire on the second alone.
    const bool fires = reading && !field;
    field = reading;
    return fires;
}

} // namespace

RelayMoga::RelayMoga() { RegisterRoutine("Detect", &RelayMoga::Detect); }

void RelayMoga::OnCreate() {
    _instance = this;
    if (!rInput) rInput = GetComponent<RelayGUIInput>();
}

void RelayMoga::OnStart() {
    StartRoutine("Detect");
    if (!wheelCtrl) wheelCtrl = WheelCtrl::instance();
}

void RelayMoga::OnDestroyed() {
    // If another instance has taken over, its pointer and its Escape setting must survive this
    // one's end.
    if (_instance.get() == this) {
        _instance = nullptr;
        Input::SetPadBackIsEscape(true);
    }
}

engine::Routine RelayMoga::Detect() {
    for (;;) {
        CheckControllers();
        // Real time: the switch is flipped in the in-race settings, with the game paused.
        co_await engine::WaitForSecondsRealtime(kCheckSeconds);
    }
}

bool RelayMoga::Enabled() {
    const std::uint64_t revision = engine::PlayerPrefs::Revision();
    if (revision != prefsRevision_) {
        prefsRevision_ = revision;
        // Only the exact text "true" switches the pad on; a missing entry counts as on.
        enabled_ = PlayerPrefsWrapper::GetString("EnableMoga", "true") == "true";
    }
    return enabled_;
}

void RelayMoga::CheckControllers() {
    const bool enabled = Enabled();
    if (enabled) {
        const std::vector<std::string>& names = Input::joystickNames();
        // The names are compared first so that an unchanged list is not copied at every check.
        if (names != controllers) controllers = names;
    }
    // Both branches test connected as well, so the controls reload once per change and not every
    // second. Switching the setting off disconnects even with a pad still attached.
    if (enabled && !controllers.empty() && !connected) {
        Debug::Log("Moga Connected");
        GameData::MogaInitialized();
        connected = mogaFound = true;
        ReloadControls();
    } else if ((!enabled || controllers.empty()) && connected) {
        Debug::Log("Moga Disconnected");
        connected = mogaFound = false;
        ReloadControls();
    }
}

void RelayMoga::ReloadControls() {
    if (CarControls* controls = CarControls::instance.get()) controls->UpdateControlSettings();
}

bool RelayMoga::DrivesTheRace() const {
    const RelayGUIInput* relay = rInput ? rInput.get() : RelayGUIInput::instance.get();
    return relay && relay->enableControls() && connected && mogaFound && GuiManager::ElementsCount() == 0;
}

void RelayMoga::OnFrame() {
    if (!rInput) rInput = RelayGUIInput::instance;
    RelayGUIInput* relay = rInput.get();
    // Set before the early return, so the back button works as Escape again as soon as the pad is
    // gone, controls are disabled or a window opens.
    Input::SetPadBackIsEscape(!DrivesTheRace());
    if (!relay || !relay->enableControls() || !connected || !mogaFound) return;
    ReadPad(relay);
}

void RelayMoga::ReadPad(RelayGUIInput* relay) {
    if (Edge(pressedA, Input::GetKey(KeyCode::JoystickButton0))) relay->CarJump();
    // Nitro and drift need both ends of the press, so they use the down and up events where the
    // one-shot actions use Edge.
    if (Input::GetKeyDown(KeyCode::JoystickButton1)) {
        pressedB = true;
        relay->NosOn();
    }
    if (Input::GetKeyUp(KeyCode::JoystickButton1)) {
        pressedB = false;
        relay->NosOff();
    }
    if (Edge(pressedY, Input::GetKey(KeyCode::JoystickButton3))) relay->ResetCarButton();
    if (Input::GetKeyDown(KeyCode::JoystickButton2)) {
        pressedX = true;
        relay->DriftOn();
    }
    if (Input::GetKeyUp(KeyCode::JoystickButton2)) {
        pressedX = false;
        relay->DriftOff();
    }
    const float padX = Input::GetAxis("Android_Plus_X"), padY = Input::GetAxis("Android_Plus_Y");
    // The directional pad arrives as two axes, with left and up negative. Beyond half travel
    // counts as pressed: -0.6 is left, -0.4 is nothing.
    if (Edge(pressedLeft, padX < -kPressed)) relay->ToggleLights();
    pressedRight = padX > kPressed;
    if (Edge(pressedUp, padY < -kPressed)) relay->ToggleFlag();
    pressedDown = padY > kPressed;
    pressedL1 = Input::GetKey(KeyCode::LeftShift);
    const bool shoulder = Input::GetKey(kRightShoulder);
    if (shoulder != pressedR1) Debug::Log("Camer should changed");
    // The camera moves on once per press, however long the shoulder is held.
    if (Edge(pressedR1, shoulder)) {
        if (SoccerCamera* camera = SoccerCamera::Instance.get()) {
            camera->Next();
            Debug::Log("Camer change sent");
        }
    }
    // The triggers are axes too, reduced to on or off at the same half-travel mark.
    pressedR2 = Input::GetAxis(R2Axis) > kPressed;
    pressedL2 = Input::GetAxis(L2Axis) > kPressed;
    pressedPause = Input::GetKey(KeyCode::Return);
    leftStickX = Input::GetAxis(HorizontalAxis);
    leftStickY = Input::GetAxis(VerticalAxis);
    // Start pauses the race when nothing is open (B no longer does).
    if (Input::GetKeyDown(kStart) && GuiManager::ElementsCount() == 0) GuiManager::OnEscape();
}

void RelayMoga::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(mogaManagerObject);
    map.Remap(rInput);
    map.Remap(wheelCtrl);
}
