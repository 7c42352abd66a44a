/*
 * Drives the alert as a player would, with mouse clicks at fixed places on a 640 by 480 screen,
 * and counts the events it raises. Without a presenter the alert draws its own box and a click on
 * the button answers it; with one, the box is absent and the answer comes through PressButton. The
 * alert's state is static, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "platform/NativeAlert.h"
#include "support/EngineFixture.h"

namespace {

class NativeAlertTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::NativeAlert::ResetForTests();
        engine::Screen::SetSize(640, 480);
    }
    void TearDown() override {
        platform::NativeAlert::ResetForTests();
        EngineFixture::TearDown();
    }
    // GUI coordinates: y from the top.
    void Click(float x, float y) {
        // Input measures y from the bottom, so the height is flipped: a click at y 295 becomes 480
        // - 295 = 185.
        engine::Input::SetMousePosition(x, 480.0f - y);
        RunFrames(1);
        // Moving, pressing and releasing each get a frame of their own, so the GUI sees every
        // change.
        engine::Input::SetMouseButton(0, true);
        RunFrames(1);
        engine::Input::SetMouseButton(0, false);
        RunFrames(1);
    }
};

TEST_F(NativeAlertTest, TheDesktopBoxRaisesTheButtonOnceAndHides) {
    std::string pressed;
    int cancelled = 0;
    auto button = platform::NativeAlert::OnButton.Subscribe([&](const std::string& text) { pressed += text + ";"; });
    auto cancel = platform::NativeAlert::OnCancelled.Subscribe([&] { ++cancelled; });
    platform::NativeAlert::Show("Connection error", "Unable to connect", "Try again");
    RunFrames(1);
    EXPECT_TRUE(platform::NativeAlert::IsShown());
    Click(200, 200);   // inside the box, off its button
    EXPECT_TRUE(platform::NativeAlert::IsShown());
    Click(444, 295);   // the button, at the box's lower right
    EXPECT_EQ(pressed, "Try again;");
    EXPECT_FALSE(platform::NativeAlert::IsShown());
    Click(444, 295);
    EXPECT_EQ(pressed, "Try again;") << "a hidden alert has no button";

    platform::NativeAlert::Show("Connection error", "Unable to connect", "Try again");
    platform::NativeAlert::Cancel();
    // The second Cancel finds no alert on show and raises nothing, so the count stays at 1.
    platform::NativeAlert::Cancel();
    EXPECT_EQ(cancelled, 1);
    // This counts the calls to Show, not the answers: one alert was pressed and one cancelled.
    EXPECT_EQ(platform::NativeAlert::ShownCount(), 2);
}

TEST_F(NativeAlertTest, APresenterDrawsTheAlertInPlaceOfTheBox) {
    int presented = 0;
    std::string pressed;
    platform::NativeAlert::SetPresenter([&] { ++presented; });
    auto button = platform::NativeAlert::OnButton.Subscribe([&](const std::string& text) { pressed += text + ";"; });
    platform::NativeAlert::Show("Connection error", "Unable to connect", "Try again");
    RunFrames(1);
    EXPECT_EQ(presented, 1);
    Click(444, 295);   // where the box's button would be: no box is there
    EXPECT_TRUE(platform::NativeAlert::IsShown());
    EXPECT_EQ(pressed, "");
    platform::NativeAlert::PressButton();   // the presenter's answer
    EXPECT_EQ(pressed, "Try again;");
    EXPECT_FALSE(platform::NativeAlert::IsShown());
}

} // namespace
