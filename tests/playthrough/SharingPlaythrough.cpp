// The garage's tell-a-friend panel as a returning player reaches it: the top row's button
// opens and closes it, and a social reward pays once.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"

#include <string>

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"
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

TEST_F(SharingPlaythrough, TheShareButtonSendsAnInvitationAndTheStandInRecordsItsShare) {
    OpenRow();
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("TellAFriend"); }, 2.0));
    ASSERT_TRUE(ClickObject("TellAFriendShareButton"));
    ASSERT_TRUE(platform::ShareSheet::IsShown());
    const std::string link = platform::ShareSheet::Current().url;
    const std::string prefix = ConfigFile::InAppVerificationServer() + "brimhaltinvitation.php?linkId=";
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    const std::string id = link.substr(prefix.size());
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(platform::ShareSheet::Current().text, "Hey ... Play brimhalt");

    platform::ShareSheet::Choose("Mail");
    RunSeconds(0.3);
    EXPECT_EQ(log.CountContaining("Share result: Shared, selected app: Mail"), 1);
    // The share is recorded under the link's id and sent at once; the stand-in counts it.
    ASSERT_TRUE(StepUntil([&] {
        if (!engine::GameObject::Find("uploader")) GameData::ForceUpload();
        return GameData::Current()->share_clicked[id] == 1;
    }, 20.0));
    EXPECT_TRUE(DevserverRequested("PostGameData"));
    EXPECT_TRUE(Shown("TellAFriend")) << "the panel stays";
}

} // namespace
