// The settings as a player meets them: opened from the garage by mouse and by keyboard, the
// music volume dragged and kept across a restart, and the in-race settings from the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GarageStartFixture.h"
#include "car/input/CarControls.h"
#include "content/ui/Theme.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ImageEffects.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISlider.h"
#include "menus/ControlAudioVolume.h"
#include "menus/Settings.h"
#include "menus/SoundManager.h"
#include "race_view/cameras/CamType.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"
#include "support/PlaythroughFixture.h"
#include "ui/UICheckboxDynamic.h"

namespace {

using engine::KeyCode;
namespace theme = content::theme;

// Each test drives the settings through the real interface and then checks several places the
// choice must reach: the control, the static or component that uses it, and PlayerPrefs. The
// helpers find controls by name and turn mouse moves into frames, so a change counts only after
// Step has run. The garage panel is the object "Settings" and the race panel is "Settings_ingame",
// but both are taken as open once "SettingsRoot" shows. Closing is awaited by the panel object
// going away, and what was saved or handed to the race is read after that.
class SettingsPlaythrough : public GarageStartFixture {
protected:
    // A drag along the slider's track from its left end to the share of its length.
    void DragSlider(const std::string& name, float share) {
        // The drag grabs the middle of the track, moves in four steps with a frame after each, and
        // is released at the target. With a rectangle 216 wide the track is 200; a share of 0.2
        // gives left + 40, reached from left + 100 by way of 85, 70 and 55.
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        constexpr int kTrackInset = 8;   // the collider reaches past the track's ends
        const int left = r->x + kTrackInset, width = r->w - 2 * kTrackInset, y = r->y + r->h / 2;
        const int to = left + static_cast<int>(share * static_cast<float>(width) + 0.5f);
        // Rectangles count rows from the top while the mouse position counts from the bottom, so
        // row 0 becomes kHeight - 1.
        const auto at = [](int x, int row) {
            engine::Input::SetMousePosition(static_cast<float>(x), static_cast<float>(kHeight - 1 - row));
        };
        at(left + width / 2, y);
        engine::Input::SetMouseButton(0, true);
        Step();
        for (int i = 1; i <= 4; ++i) {
            at(left + width / 2 + (to - left - width / 2) * i / 4, y);
            Step();
        }
        // The release needs a frame of its own, or the next step of the test would still find the
        // button held.
        engine::Input::SetMouseButton(0, false);
        Step();
    }
    // A missing object or slider gives -1, which lies outside the shares tested here, so the
    // comparison fails instead of a null pointer being read.
    static float SliderValue(const std::string& name) {
        engine::GameObject* go = Live(name);
        auto* slider = go ? go->GetComponent<engine::UISlider>() : nullptr;
        return slider ? slider->sliderValue() : -1.0f;
    }
    // The music source and the volume it was made with.
    static bool MusicAt(float share) {
        // False also means the music is not ready: no manager yet, or a binder that has recorded
        // no starting volumes. The source must play at its starting volume times the share, within
        // about one percent of that starting volume. One made at 0.8 must stand within 0.0081 of
        // 0.4 for a share of 0.5.
        SoundManager* sound = SoundManager::Instance.get();
        auto* binder = sound ? sound->GetComponent<ControlAudioVolume>() : nullptr;
        if (!binder || binder->init_volumes.empty()) return false;
        const float designed = binder->init_volumes[0];
        return std::abs(binder->audio()->volume - designed * share) < 0.01f * std::max(designed, 0.01f) + 1e-4f;
    }
    void OpenSettingsByMouse() {
        ASSERT_TRUE(ClickObject("Settings Button"));
        ASSERT_TRUE(StepUntil([] { return Shown("SettingsRoot"); }, 5.0));
        Step(2);
    }
};

TEST_F(SettingsPlaythrough, TheMusicVolumeDraggedInTheGarageHoldsAfterARestart) {
    OpenSettingsByMouse();
    const engine::Picture frame = Frame();
    EXPECT_TRUE(RectHasInk(frame, {80, 40, 300, 60}, kTextInk, 40, 60)) << "the title";
    ExpectGolden(frame, "tests/playthrough/golden/settings.png", 24, 0.03);
    // The starting share is pinned down first, so the later 0.2 can only come from the drag.
    EXPECT_NEAR(SliderValue("Music Slider"), 0.5f, 1e-3f);
    EXPECT_TRUE(MusicAt(0.5f));

    DragSlider("Music Slider", 0.2f);
    EXPECT_NEAR(SliderValue("Music Slider"), 0.2f, 0.01f);
    EXPECT_NEAR(Settings::MusicVolume, 0.2f, 0.01f);
    EXPECT_TRUE(MusicAt(Settings::MusicVolume));
    // The drag lands on a whole pixel, so the value is near 0.2 but seldom exactly that. The value
    // really set is kept, and the later checks can then ask for equality.
    const float chosen = Settings::MusicVolume;

    Press(KeyCode::Escape);
    // The stored value is read only once the panel is gone, so whatever closing it writes is
    // included.
    ASSERT_TRUE(StepUntil([] { return !Live("Settings"); }, 3.0));
    EXPECT_FLOAT_EQ(PlayerPrefsWrapper::GetFloat("MusicVolume"), chosen);
    EXPECT_TRUE(Shown("Settings Button"));

    Restart();
    // The sound manager can exist before the garage is back. The volume is checked here, in
    // whichever scene is active, and again in the garage, so a scene change that resets it is
    // caught too.
    ASSERT_TRUE(StepUntil([] { return SoundManager::Instance.get() != nullptr; }, 30.0)) << ActiveScene();
    Step(2);
    EXPECT_FLOAT_EQ(Settings::MusicVolume, chosen) << ActiveScene();
    EXPECT_TRUE(MusicAt(chosen)) << ActiveScene();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "MainmenuGarage" && Shown("Settings Button"); }, 60.0));
    RunSeconds(1.0);
    EXPECT_TRUE(MusicAt(chosen));
    OpenSettingsByMouse();
    EXPECT_NEAR(SliderValue("Music Slider"), chosen, 1e-4f);
}

