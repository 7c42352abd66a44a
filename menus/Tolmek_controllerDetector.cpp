/*
 * Fills a settings panel's widgets from the stored preferences, then stores the player's changes
 * and passes them on to the cameras, audio, car controls and chat button. Opening restores the
 * volumes and camera values first and leaves the rest to detect. Many handlers do nothing until
 * detect has set loadedfromPref; the volume and camera handlers and ToggleStability work without
 * it. Hiding the panel saves the preferences, and destroying it has the car controls update their
 * settings.
 */
#include "menus/Tolmek_controllerDetector.h"

#include <string>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/ControlAudioVolumeKavo.h"
#include "core/Debug.h"
#include "core/MessageArg.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/UISlider.h"
#include "menus/ChatButton.h"
#include "menus/ControlAudioVolume.h"
#include "menus/MobileSettings.h"
#include "menus/Settings.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/CamSmoothLookAtFromPos.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"
#include "session/arena/SoccerBallBouncer.h"
#include "session/arena/NetworkBall.h"
#include "ui/GuiManager.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIRadioButton.h"

namespace {

const char* Text(bool on) { return on ? "true" : "false"; }

// Just the exact text "true" counts as on, so "True" or "1" reads as off. Text above writes the
// matching lower-case form.
bool ProfileTrue(const char* key, const char* fallback) { return PlayerPrefsWrapper::GetString(key, fallback) == "true"; }

// This helper and SetSlider skip a null widget, so a panel that leaves some of them unassigned can
// still run through detect.
void ShowChecked(UICheckboxDynamic* box, bool on) {
    if (box) box->updateCheckbox(on, true);
}

// A box that keeps its own preference shows the stored state even before it was activated.
bool OwnState(UICheckboxDynamic* box) {
    if (!box) return false;
    if (!box->checkKey.empty() && box->useDefault) {
        const std::string stored = box->usePlayerPrefs ? engine::PlayerPrefs::GetString(box->checkKey, box->defaultValue)
                                                       : PlayerPrefsWrapper::GetString(box->checkKey, box->defaultValue);
        // A stored "true" ticks the box, but any other value leaves isChecked as it was: this step
        // can turn a box on, never off.
        if (stored == "true") box->isChecked = true;
    }
    return box->isChecked;
}

void SetSlider(engine::UISlider* slider, float v) {
    if (slider) slider->SetSliderValue(v);
}

void NotifyChat() {
    // OnVolumeChanged is given no value, so the volume handlers write their Settings field before
    // calling NotifyChat. Keep that order.
    if (ChatButton* chat = ChatButton::First()) chat->OnVolumeChanged();
}

// The two binder classes have separate enums for the same channel, so a caller names the channel
// once in each. The two arguments must agree, or one slider would drive different channels.
void SetChannel(ControlAudioVolume::AudioType type, AudioTypeKavo kavo, float v) {
    for (auto* binder : engine::FindObjectsOfType<ControlAudioVolume>())
        if (binder->audioType == type) binder->SetVolume(v);
    for (auto* binder : engine::FindObjectsOfType<ControlAudioVolumeKavo>())
        if (binder->audioType == kavo) binder->SetVolume(v);
}

} // namespace

