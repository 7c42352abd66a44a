// The garage's tell-a-friend panel as a returning player reaches it: the top row's button
// opens and closes it, and a social reward pays once.
#include <gtest/gtest.h>

#include "GarageStartFixture.h"

#include <string>

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "content/ui/Theme.h"
#include "engine/Transform.h"
#include "garage/CarInformations.h"
#include "platform/ShareSheet.h"
#include "platform/UrlOpener.h"
#include "profile/GameData.h"
#include "engine/KeyCode.h"
#include "engine/GameObject.h"
#include "engine/ui/UIKeyNavigation.h"

namespace {

// The tests click through the garage's sharing features and judge them by what is left behind:
// money and stars in PlayerPrefs, the share sheet's contents, the opened address and the labels on
// screen. The panel tests begin with OpenRow and the top row's button, while the car test steps
// through the garage to its car. A share takes two stages: choosing an app on the sheet, then
// uploading the profile until share_clicked in the current GameData holds the count. Balances are
// compared with a reading taken before the click, so the player's starting money does not matter.
class SharingPlaythrough : public GarageStartFixture {
protected:
    // It clicks nothing; it only fails the test early when the button the tests start from is not
    // showing.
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
    KeepShot(frame, "BRIMHALT_KEEP_SHARE_SHOTS", "/tmp/tell_a_friend.png");
    ExpectGolden(frame, "tests/playthrough/golden/tell_a_friend.png");
    // A button that is not found gives an empty rectangle here, so no empty optional is read.
    EXPECT_TRUE(RectHasInk(frame, ObjectRect("Achievement_FacebookLike").value_or(PixelRect{}), kTextInk));
    EXPECT_EQ(LabelText("cashLabel"), "50");

    // Both balances are read before the first reward. From 1000 the money must go to 1050, stay
    // there on the second click, go to 1060 with the trailer and stay there again.
    const int money = PlayerPrefsWrapper::GetInt("Money", 0);
    const int stars = PlayerPrefsWrapper::GetInt("Star", 0);
    ASSERT_TRUE(ClickObject("Achievement_FacebookLike"));
    RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Money", 0), money + 50);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("Star", 0), stars + 1);
    // The label must follow the stored balance, written as plain digits without separators.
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
    // Nothing may be selected yet, so the pointer is tested before its name is read.
    auto onReward = [] {
        auto* go = engine::UIKeyNavigation::selected();
        return go && go->name() == "Achievement_TwitterFollow";
    };
    // Each Tab gets a further frame before the selection is looked at again. The limit of 40 ends
    // the loop when the reward cannot be reached, and the assert below then reports it.
    for (int i = 0; i < 40 && !onReward(); ++i) {
        Press(engine::KeyCode::Tab);
        Step();
    }
    ASSERT_TRUE(onReward()) << "Tab reaches the panel's rewards";
    // Space must pay the same 50 as a mouse click on a reward does.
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
    // Searching back from position 0 can match only at the very start, so a result of 0 means the
    // link begins with the prefix. This has to hold before substr cuts the prefix off to leave the
    // id.
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    const std::string id = link.substr(prefix.size());
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(platform::ShareSheet::Current().text, "Hey ... Play brimhalt");

