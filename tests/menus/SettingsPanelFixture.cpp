/*
 * Puts together the settings screen that the panel tests open. Build creates an inactive root,
 * adds the panel to it and fills the panel's fields with controls made by Box, Slider and Radio.
 * Boxes and sliders are given the root as the receiver of their messages, so moving one calls a
 * handler on the panel. Open then activates the root, and only after that can a test expect the
 * controls to be filled. Settings that live in statics are reset before and after each test.
 */
#include "SettingsPanelFixture.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISlider.h"
#include "menus/Settings.h"
#include "menus/Tolmek_controllerDetector.h"
#include "startup/QualityManager.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIRadioButton.h"
#include "ui/UITextureDynamic.h"

namespace {
// Everything hangs below the root, so a test clears the whole screen by destroying that one
// object.
engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}
} // namespace

void SettingsPanelFixture::SetUp() {
    MenusFixture::SetUp();
    Settings::Initialized = false;
    // The volumes start at zero, so a test that later reads 0.5 knows the panel has loaded it.
    Settings::MusicVolume = Settings::SFXVolume = Settings::VoiceVolume = 0.0f;
    QualityManager::ResetForTests();
}

void SettingsPanelFixture::TearDown() {
    Settings::Initialized = false;
    QualityManager::ResetForTests();
    MenusFixture::TearDown();
}

// The message is the name of the handler called on the root, and the key is the stored value the
// box itself looks after.
UICheckboxDynamic* SettingsPanelFixture::Box(const std::string& name, const std::string& message, const std::string& key) {
    auto* go = Under(root, name);
    auto* box = go->AddComponent<UICheckboxDynamic>();
    box->checkmark = Under(go, "Checkmark")->AddComponent<UITextureDynamic>();
    box->target = root;
    box->functionName = message;
    box->checkKey = key;
    // The boxes without a key are filled by the panel alone.
    box->useDefault = !key.empty();
    return box;
}

engine::UISlider* SettingsPanelFixture::Slider(const std::string& name, const std::string& message) {
    auto* slider = Under(root, name)->AddComponent<engine::UISlider>();
    slider->eventReceiver = root;
    slider->functionName = message;
    return slider;
}

UIRadioButton* SettingsPanelFixture::Radio(const std::string& name) {
    auto* radio = Under(root, name)->AddComponent<UIRadioButton>();
    // All six buttons need the same number here, as it is what makes them one group.
    radio->myGroup = 7;
    return radio;
}

// Fields must be filled before Open, as the panel reads them when it wakes. The button names
// matter as well: a test compares them with the stored control type, so "OldJoystick" cannot be
// renamed on its own.
void SettingsPanelFixture::Build(bool inGame) {
    root = engine::GameObject::Create("SettingsRoot");
    root->SetActive(false);
    panel = root->AddComponent<Tolmek_controllerDetector>();
    panel->InGame = inGame;
    panel->keyboardButton = Radio("Keyboard");
    panel->steeringButton = Radio("Steering");
    panel->joypadButton = Radio("Joypad");
    panel->joystickButton = Radio("Joystick");
    panel->joystickButtonOld = Radio("OldJoystick");
    panel->acceleratingButton = Radio("Accelerometer");
    panel->autoAccelerate = Box("AutoAccelerate", "OnAutoAccelerate");
    panel->enableMoga = Box("EnableMoga", "OnEnableMoga");
    panel->autoVibration = Box("Vibration", "OnVibration");
    panel->showDriftingButton = Box("DriftButton", "OnShowDriftingButton");
    // This box and the next are the two with a key, so they load their own stored value besides
    // being filled by the panel.
    panel->flipControl = Box("Flip", "OnFlipControl", "ControlFlip");
    panel->stableControl = Box("Stability", "ToggleStability", "CarStability");
    panel->fixCam = Box("FixedCam", "OnFixedCamEnabled");
    panel->driftCam = Box("DriftCam", "OnDriftCamEnabled");
    panel->newCamSystem = Box("NewCam", "OnNewCameraSystem");
    panel->steeringSensitivity = Slider("Steering", "OnSteeringSensitivityChange");
    panel->tiltSensitivity = Slider("Tilt", "OnTiltSensitivityChange");
    panel->joypadSensitivity = Slider("JoypadSens", "OnJoypadSensitivityChange");
    panel->joystickSensitivity = Slider("JoystickSens", "OnJoystickSensitivityChange");
    panel->stableSlider = Slider("StableSens", "OnStabilityChange");
    panel->musicVolume = Slider("Music", "OnMusicVolumeChange");
    panel->sfxVolume = Slider("SFX", "OnSFXVolumeChange");
    panel->voiceVolume = Slider("Voice", "OnVoiceVolumeChange");
    panel->camHeightSlider = Slider("CamHeight", "OnCameraHeightChange");
    panel->camDistanceSlider = Slider("CamDistance", "OnCameraDistanceChange");
}

void SettingsPanelFixture::Open() { root->SetActive(true); }

// Looks at the checkmark object and not at the box's own state, so it reports what the player
// sees.
bool SettingsPanelFixture::Ticked(UICheckboxDynamic* box) { return box->checkmark->gameObject()->activeSelf(); }