Tolmek_controllerDetector::Tolmek_controllerDetector() {
    // Messages find the handlers by these strings. Renaming a method must leave its string alone,
    // odd spellings such as "OnMasterVolumChange" included, or senders using the old text no
    // longer reach it.
    RegisterMessage("DoDetect", &Tolmek_controllerDetector::DoDetect);
    RegisterMessage("ShowLayout", &Tolmek_controllerDetector::ShowLayout);
    RegisterMessage("OnVibration", &Tolmek_controllerDetector::OnVibration);
    RegisterMessage("OnFlipControl", &Tolmek_controllerDetector::OnFlipControl);
    RegisterMessage("OnShowDriftingButton", &Tolmek_controllerDetector::OnShowDriftingButton);
    RegisterMessage("OnAutoAccelerate", &Tolmek_controllerDetector::OnAutoAccelerate);
    RegisterMessage("OnEnableMoga", &Tolmek_controllerDetector::OnEnableMoga);
    RegisterMessage("OnFixedCamEnabled", &Tolmek_controllerDetector::OnFixedCamEnabled);
    RegisterMessage("OnDriftCamEnabled", &Tolmek_controllerDetector::OnDriftCamEnabled);
    RegisterMessage("OnNewCameraSystem", &Tolmek_controllerDetector::OnNewCameraSystem);
    RegisterMessage("OnEnableBallSound", &Tolmek_controllerDetector::OnEnableBallSound);
    RegisterMessage("ToggleStability", &Tolmek_controllerDetector::ToggleStability);
    RegisterMessage("OnSteeringSensitivityChange", &Tolmek_controllerDetector::OnSteeringSensitivityChange);
    RegisterMessage("OnTiltSensitivityChange", &Tolmek_controllerDetector::OnTiltSensitivityChange);
    RegisterMessage("OnJoypadSensitivityChange", &Tolmek_controllerDetector::OnJoypadSensitivityChange);
    RegisterMessage("OnJoystickSensitivityChange", &Tolmek_controllerDetector::OnJoystickSensitivityChange);
    RegisterMessage("OnStabilityChange", &Tolmek_controllerDetector::OnStabilityChange);
    RegisterMessage("OnMusicVolumeChange", &Tolmek_controllerDetector::OnMusicVolumeChange);
    RegisterMessage("OnSFXVolumeChange", &Tolmek_controllerDetector::OnSFXVolumeChange);
    RegisterMessage("OnVoiceVolumeChange", &Tolmek_controllerDetector::OnVoiceVolumeChange);
    RegisterMessage("OnMasterVolumChange", &Tolmek_controllerDetector::OnMasterVolumChange);
    RegisterMessage("OnCameraHeightChange", &Tolmek_controllerDetector::OnCameraHeightChange);
    RegisterMessage("OnCameraDistanceChange", &Tolmek_controllerDetector::OnCameraDistanceChange);
}

void Tolmek_controllerDetector::OnActivated() { OnPanelOpened(); }
void Tolmek_controllerDetector::OnDeactivated() { OnPanelHidden(); }
void Tolmek_controllerDetector::OnDestroyed() { OnPanelClosed(); }

void Tolmek_controllerDetector::OnPanelOpened() {
    // The widget and handler calls below may run code that destroys this object. The tests of self
    // end the work in that case, before more members are used.
    const engine::Ref<Tolmek_controllerDetector> self(this);
    // Each Settings volume is set before its slider moves, so code run by the slider change
    // already finds the restored level. A missing preference gives 0.5.
    Settings::MusicVolume = PlayerPrefsWrapper::GetFloat("MusicVolume", 0.5f);
    SetSlider(musicVolume.get(), Settings::MusicVolume);
    Settings::SFXVolume = PlayerPrefsWrapper::GetFloat("SFXVolume", 0.5f);
    SetSlider(sfxVolume.get(), Settings::SFXVolume);
    Settings::VoiceVolume = PlayerPrefsWrapper::GetFloat("VoiceVolume", 0.5f);
    SetSlider(voiceVolume.get(), Settings::VoiceVolume);
    if (!self) return;
    const float height = engine::PlayerPrefs::GetFloat("CameraHeight", 0.5f);
    SetSlider(camHeightSlider.get(), height);
    // The value is read back from the slider, so the camera and the preference follow what the
    // slider ends up holding. Without a slider the stored value is used.
    OnCameraHeightChange(camHeightSlider ? camHeightSlider->sliderValue() : height);
    const float distance = engine::PlayerPrefs::GetFloat("CameraDistance", 0.5f);
    SetSlider(camDistanceSlider.get(), distance);
    OnCameraDistanceChange(camDistanceSlider ? camDistanceSlider->sliderValue() : distance);
    if (self) detect();
}

// No handler in this class calls Save itself, so a long run of slider changes ends in this one
// call.
void Tolmek_controllerDetector::OnPanelHidden() { PlayerPrefsWrapper::Save(); }

void Tolmek_controllerDetector::OnPanelClosed() {
    if (CarControls* controls = CarControls::instance.get()) controls->UpdateControlSettings();
}

void Tolmek_controllerDetector::DoDetect() { detect(); }

void Tolmek_controllerDetector::ShowLayout() { GuiManager::PushGui("ControlsLayout", InGame ? "Settings_ingame" : "Settings"); }

