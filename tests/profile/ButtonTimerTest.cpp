// The timed reward button on a wall clock driven by the test: idle on first use, a start that
// pays and refuses starts for its cool-down, the slider's progress, and the start time kept
// across disabling (an unreadable stored time counts as none).
#include <cstdint>
#include <string>

#include "core/PlayerPrefsWrapper.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/WallClock.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "profile/AchievementsManager.h"
#include "profile/ButtonTimer.h"
#include "profile/ProfileEngineFixture.h"

namespace {

// Time moves only when a test moves it, so the cool-down can be checked to the second without
// waiting.
class ButtonTimerTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        AchievementsManager::ResetInstance();
        // A zero offset makes the local time equal to the source's time, so the stored text is the
        // same on a machine in any time zone.
        engine::WallClock::SetTimeZoneOffset(0);
        engine::WallClock::SetTimeSource([this] { return now.ticks; });
    }
    void TearDown() override {
        // The time source captures this fixture and reads now, so it has to be removed before the
        // fixture is gone.
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
        AchievementsManager::ResetInstance();
        ProfileEngineFixture::TearDown();
    }
    // Builds the button with a slider below it, and the slider's fill below that, before adding
    // the component. The slider is not handed over: the component finds it itself, which the first
    // test asserts.
    ButtonTimer* Timer() {
        auto* go = engine::GameObject::Create("Trailer");
        auto* bar = engine::GameObject::Create("Progress");
        bar->transform()->SetParent(go->transform());
        auto* fill = engine::GameObject::Create("Fill");
        fill->transform()->SetParent(bar->transform());
        fill->AddComponent<engine::UISprite>();
        bar->AddComponent<engine::UISlider>()->foreground = fill->transform();
        auto* timer = go->AddComponent<ButtonTimer>();
        timer->achievementKey = "WatchTrailer";
        return timer;
    }
    // Moves the clock without running a frame; a test that wants the slider to follow calls Frames
    // afterwards.
    void At(int h, int m, int s) { now = engine::DateTime::Make(2026, 12, 28, h, m, s); }
    // A missing slider reads as -1, a value none of the checks accept.
    static float Slider(ButtonTimer* t) { return t->progressSlider ? t->progressSlider->sliderValue() : -1.0f; }
    static int Money() { return PlayerPrefsWrapper::GetInt("Money", 0); }

    engine::DateTime now = engine::DateTime::Make(2026, 12, 28, 10, 0, 0);
};

TEST_F(ButtonTimerTest, AStartPaysThenTapsWaitForTheCoolDownAndTheSliderShowsItsProgress) {
    ButtonTimer* timer = Timer();
    Frames(1);
    ASSERT_NE(timer->progressSlider.get(), nullptr);
    EXPECT_FALSE(timer->shouldStartTimer) << "first use: idle";
    EXPECT_FLOAT_EQ(Slider(timer), 1.0f);

    timer->OnClick();   // 10:00:00
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("TotalXP", 0), 20);
    // The cool-down is 60 seconds, so 30 seconds after the start the slider stands at 30 / 60 =
    // 0.5. At 59 seconds a tap is still refused, and at exactly 60 the timer is idle again.
    At(10, 0, 30);
    Frames(1);
    EXPECT_NEAR(Slider(timer), 0.5f, 0.01f);
    timer->OnClick();
    At(10, 0, 59);
    Frames(1);
    timer->OnClick();
    EXPECT_EQ(Money(), 10) << "no pay within the cool-down";

    At(10, 1, 0);
    Frames(1);
    EXPECT_FALSE(timer->shouldStartTimer);
    EXPECT_FLOAT_EQ(Slider(timer), 1.0f);
    timer->OnClick();
    EXPECT_EQ(Money(), 20) << "pays again after it";
}

TEST_F(ButtonTimerTest, TheStartTimeSurvivesDisablingAndAnUnreadableOneCountsAsNone) {
    ButtonTimer* timer = Timer();
    Frames(1);
    timer->StartTimer();   // 10:00:00
    At(10, 0, 20);
    timer->gameObject()->SetActive(false);
    // What is stored is the time of the start, 10:00:00, and not that of the disabling, 10:00:20.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("WatchTrailer_DateTime", ""), "12/28/2026 10:00:00");
    At(10, 0, 30);
    timer->gameObject()->SetActive(true);
    EXPECT_TRUE(timer->shouldStartTimer);
    // Time spent disabled counts: 30 of 60 seconds have passed since the start. Counting from the
    // disabling would give 10 / 60, about 0.17. No frame runs in between, so enabling alone
    // restores timer and slider.
    EXPECT_NEAR(Slider(timer), 0.5f, 0.01f);

    timer->gameObject()->SetActive(false);
    PlayerPrefsWrapper::SetString("WatchTrailer_DateTime", "not a time");
    timer->gameObject()->SetActive(true);
    EXPECT_FALSE(timer->shouldStartTimer);
    EXPECT_FLOAT_EQ(Slider(timer), 1.0f);
    timer->OnClick();
    // StartTimer paid 10 and this tap pays another 10, although the clock still stands at
    // 10:00:30: with its time unreadable, the earlier start no longer holds taps back.
    EXPECT_EQ(Money(), 20);
}

} // namespace
