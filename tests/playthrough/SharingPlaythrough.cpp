// The garage's tell-a-friend panel as a returning player reaches it: the top row's button
// opens and closes it, and a social reward pays once.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"

#include <string>

#include "core/PlayerPrefsWrapper.h"
#include "engine/KeyCode.h"
#include "engine/GameObject.h"
#include "engine/ui/UIKeyNavigation.h"

namespace {

class SharingPlaythrough : public GarageStartFixture {
protected:
    void OpenRow() {
        // The row stands open in the garage.
        ASSERT_TRUE(Shown("TellAFriendButton"));
    }
};

TEST_F(SharingPlaythrough, TellAFriendOpensThePanelAndASocialRewardPaysOnce) {
    EXPECT_FALSE(Shown("TellAFriend"));
    OpenRow();
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 2.0));
    RunSeconds(0.5);
    engine::Picture frame = Frame();
    ExpectGolden(frame, "tests/playthrough/golden/tell_a_friend.png");
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("Achievement_FacebookLike").value_or(PixelRect{}), kTextInk));
    EXPECT_EQ(LabelText("cashLabel"), "50");

    const int money = PlayerPrefsWrapper::GetInt("Money", 0);
    const int stars = PlayerPrefsWrapper::GetInt("Star", 0);
    ASSERT_TRUE(ClickObject("Achievement_FacebookLike"));
    RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", 0), money + 50);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Star", 0), stars + 1);
    EXPECT_EQ(LabelText("Money"), std::to_string(money + 50));
    ASSERT_TRUE(ClickObject("Achievement_FacebookLike"));
    RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", 0), money + 50);

    // The trailer's reward pays again only after its cool-down.
    ASSERT_TRUE(ClickObject("Achievement_WatchTrailer"));
    RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", 0), money + 60);
    ASSERT_TRUE(ClickObject("Achievement_WatchTrailer"));
    RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", 0), money + 60);

    // The same button closes it.
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    RunSeconds(0.5);
    EXPECT_FALSE(Shown("TellAFriend"));
}

TEST_F(SharingPlaythrough, TheKeyboardReachesTheRewardsThroughTheTopRow) {
    OpenRow();
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 2.0));
    const int money = PlayerPrefsWrapper::GetInt("Money", 0);
    auto onReward = [] {
        auto* go = engine::UIKeyNavigation::selected();
        return go && go->name() == "Achievement_TwitterFollow";
    };
    for (int i = 0; i < 40 && !onReward(); ++i) {
        Press(engine::KeyCode::Tab);
        Step();
    }
    ASSERT_TRUE(onReward()) << "Tab reaches the panel's rewards";
    Press(engine::KeyCode::Space);
    RunSeconds(0.3);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", 0), money + 50);
}

} // namespace