// Works in a fixed order: the controller button, the boxes, the sliders, and last the flag
// followed by three direct handler calls. On the first run, handlers that check the flag therefore
// ignore whatever filling the widgets sets off.
void Tolmek_controllerDetector::detect() {
    const engine::Ref<Tolmek_controllerDetector> self(this);
    const std::string type = CarControls::GetControllerType();
    UIRadioButton* chosen = nullptr;
    const std::pair<const char*, UIRadioButton*> buttons[] = {
        {"Accelerometer", acceleratingButton.get()}, {"Joypad", joypadButton.get()},
        {"Joystick", joystickButton.get()},          {"OldJoystick", joystickButtonOld.get()},
        {"Steering", steeringButton.get()},          {"Keyboard", keyboardButton.get()},
        {"MotionsStick", motionsStickButton.get()},
    };
    for (const auto& [name, button] : buttons) {
        if (!button) continue;
        // Cleared on each assigned button, so that afterwards just the chosen one has it set and
        // an earlier choice is not left marked. A type that matches no assigned button leaves
        // chosen null, and none is activated.
        button->activateOnEnable = false;
        if (type == name) chosen = button;
    }
    if (chosen) {
        chosen->Activate(MessageArg{engine::Value(chosen->gameObject())});
        // Activate may have destroyed the panel, so self is tested before chosen, a raw pointer,
        // is used again.
        if (!self) return;
        chosen->activateOnEnable = true;
    }

    // The second argument is the state used when nothing is stored: vibration, the drifting button
    // and EnableMoga start on, while auto-accelerate, flip and stability start off.
    ShowChecked(autoAccelerate.get(), ProfileTrue("AutoAccelerate", "false"));
    ShowChecked(enableMoga.get(), ProfileTrue("EnableMoga", "true"));
    const bool vibration = ProfileTrue("Vibration", "true");
    ShowChecked(autoVibration.get(), vibration);
    // The field is also written directly because the OnVibration call at the end of detect reads
    // it from the box, not from the preference.
    if (autoVibration) autoVibration->isChecked = vibration;
    const bool driftButton = ProfileTrue("showDriftingButton", "true");
    ShowChecked(showDriftingButton.get(), driftButton);
    if (showDriftingButton) showDriftingButton->isChecked = driftButton;
    ShowChecked(flipControl.get(), ProfileTrue("ControlFlip", "false"));
    ShowChecked(stableControl.get(), ProfileTrue("CarStability", "false"));
    if (!self) return;

    // These two are stored as numbers, not as "true" or "false" texts; any value but 1 shows an
    // unticked box.
    ShowChecked(fixCam.get(), PlayerPrefsWrapper::GetInt("FixedCamEnabled", 0) == 1);
    ShowChecked(driftCam.get(), PlayerPrefsWrapper::GetInt("DriftCamEnabled", 0) == 1);
    ShowChecked(newCamSystem.get(), MobileSettings::isNewCameraSystem());

    SetSlider(steeringSensitivity.get(), PlayerPrefsWrapper::GetFloat("SteeringSensitivity", DefaultSteeringSensitivity));
    SetSlider(tiltSensitivity.get(), PlayerPrefsWrapper::GetFloat("AccelerometerSensitivity", DefaultAccelerometerSensitivity));
    SetSlider(joypadSensitivity.get(), PlayerPrefsWrapper::GetFloat("JoypadSensitivity", DefaultJoypadSensitivity));
    SetSlider(joystickSensitivity.get(), PlayerPrefsWrapper::GetFloat("JoystickSensitivity", DefaultJoystickSensitivity));
    SetSlider(stableSlider.get(), PlayerPrefsWrapper::GetFloat("StableSensitivity", 1.0f));
    if (!self) return;

    // Set before the calls below, since OnVibration and OnFlipControl store nothing while it is
    // false. This class's code here does not clear it again, so on a later opening the handlers
    // are already live while the widgets are filled.
    loadedfromPref = true;
    OnVibration(autoVibration && autoVibration->isChecked);
    OnFlipControl(OwnState(flipControl.get()));
    ToggleStability(OwnState(stableControl.get()));
}

void Tolmek_controllerDetector::StoreToggle(const char* key, bool on) {
    // Without this test, a box reporting its starting state during the first fill could replace
    // the player's stored choice.
    if (loadedfromPref) PlayerPrefsWrapper::SetString(key, Text(on));
}

void Tolmek_controllerDetector::OnVibration(bool on) {
    if (!loadedfromPref) return;
    // The setting switches the gyroscope input, so the direct call from detect applies the stored
    // state as well as showing it.
    engine::Input::SetGyroEnabled(on);
    PlayerPrefsWrapper::SetString("Vibration", Text(on));
}