TEST_F(SettingsPlaythrough, VibrationIsSwitchedOffByKeyboardOnly) {
    engine::GameObject* entry = Live("Settings Button");
    ASSERT_TRUE(entry);
    // Tab is pressed until the button is selected, at most 30 times. The assert after the loop
    // tells a button that was reached from a loop that ran out.
    for (int i = 0; i < 30 && engine::UIKeyNavigation::selected() != entry; ++i) Press(KeyCode::Tab);
    ASSERT_EQ(engine::UIKeyNavigation::selected(), entry);
    Press(KeyCode::Space);
    ASSERT_TRUE(StepUntil([] { return Shown("SettingsRoot"); }, 5.0));
    Step(2);
    engine::GameObject* box = Live("Vibration Box");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->GetComponent<UICheckboxDynamic>()->isChecked);
    // Inside the panel the down arrow moves the selection. Space opened the panel and Return
    // switches the box, so both confirming keys are covered.
    for (int i = 0; i < 6 && engine::UIKeyNavigation::selected() != box; ++i) Press(KeyCode::DownArrow);
    ASSERT_EQ(engine::UIKeyNavigation::selected(), box);
    Press(KeyCode::Return);
    EXPECT_FALSE(box->GetComponent<UICheckboxDynamic>()->isChecked);
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("Settings"); }, 3.0));
    // The switch is stored as the text "true" or "false", not as a number, so it has to be read
    // with GetString.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("Vibration"), "false");
}

