/*
 * Opens the settings panel on the fixture's screen and checks both directions: stored values
 * reaching the controls, and control messages reaching the stores, the audio sources, the cameras
 * and the car. A test prepares the stored values and any live objects first, then calls Build and
 * Open, because opening is what fills the controls and applies the settings. After that it sends
 * the panel the same messages the controls would send. Two stores are in play, the wrapper with
 * its profile prefix and the plain engine prefs, and a check has to read the one its handler
 * writes.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SettingsPanelFixture.h"
#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UISlider.h"
#include "menus/ChatButton.h"
#include "menus/ControlAudioVolume.h"
#include "menus/Settings.h"
#include "menus/Tolmek_controllerDetector.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/CamSmoothLookAtFromPos.h"
#include "race_view/cameras/SoccerCamera.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UIRadioButton.h"

namespace {

using SettingsPanel = SettingsPanelFixture;

// A car control that only holds what it is given.
class HeldControl : public CarControl {
public:
    // The car actions do nothing, so the stability fields the panel writes can be read back
    // unchanged.
    void FixCenterOfMass() override {}
    void DisableCar() override {}
    void SelectCar() override {}
};

// The designed volume has to be set before the binder is added, as the binder takes it as the base
// that the channel volume is multiplied with. The source does not play by itself, since only its
// volume is of interest.
ControlAudioVolume* Binder(ControlAudioVolume::AudioType type, float designed) {
    auto* go = engine::GameObject::Create("Sound");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->volume = designed;
    auto* binder = go->AddComponent<ControlAudioVolume>();
    binder->audioType = type;
    return binder;
}

float VolumeOf(ControlAudioVolume* binder) { return binder->audio()->volume; }

TEST_F(SettingsPanel, AFreshProfileFillsTheDefaultsAndStoresNothingAtTheFirstFilling) {
    Build();
    Open();
    struct Slider {
        const char* name;
        engine::UISlider* slider;
        float expected;
    };
    // Sensitivities start at 1.0 except the joystick's, which starts at 0.5 like the volumes and
    // the camera sliders.
    for (const Slider& s : std::vector<Slider>{{"steering", panel->steeringSensitivity.get(), 1.0f},
                                               {"tilt", panel->tiltSensitivity.get(), 1.0f},
                                               {"joypad", panel->joypadSensitivity.get(), 1.0f},
                                               {"joystick", panel->joystickSensitivity.get(), 0.5f},
                                               {"music", panel->musicVolume.get(), 0.5f},
                                               {"sfx", panel->sfxVolume.get(), 0.5f},
                                               {"voice", panel->voiceVolume.get(), 0.5f},
                                               {"height", panel->camHeightSlider.get(), 0.5f},
                                               {"distance", panel->camDistanceSlider.get(), 0.5f}})
        EXPECT_FLOAT_EQ(s.slider->sliderValue(), s.expected) << s.name;
    struct Box {
        const char* name;
        UICheckboxDynamic* box;
        bool ticked;
    };
    for (const Box& b : std::vector<Box>{{"vibration", panel->autoVibration.get(), true},
                                         {"moga", panel->enableMoga.get(), true},
                                         {"drift button", panel->showDriftingButton.get(), true},
                                         {"auto accelerate", panel->autoAccelerate.get(), false},
                                         {"flip", panel->flipControl.get(), false},
                                         {"stability", panel->stableControl.get(), false},
                                         {"fixed cam", panel->fixCam.get(), false}})
        EXPECT_EQ(Ticked(b.box), b.ticked) << b.name;
    // The fixture set this to zero, so 0.5 shows that opening the panel loaded the default into
    // the live settings as well as into the slider.
    EXPECT_FLOAT_EQ(Settings::MusicVolume, 0.5f);
    EXPECT_TRUE(panel->loadedfromPref);
    // The scheme the car controls fall back to when none is stored.
    UIRadioButton* fallback = CarControls::GetControllerType() == "Keyboard" ? panel->keyboardButton.get() : panel->joypadButton.get();
    EXPECT_TRUE(fallback->isActive);
    EXPECT_TRUE(fallback->activateOnEnable);
    // The strength slider shows only while the stability assist is on, and a fresh profile has it
    // off.
    EXPECT_FALSE(panel->stableSlider->gameObject()->activeSelf());

    // Giving a slider its value could itself send a change message. Neither a log line nor a
    // stored key may appear, or the first opening would turn defaults into saved choices.
    EXPECT_FALSE(log.Contains("OnSteeringSensitivityChange "));
    for (const char* key : {"SteeringSensitivity", "AutoAccelerate", "EnableMoga", "showDriftingButton", "FixedCamEnabled"})
        EXPECT_FALSE(PlayerPrefsWrapper::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefsWrapper::GetString("Vibration"), "true");   // applied once the filling is done

    const auto prefsFile = std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.json";
    // The file is removed first, so finding it again after hiding proves a new save and not an old
    // one.
    std::filesystem::remove(prefsFile);
    root->SetActive(false);
    EXPECT_TRUE(std::filesystem::exists(prefsFile));   // hiding saves the store
}

TEST_F(SettingsPanel, EachHandlerWritesItsStore) {
    // Stored beforehand for the master volume case below, which must change the live effects
    // volume and leave this 0.6 alone.
    PlayerPrefsWrapper::SetFloat("SFXVolume", 0.6f);
    Build();
    Open();
    struct Case {
        const char* message;
        // One value type carries both booleans and floats, so all handlers fit in a single table.
        engine::Value arg;
        std::function<bool()> stored;
    };
    // The checks differ in which store they read: the fixed and drift camera choices go to both,
    // while the new camera system, the ball sound, the camera height and the distance are read
    // from the plain engine prefs. Floats are compared exactly, so a store has to give back the
    // very value it was handed.
    const std::vector<Case> cases = {
        {"OnAutoAccelerate", true, [] { return PlayerPrefsWrapper::GetString("AutoAccelerate") == "true"; }},
        {"OnEnableMoga", false, [] { return PlayerPrefsWrapper::GetString("EnableMoga") == "false"; }},
        {"OnShowDriftingButton", false, [] { return PlayerPrefsWrapper::GetString("showDriftingButton") == "false"; }},
        {"OnFlipControl", true, [] { return PlayerPrefsWrapper::GetString("ControlFlip") == "true"; }},
        {"OnVibration", false, [] { return PlayerPrefsWrapper::GetString("Vibration") == "false"; }},
        {"OnFixedCamEnabled", true,
         [] { return PlayerPrefsWrapper::GetInt("FixedCamEnabled") == 1 && engine::PlayerPrefs::GetInt("FixedCamEnabled") == 1; }},
        {"OnDriftCamEnabled", true,
         [] { return PlayerPrefsWrapper::GetInt("DriftCamEnabled") == 1 && engine::PlayerPrefs::GetInt("DriftCamEnabled") == 1; }},
        {"OnNewCameraSystem", true, [] { return engine::PlayerPrefs::GetString("NewCameraSystem") == "true"; }},
        {"OnEnableBallSound", false, [] { return engine::PlayerPrefs::GetString("EnableBallSound") == "false"; }},
        {"OnSteeringSensitivityChange", 0.25f, [] { return PlayerPrefsWrapper::GetFloat("SteeringSensitivity") == 0.25f; }},
        {"OnTiltSensitivityChange", 0.75f, [] { return PlayerPrefsWrapper::GetFloat("AccelerometerSensitivity") == 0.75f; }},
        {"OnJoypadSensitivityChange", 0.5f, [] { return PlayerPrefsWrapper::GetFloat("JoypadSensitivity") == 0.5f; }},
        {"OnJoystickSensitivityChange", 0.125f, [] { return PlayerPrefsWrapper::GetFloat("JoystickSensitivity") == 0.125f; }},
        {"OnStabilityChange", 0.7f, [] { return PlayerPrefsWrapper::GetFloat("StableSensitivity") == 0.7f; }},
        {"OnMusicVolumeChange", 0.2f,
         [] { return PlayerPrefsWrapper::GetFloat("MusicVolume") == 0.2f && Settings::MusicVolume == 0.2f; }},
        {"OnVoiceVolumeChange", 0.9f,
         [] { return PlayerPrefsWrapper::GetFloat("VoiceVolume") == 0.9f && Settings::VoiceVolume == 0.9f; }},
        {"OnMasterVolumChange", 0.3f,
         [] {
             // The master volume is kept under its own key and overrides the live effects volume
             // with 0.3, while the stored effects volume stays at 0.6.
             return PlayerPrefsWrapper::GetFloat("MasterVolum") == 0.3f && Settings::SFXVolume == 0.3f &&
                    PlayerPrefsWrapper::GetFloat("SFXVolume") == 0.6f;
         }},
        {"OnCameraHeightChange", 0.8f, [] { return engine::PlayerPrefs::GetFloat("CameraHeight") == 0.8f; }},
        {"OnCameraDistanceChange", 0.1f, [] { return engine::PlayerPrefs::GetFloat("CameraDistance") == 0.1f; }},
    };
    for (const Case& c : cases) {
        // Stops at a handler the panel does not have, so a misspelt message is reported as such
        // and not as a store that failed to change.
        ASSERT_TRUE(panel->HasMessage(c.message)) << c.message;
        root->SendMessage(c.message, c.arg);
        // All cases run on one panel, so earlier choices still stand. Each check therefore runs
        // right after its own message.
        EXPECT_TRUE(c.stored()) << c.message;
    }
    EXPECT_TRUE(log.Contains("OnSteeringSensitivityChange 0.25"));
    EXPECT_TRUE(log.Contains("OnStableSensitivityChange 0.7"));
    EXPECT_TRUE(panel->stableSlider->gameObject()->activeSelf());   // a strength change turns the assist on
}

TEST_F(SettingsPanel, VolumesReachTheirChannelsAndTheChatButton) {
    // The chat button and the three sources exist before the panel opens, so they also receive the
    // volumes applied at opening.
    auto* chat = engine::GameObject::Create("Chat Button")->AddComponent<ChatButton>();
    auto* music = Binder(ControlAudioVolume::AudioType::Music, 0.8f);
    auto* sfx = Binder(ControlAudioVolume::AudioType::SFX, 1.0f);
    auto* voice = Binder(ControlAudioVolume::AudioType::Voice, 1.0f);
    Build();
    Open();
    RunFrames(1);
    // The designed 0.8 times the default music volume of 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.4f);

    root->SendMessage("OnMusicVolumeChange", 1.0f);
    // At full music volume the source returns to its designed 0.8. The effects source stays at 1.0
    // times 0.5, so the message touched one channel only.
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.8f);
    EXPECT_FLOAT_EQ(VolumeOf(sfx), 0.5f);
    EXPECT_FLOAT_EQ(chat->orginalMusicVolume, 1.0f);

    root->SendMessage("OnVoiceVolumeChange", 0.1f);
    EXPECT_FLOAT_EQ(VolumeOf(voice), 0.5f);   // the voice slider moves no source
    EXPECT_FLOAT_EQ(chat->orginalVoiceVolume, 0.1f);
    EXPECT_FLOAT_EQ(Settings::VoiceVolume, 0.1f);

    root->SendMessage("OnMasterVolumChange", 0.3f);
    // The master volume reaches all three channels, each scaled by its own designed volume: 0.3
    // times 0.8 is 0.24 for music, and 0.3 for the other two.
    for (auto* binder : {music, sfx, voice}) EXPECT_NEAR(VolumeOf(binder), 0.3f * binder->init_volumes[0], 1e-6f);
    EXPECT_TRUE(log.Contains("OnMasterVolumChange 0.3"));

    // A static twin of the handler, called without a panel. It moves the live sources and writes
    // the log line.
    Tolmek_controllerDetector::_OnSFXVolumeChange(0.7f);
    EXPECT_FLOAT_EQ(VolumeOf(sfx), 0.7f);
    EXPECT_FLOAT_EQ(PlayerPrefsWrapper::GetFloat("SFXVolume", 0.5f), 0.5f);   // the twins store nothing
    EXPECT_TRUE(log.Contains("OnSFXVolumeChange 0.7"));
}

TEST_F(SettingsPanel, CameraChoicesReachALiveChaseCamera) {
    auto* rig = engine::GameObject::Create("CameraRig");
    auto* camera = rig->AddComponent<SoccerCamera>();
    auto* look = rig->AddComponent<CamSmoothLookAtFromPos>();
    // Two follow components sit on the same rig, so updating just the first one found would fail
    // the check below.
    const std::vector<CamSmoothFollow*> follows{rig->AddComponent<CamSmoothFollow>(), rig->AddComponent<CamSmoothFollow>()};
    Build(true);
    Open();
    RunFrames(1);
    // The fixed camera is absent until it is chosen. Counting, and not just finding, also catches
    // a choice that adds it twice.
    EXPECT_EQ(std::count(camera->camList.begin(), camera->camList.end(), CamType::FixedCam), 0);

    root->SendMessage("OnFixedCamEnabled", true);
    EXPECT_EQ(std::count(camera->camList.begin(), camera->camList.end(), CamType::FixedCam), 1);

    root->SendMessage("OnCameraHeightChange", 0.8f);
    // The two names differ only in case: the capital one is the base height, and the other is the
    // base plus the slider value.
    EXPECT_FLOAT_EQ(camera->camHeight, camera->CamHeight + 0.8f);
    // The same 0.8 means something else to each component: 2.8 for this one, and 1 + 4 * 0.8 = 4.2
    // for the two follow cameras.
    EXPECT_FLOAT_EQ(look->positionY, 2.8f);
    for (auto* follow : follows) EXPECT_FLOAT_EQ(follow->height, 1.0f + 4.0f * 0.8f);

    root->SendMessage("OnNewCameraSystem", true);
    EXPECT_FALSE(camera->OldCameraSystem());
}

TEST_F(SettingsPanel, StoredFlipAndStabilitySurviveTheFirstOpeningAndReachTheRelay) {
    PlayerPrefsWrapper::SetString("ControlFlip", "true");
    PlayerPrefsWrapper::SetString("CarStability", "true");
    PlayerPrefsWrapper::SetFloat("StableSensitivity", 0.4f);
    auto* control = engine::GameObject::Create("Car")->AddComponent<HeldControl>();
    auto* relay = engine::GameObject::Create("MAIN")->AddComponent<RelayGUIInput>();
    // The relay is how the panel finds the car, so the link must be in place before the panel
    // opens.
    relay->currentCarControl = control;
    Build(true);
    Open();
    // Both boxes start unticked, so a first filling that wrote its state back would turn the
    // stored "true" values into "false". The boxes and the stores are checked for that reason.
    EXPECT_TRUE(panel->flipControl->isChecked);
    EXPECT_TRUE(Ticked(panel->stableControl.get()));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("ControlFlip"), "true");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("CarStability"), "true");
    // Opening alone must pass the stored assist and its strength of 0.4 to the car, without a
    // click.
    EXPECT_TRUE(control->enableStability);
    EXPECT_FLOAT_EQ(control->stableValue, 0.4f);
    EXPECT_TRUE(panel->stableSlider->gameObject()->activeSelf());

    panel->stableControl->OnClick();   // unticking stores and turns the assist off
    EXPECT_EQ(PlayerPrefsWrapper::GetString("CarStability"), "false");
    EXPECT_FALSE(control->enableStability);
}

TEST_F(SettingsPanel, TheStoredControlTypeMarksItsButtonAndClosingUpdatesTheControls) {
    struct Case {
        const char* stored;
        const char* active;   // empty: none
    };
    for (const Case& c : std::vector<Case>{{"Steering", "Steering"}, {"Accelerometer", "Accelerometer"},
                                           {"OldJoystick", "OldJoystick"}, {"Hovercraft", ""}}) {
        // Written before the panel is built, as the stored type is read when the panel opens.
        PlayerPrefsWrapper::SetString("ControlType", c.stored);
        Build();
        Open();
        // Every button is compared, so a case passes only if the named one is on and the other
        // five are off.
        for (UIRadioButton* b : {panel->keyboardButton.get(), panel->steeringButton.get(), panel->joypadButton.get(),
                                 panel->joystickButton.get(), panel->joystickButtonOld.get(), panel->acceleratingButton.get()})
            EXPECT_EQ(b->isActive, b->gameObject()->name() == c.active) << c.stored << " " << b->gameObject()->name();
        // Destroyed at once, as the next round's buttons use the same group number and must not
        // meet these.
        engine::DestroyImmediate(root);
    }

    auto* controls = engine::GameObject::Create("CarControls")->AddComponent<CarControls>();
    // The panel is tested against this instance, which is set by hand. It is static, so it is
    // cleared at the end and does not point at a dead object in the next test.
    CarControls::instance = controls;
    PlayerPrefsWrapper::SetString("ControlType", "Joypad");
    Build(true);
    Open();
    EXPECT_EQ(log.CountContaining("update controls...."), 0);
    // A deferred destroy, so a frame has to pass before the closing work is done. The controls are
    // to be updated exactly once, and not at all on opening.
    engine::Destroy(root);
    RunFrames(1);
    EXPECT_EQ(log.CountContaining("update controls...."), 1);
    CarControls::instance = nullptr;
}

TEST_F(SettingsPanel, TamperedStoredSettingsReadAsTheirDefaults) {
    // Goes through the wrapper, so the value is stored together with its check.
    PlayerPrefsWrapper::SetFloat("MusicVolume", 0.9f);
    const std::string profile = PlayerPrefsWrapper::GetCurrentProfile();
    // Writes under the wrapper's own key, the profile name followed by the setting name, and
    // leaves the check for 0.9 as it was. The two no longer agree, so the panel must show the
    // default 0.5 and neither 0.9 nor 0.1.
    engine::PlayerPrefs::SetFloat(profile + "MusicVolume", 0.1f);       // edited outside the game
    engine::PlayerPrefs::SetString(profile + "ControlType", "Steering");   // without its check
    Build();
    Open();
    EXPECT_FLOAT_EQ(panel->musicVolume->sliderValue(), 0.5f);
    EXPECT_FLOAT_EQ(Settings::MusicVolume, 0.5f);
    // The raw control type has no check beside it, so it counts as not stored and its button stays
    // off.
    EXPECT_FALSE(panel->steeringButton->isActive);
}

TEST_F(SettingsPanel, ShowLayoutOpensTheEditorUnderItsScreen) {
    Build(true);
    Open();
    // The log line that names the editor screen is the one result checked, so the test covers the
    // request and not the layout editor itself.
    root->SendMessage("ShowLayout");
    EXPECT_TRUE(log.Contains("ControlsLayout"));   // the editor screen is not in the resources yet
}

} // namespace