void Tolmek_controllerDetector::OnFlipControl(bool on) { StoreToggle("ControlFlip", on); }
void Tolmek_controllerDetector::OnShowDriftingButton(bool on) { StoreToggle("showDriftingButton", on); }
void Tolmek_controllerDetector::OnAutoAccelerate(bool on) { StoreToggle("AutoAccelerate", on); }
void Tolmek_controllerDetector::OnEnableMoga(bool on) { StoreToggle("EnableMoga", on); }

void Tolmek_controllerDetector::OnFixedCamEnabled(bool on) {
    if (!loadedfromPref) return;
    // BuildCamList is given no argument, so the flag is put in both preference stores before it
    // runs. detect reads back the wrapper's copy.
    PlayerPrefsWrapper::SetInt("FixedCamEnabled", on ? 1 : 0);
    engine::PlayerPrefs::SetInt("FixedCamEnabled", on ? 1 : 0);
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->BuildCamList();
}

void Tolmek_controllerDetector::OnDriftCamEnabled(bool on) {
    if (!loadedfromPref) return;
    // Same order as for the fixed camera: both stores first, then the camera's list.
    PlayerPrefsWrapper::SetInt("DriftCamEnabled", on ? 1 : 0);
    engine::PlayerPrefs::SetInt("DriftCamEnabled", on ? 1 : 0);
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->BuildCamList();
}

void Tolmek_controllerDetector::OnNewCameraSystem(bool on) {
    if (!loadedfromPref) return;
    MobileSettings::SetisNewCameraSystem(on);
    // The camera's call has the opposite sense, hence the negation: ticking the box passes false
    // for the old system.
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->SetOldCameraSystem(!on);
}

void Tolmek_controllerDetector::OnEnableBallSound(bool on) {
    if (!loadedfromPref) return;
    MobileSettings::SetisBallSoundEnabled(on);
    GameSession* session = GameSession::Instance.get();
    // The ball is reached through the session. If the session, the ball or its bouncer is absent,
    // just the MobileSettings value changes.
    NetworkBall* ball = session ? session->myBall.get() : nullptr;
    if (auto* bouncer = ball ? ball->GetComponent<SoccerBallBouncer>() : nullptr) bouncer->enableBallSound = on;
}

// Applies the state without checking loadedfromPref or writing a preference. The stability slider
// is shown or hidden along with it, and the relay is told when there is one.
void Tolmek_controllerDetector::ToggleStability(bool on) {
    if (stableSlider) stableSlider->gameObject()->SetActive(on);
    if (RelayGUIInput* relay = RelayGUIInput::instance.get()) relay->EnableStability(on);
}

void Tolmek_controllerDetector::StoreSensitivity(const char* key, const char* logText, float v) {
    if (!loadedfromPref) return;
    PlayerPrefsWrapper::SetFloat(key, v);
    Debug::Log(std::string(logText) + std::to_string(v), this);
}

void Tolmek_controllerDetector::OnSteeringSensitivityChange(float v) {
    StoreSensitivity("SteeringSensitivity", "OnSteeringSensitivityChange ", v);
}
void Tolmek_controllerDetector::OnTiltSensitivityChange(float v) {
    // The key does not follow the handler's name. detect fills the tilt slider from
    // "AccelerometerSensitivity", so the two places must change together.
    StoreSensitivity("AccelerometerSensitivity", "OnTiltSensitivityChange ", v);
}
void Tolmek_controllerDetector::OnJoypadSensitivityChange(float v) {
    StoreSensitivity("JoypadSensitivity", "OnJoypadSensitivityChange ", v);
}
void Tolmek_controllerDetector::OnJoystickSensitivityChange(float v) {
    StoreSensitivity("JoystickSensitivity", "OnJoystickSensitivityChange ", v);
}

void Tolmek_controllerDetector::OnStabilityChange(float v) {
    // Tested here although StoreSensitivity tests it too, because ToggleStability does not.
    // Otherwise a change reported while detect first sets the slider would switch stability on.
    if (!loadedfromPref) return;
    StoreSensitivity("StableSensitivity", "OnStableSensitivityChange ", v);
    ToggleStability(true);
}

// Applies the level without storing it, so the next opening of the panel goes back to the
// preference. OnMusicVolumeChange is the variant that stores.
void Tolmek_controllerDetector::_OnMusicVolumeChange(float v) {
    Settings::MusicVolume = v;
    NotifyChat();
    SetChannel(ControlAudioVolume::AudioType::Music, AudioTypeKavo::Music, v);
}