    // Choosing an app by name takes the place of the player's tap on the sheet. The result must be
    // logged exactly once, so a callback that ran twice would fail.
    platform::ShareSheet::Choose("Mail");
    RunSeconds(0.3);
    EXPECT_EQ(log.CountContaining("Share result: Shared, selected app: Mail"), 1);
    // The share is recorded under the link's id and sent at once; the stand-in counts it.
    ASSERT_TRUE(StepUntil([&] {
        // The upload is asked for on each pass of the wait, since the share reaches the count only
        // through the profile exchange. The key is the id cut from the link, which ties the count
        // to this one invitation.
        UploadProfileWhenIdle();
        return GameData::Current()->share_clicked[id] == 1;
    }, 20.0));
    EXPECT_TRUE(DevserverRequested("PostGameData"));
    EXPECT_TRUE(Shown("TellAFriend")) << "the panel stays";
}

TEST_F(SharingPlaythrough, TheShareCarButtonCountsTheSharesOfItsCar) {
    // The arrow is clicked until the wanted car is current, at most eight times, with a pause for
    // each change. The current id is optional and counts as empty text when unset.
    for (int i = 0; i < 8 && CarInformations::currentCarId.value_or("") != "jqs_jetfire"; ++i) {
        ASSERT_TRUE(ClickObject("NextCarButton"));
        RunSeconds(0.6);
    }
    ASSERT_EQ(CarInformations::currentCarId.value_or(""), "jqs_jetfire");
    ASSERT_TRUE(StepUntil([] { return Shown("ShareCarButton"); }, 5.0));
    // The count is a child of the button, so it is found from there and not by a name that other
    // objects might share.
    EXPECT_EQ(LabelText(Live("ShareCarButton")->transform()->Find("count")->gameObject()), "0/3");
    RunSeconds(0.3);
    const engine::Picture panel = Frame();
    KeepShot(panel, "BRIMHALT_KEEP_SHARE_SHOTS", "/tmp/share_car.png");
    EXPECT_TRUE(RectHasInk(panel, ObjectRect("ShareCarButton").value_or(PixelRect{}),
                           ToRgb(content::theme::Colours::kTextDark), 30, 20));
    EXPECT_FALSE(Shown("WatchCarAdsButton")) << "a car is earned one way";

    ASSERT_TRUE(ClickObject("ShareCarButton"));
    ASSERT_TRUE(platform::ShareSheet::IsShown());
    EXPECT_EQ(platform::ShareSheet::Current().text, "Help me get a FREE CAR, Download Now");
    platform::ShareSheet::Choose("Messages");
    ASSERT_TRUE(StepUntil([&] {
        UploadProfileWhenIdle();
        // Here the key is the car's id, not a link's id, so shares of the same car add up towards
        // its three.
        return GameData::Current()->share_clicked["jqs_jetfire"] == 1;
    }, 20.0));
    // The lock panel counts the share the next time it shows the car.
    ASSERT_TRUE(ClickObject("NextCarButton"));
    RunSeconds(0.6);
    ASSERT_TRUE(ClickObject("PreviousCarButton"));
    ASSERT_TRUE(StepUntil([] {
        // While the cars change the button may be missing or hidden, so both are ruled out before
        // the label is read. The text must have gone from "0/3" to "1/3".
        auto* button = Live("ShareCarButton");
        return button && Shown("ShareCarButton") && LabelText(button->transform()->Find("count")->gameObject()) == "1/3";
    }, 5.0));
}

TEST_F(SharingPlaythrough, MoreGamesListsTheStandInsGamesWithTheirIcons) {
    OpenRow();
    ASSERT_TRUE(ClickObject("TellAFriendButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("MoreGamesButton"); }, 2.0));
    // The garage's download stores the list and its icons as the garage starts.
    ASSERT_TRUE(StepUntil([] { return !Live("DownloadMoreGames"); }, 20.0));
    ASSERT_TRUE(ClickObject("MoreGamesButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("OtherGames"); }, 3.0));
    RunSeconds(0.5);
    const engine::Picture games = Frame();
    KeepShot(games, "BRIMHALT_KEEP_SHARE_SHOTS", "/tmp/other_games.png");
    EXPECT_TRUE(Shown("OtherGame1"));
    EXPECT_TRUE(Shown("OtherGame2"));
    // Two games are listed, so the third row must stay hidden and not show up empty.
    EXPECT_FALSE(Shown("OtherGame3"));
    EXPECT_EQ(LabelText(Live("OtherGame1")->transform()->Find("Title")->gameObject()), "Zanthar Rally");
    for (const char* row : {"OtherGame1", "OtherGame2"}) {
        const auto r = ObjectRect(row);
        ASSERT_TRUE(r) << row;
        EXPECT_TRUE(RectHasInk(games, *r, kTextInk)) << row << " shows its title";
        // The icon is looked for in a box 90 wide, set in 16 from the row's left and 10 from its
        // top and bottom; a row 80 high gives a box 60 high. Contrast is counted because an icon
        // has no one colour to look for.
        EXPECT_GT(CountContrast(games, {r->x + 16, r->y + 10, 90, r->h - 20}), 20) << row << " shows its icon";
    }
    ASSERT_TRUE(ClickObject("OtherGame1"));
    // The list of opened addresses must have an entry before back() may be called on it.
    ASSERT_FALSE(platform::UrlOpener::opened().empty());
    EXPECT_EQ(platform::UrlOpener::opened().back(), "https://tavrosk.example/games/zanthar-rally");
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(StepUntil([] { return !Shown("OtherGames"); }, 3.0));
}

} // namespace