TEST_F(SettingsPlaythrough, TheRaceSettingsOpenFromThePauseMenuAndReachTheRace) {
    // Motion blur, off at this device's quality, switched on in the garage reaches the race camera.
    OpenSettingsByMouse();
    engine::GameObject* blurBox = Live("MotionBlur Box");
    ASSERT_TRUE(blurBox);
    EXPECT_FALSE(blurBox->GetComponent<UICheckboxDynamic>()->isChecked);
    ASSERT_TRUE(ClickObject("MotionBlur Box"));
    // The choice is already stored while the panel is open; it does not wait for Escape.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("MotionBlur"), "true");
    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("Settings"); }, 3.0));
    Step(2);

    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("time"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("time", [] { return Shown("TestTrack"); });
    RunSeconds(0.6);
    // One click may leave the track's item on screen, so it is repeated after ten frames, at most
    // three times, and stops as soon as the item has gone.
    for (int click = 0; click < 3 && Shown("TestTrack"); ++click) {
        ASSERT_TRUE(ClickObject("TestTrack"));
        Step(10);
    }
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    RunSeconds(0.7);
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Shown("Pause Button") && Shown("Radio Button"); }, 10.0));
    RunSeconds(3.5);   // the countdown
    ASSERT_TRUE(SoccerCamera::Instance);
    // The blur is looked up below the race camera's own object, which shows that the garage's
    // choice crossed the scene change.
    auto* raceBlur = SoccerCamera::Instance->gameObject()->GetComponentInChildren<engine::MotionBlur>(true);
    ASSERT_TRUE(raceBlur);
    EXPECT_TRUE(raceBlur->enabled());

    ASSERT_TRUE(ClickObject("Pause Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("Solo") && Shown("PAUSED"); }, 2.0));
    RunSeconds(0.3);
    ASSERT_TRUE(GameSession::Instance);
    EXPECT_TRUE(GameSession::Instance->gamePaused);
    EXPECT_FALSE(Shown("Online"));
    const engine::Picture pause = Frame();
    EXPECT_TRUE(RectHasInk(pause, *ObjectRect("Settings Button"), kTextInk, 40, 40)) << "the settings button's caption";

    ASSERT_TRUE(ClickObject("Settings Button"));
    ASSERT_TRUE(StepUntil([] { return Shown("SettingsRoot"); }, 5.0));
    Step(2);
    EXPECT_TRUE(Live("Settings_ingame"));
    // The pause menu hides while the settings are open and must return with its "Solo" part when
    // they close.
    EXPECT_FALSE(Shown("Anchor - Pause Menu"));
    const engine::Picture settings = Frame();
    EXPECT_TRUE(RectHasInk(settings, {80, 40, 300, 60}, kTextInk, 40, 60)) << "the title";

    // The slider acts while the race is paused. Its value is added to CamHeight, and it sets each
    // follow camera's height between 1 and 5: at 0.9 that is 1 + 4 * 0.9 = 4.6.
    DragSlider("CameraHeight Slider", 0.9f);
    const float height = SliderValue("CameraHeight Slider");
    EXPECT_NEAR(height, 0.9f, 0.01f);
    SoccerCamera* camera = SoccerCamera::Instance.get();
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->camHeight, camera->CamHeight + height);
    for (auto* follow : camera->gameObject()->GetComponents<CamSmoothFollow>())
        EXPECT_FLOAT_EQ(follow->height, 1.0f + 4.0f * height);

    ASSERT_TRUE(ClickObject("FixedCam Box"));
    // Counting, rather than searching, also fails if the view was added to the list twice.
    EXPECT_EQ(std::count(camera->camList.begin(), camera->camList.end(), CamType::FixedCam), 1);
    ASSERT_TRUE(ClickObject("Steering"));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("ControlType"), "Steering");

    Press(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("Settings_ingame"); }, 3.0));
    Step(2);
    EXPECT_TRUE(Shown("Anchor - Pause Menu"));
    EXPECT_TRUE(Shown("Solo"));
    // The steering choice was stored on the click; here the running race's controls must have
    // taken it up as well, both by name and as the current control.
    ASSERT_TRUE(CarControls::instance);
    EXPECT_EQ(CarControls::GetControllerType(), "Steering");
    EXPECT_EQ(CarControls::instance->currentControl, ControlType::Steering);

    ASSERT_TRUE(ClickObject("Resume Button"));
    Step(2);
    EXPECT_FALSE(Shown("Anchor - Pause Menu"));
    EXPECT_FALSE(GameSession::Instance->gamePaused);
}

} // namespace