// The SFX counterpart, which likewise leaves the preference alone.
void Tolmek_controllerDetector::_OnSFXVolumeChange(float v) {
    Settings::SFXVolume = v;
    Debug::Log("OnSFXVolumeChange " + std::to_string(v));
    NotifyChat();
    SetChannel(ControlAudioVolume::AudioType::SFX, AudioTypeKavo::SFX, v);
}

void Tolmek_controllerDetector::OnMusicVolumeChange(float v) {
    Settings::MusicVolume = v;
    // There is no loadedfromPref test here: if setting the slider in OnPanelOpened leads to this
    // handler, it stores the level the slider reports.
    PlayerPrefsWrapper::SetFloat("MusicVolume", v);
    NotifyChat();
    SetChannel(ControlAudioVolume::AudioType::Music, AudioTypeKavo::Music, v);
}

void Tolmek_controllerDetector::OnSFXVolumeChange(float v) {
    Settings::SFXVolume = v;
    PlayerPrefsWrapper::SetFloat("SFXVolume", v);
    NotifyChat();
    SetChannel(ControlAudioVolume::AudioType::SFX, AudioTypeKavo::SFX, v);
}

void Tolmek_controllerDetector::OnVoiceVolumeChange(float v) {
    // Unlike music and SFX, voice drives no audio binders from here; the new level goes out
    // through Settings and the chat button.
    Settings::VoiceVolume = v;
    PlayerPrefsWrapper::SetFloat("VoiceVolume", v);
    NotifyChat();
}

void Tolmek_controllerDetector::OnMasterVolumChange(float v) {
    PlayerPrefsWrapper::SetFloat("MasterVolum", v);
    Settings::SFXVolume = v;
    Debug::Log("OnMasterVolumChange " + std::to_string(v), this);
    // Unlike SetChannel this does not compare audioType, so each binder found takes v in place of
    // the level set for its own channel.
    for (auto* binder : engine::FindObjectsOfType<ControlAudioVolume>()) binder->SetVolume(v);
}

void Tolmek_controllerDetector::OnCameraHeightChange(float v) {
    // Stored before the camera is looked up: the camera calls below are given no value, and
    // without a camera the choice is still kept for the next opening. OnPanelOpened reads the same
    // engine store, not the wrapper.
    engine::PlayerPrefs::SetFloat("CameraHeight", v);
    SoccerCamera* camera = SoccerCamera::Instance.get();
    if (!camera) return;
    camera->SetCamHeight();
    engine::GameObject* go = camera->gameObject();
    if (auto* look = go->GetComponent<CamSmoothLookAtFromPos>()) look->SetCameraHeight();
    // The camera object can carry several of these components, so each one is told, while a single
    // look component is expected.
    for (auto* follow : go->GetComponents<CamSmoothFollow>()) follow->SetCameraHeight();
}

void Tolmek_controllerDetector::OnCameraDistanceChange(float v) {
    // As with the height, the store is written first and the camera and its components are told
    // afterwards.
    engine::PlayerPrefs::SetFloat("CameraDistance", v);
    SoccerCamera* camera = SoccerCamera::Instance.get();
    if (!camera) return;
    camera->SetCamDistance();
    engine::GameObject* go = camera->gameObject();
    if (auto* look = go->GetComponent<CamSmoothLookAtFromPos>()) look->SetCameraDistance();
    for (auto* follow : go->GetComponents<CamSmoothFollow>()) follow->SetCameraDistance();
}

void Tolmek_controllerDetector::RemapReferences(const engine::ReferenceMap& map) {
    // The loops are split by widget type because one braced list of pointers needs a single
    // element type. A new widget reference must be added to the list of its type, or the map never
    // sees it.
    for (auto* r : {&keyboardButton, &steeringButton, &joypadButton, &joystickButton, &joystickButtonOld, &acceleratingButton,
                   &motionsStickButton})
        map.Remap(*r);
    for (auto* r : {&autoAccelerate, &enableMoga, &autoVibration, &showDriftingButton, &flipControl, &stableControl, &fixCam,
                    &driftCam, &newCamSystem})
        map.Remap(*r);
    for (auto* r : {&steeringSensitivity, &tiltSensitivity, &joypadSensitivity, &joystickSensitivity, &stableSlider,
                    &musicVolume, &sfxVolume, &voiceVolume, &camHeightSlider, &camDistanceSlider})
        map.Remap(*r);
}
