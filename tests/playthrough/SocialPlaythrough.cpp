// The local social network as a player meets it: the garage's "Social" entry asks to log in,
// the social screen shows the player and the friends who play, the invite tab pages the
// invitable people and invites the ticked ones, the friends' scores list another player's
// score and the player's own after a journal upload, and "Friends' scores" opens at once.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "devserver/HttpPost.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UITexture.h"
#include "platform/SocialNetwork.h"
#include "profile/GameData.h"
#include "social/FacebookInviteUI.h"
#include "social/FacebookLeaderboardUI.h"
#include "social/FacebookManager.h"
#include "social/FacebookUI.h"
#include "ui/GuiManager.h"

namespace {

class SocialPlaythrough : public GarageStartFixture {
protected:
    static int StandInPort() {
        const std::string url = ConfigFile::SocialGraph();   // http://127.0.0.1:PORT/BrimhaltSocial/
        const auto colon = url.find(':', url.find("//"));
        return colon == std::string::npos ? 0 : std::stoi(url.substr(colon + 1));
    }
    static nlohmann::json Post(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
        const auto reply = HttpPost(StandInPort(), "/BrimhaltSocial/" + page, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << page << (reply ? reply->body : "");
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }
    // Another player of this machine, with a score on the social network.
    void SeedRival() {
        const auto login = Post("login", {{"name", "Rival"}, {"device", "rival-device-0001"}});
        ASSERT_TRUE(login.is_object() && login.contains("access_token"));
        Post("me/scores", {{"score", "4321"}, {"access_token", login["access_token"].get<std::string>()}});
    }
    // The row showing name in a friends' scores list, or none.
    static FacebookFriendLeaderboardUI* ScoreRow(engine::GameObject* list, const std::string& name) {
        if (!list) return nullptr;
        for (auto* row : list->GetComponentsInChildren<FacebookFriendLeaderboardUI>(false))
            if (row->shown() && row->shown()->FBName == name) return row;
        return nullptr;
    }
    void OpenSocialEntry(const std::string& entry) {
        if (!Shown(entry)) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
        }
        RunSeconds(0.3);
        ASSERT_TRUE(ClickObject(entry));
    }
};

TEST_F(SocialPlaythrough, LogInSeeFriendsInviteTwoAndSeeFriendsScores) {
    SeedRival();
    if (HasFatalFailure()) return;
    OpenSocialEntry("FacebookButton");
    ASSERT_TRUE(StepUntil([] { return Shown("SocialLogInButton"); }, 5.0)) << "the login prompt";
    RunSeconds(0.5);
    ExpectGolden(Frame(), "tests/playthrough/golden/social_login.png");

    // Log in is the selected button: Return accepts.
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return FacebookUI::Instance && FacebookUI::Instance->friendsTab->activeInHierarchy(); }, 10.0));
    EXPECT_TRUE(DevserverRequested("/BrimhaltSocial/login"));
    EXPECT_FALSE(Shown("SocialLogInButton"));
    // The friends tab: the player, and the other player of this machine as a friend who plays.
    ASSERT_TRUE(StepUntil([] { return LabelText("Friend0") == "Rival"; }, 10.0)) << LabelText("Friend0");
    EXPECT_EQ(LabelText("MeName"), platform::SocialNetwork::UserName());
    RunSeconds(0.5);
    EXPECT_TRUE(RectHasInk(Frame(), *ObjectRect("Friend0"), kTextInk)) << "the friend's name is drawn";

    // The invite tab: 28 of the 40 invitable people, page 1 of 2.
    ASSERT_TRUE(ClickObject("InviteTabButton"));
    FacebookInviteUI* invite = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        invite = FacebookUI::Instance ? FacebookUI::Instance->inviteTab->GetComponent<FacebookInviteUI>() : nullptr;
        return invite && invite->pageLabel && invite->pageLabel->text() == "1 / 2";
    }, 10.0));
    EXPECT_EQ(invite->invitableFriends.size(), 40u);
    int rows = 0;
    for (auto& row : invite->friendsUI) rows += row && row->gameObject()->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(rows, 28);
    EXPECT_FALSE(Shown("PrevPage"));
    EXPECT_TRUE(Shown("NextPage"));
    ASSERT_TRUE(StepUntil([&] {
        for (std::size_t i = 0; i < 28; ++i)
            if (!invite->invitableFriends[i]->photoTexture) return false;
        return true;
    }, 15.0)) << "the first page's faces download";
    RunSeconds(0.3);
    ExpectGolden(Frame(), "tests/playthrough/golden/social_invite.png");

    // Two ticked, then invited: the banner, and the stand-in reached those two.
    ASSERT_TRUE(ClickObject("FacebookFriendItemUI1"));
    ASSERT_TRUE(ClickObject("FacebookFriendItemUI6"));
    RunSeconds(0.2);
    ASSERT_EQ(invite->selectedFriends.size(), 2u);
    const std::string first = invite->selectedFriends[0]->FBId, second = invite->selectedFriends[1]->FBId;
    EXPECT_TRUE(invite->friendsUI[1]->transform()->Find("Check")->gameObject()->activeSelf()) << "the tick is shown";
    ASSERT_TRUE(ClickObject("InviteButton"));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(GuiManager::lastLabel); }, 10.0)) << "the banner";
    EXPECT_TRUE(DevserverRequested("/BrimhaltSocial/apprequests"));
    EXPECT_TRUE(log.Contains("invite_done {\"request\"")) << "the reply was read";
    EXPECT_TRUE(log.Contains("\"to\":[\"" + first + "\",\"" + second + "\"]")) << "the invitation named the two ticked";

    // The friends' scores tab lists the other player's score.
    ASSERT_TRUE(ClickObject("LeaderboardTabButton"));
    engine::GameObject* tab = FacebookUI::Instance->leaderboardTab.get();
    ASSERT_TRUE(StepUntil([&] { return ScoreRow(tab, "Rival") != nullptr; }, 10.0));
    EXPECT_EQ(LabelText(ScoreRow(tab, "Rival")->scoreLabel->gameObject()), "4321");

    // A journal upload posts the player's own score; "Friends' scores" then opens at once.
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !FacebookUI::Instance; }, 5.0));
    GameData::Upload();
    ASSERT_TRUE(StepUntil([this] { return DevserverRequested("/BrimhaltSocial/me/scores"); }, 15.0));
    RunSeconds(1.0);
    OpenSocialEntry("FacebookLeaderboardButton");
    engine::GameObject* board = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        board = Live("FacebookLeaderboardUI");
        return board && ScoreRow(board, "Rival") && ScoreRow(board, platform::SocialNetwork::UserName());
    }, 10.0));
    EXPECT_FALSE(Shown("SocialLogInButton")) << "no second login";
    EXPECT_EQ(LabelText(ScoreRow(board, platform::SocialNetwork::UserName())->scoreLabel->gameObject()),
              std::to_string(GameData::Current()->Score));
    ASSERT_TRUE(StepUntil([&] { return ScoreRow(board, "Rival")->face->enabled(); }, 10.0)) << "the friend's face";
    ASSERT_TRUE(StepUntil([] { return !GuiManager::lastLabel; }, 15.0)) << "the invitation's banner goes";
    RunSeconds(1.0);
    ExpectGolden(Frame(), "tests/playthrough/golden/social_scores.png");
}

TEST_F(SocialPlaythrough, CancelledLoginOpensNothingAndThePlayerCanTryAgain) {
    OpenSocialEntry("FacebookButton");
    ASSERT_TRUE(StepUntil([] { return Shown("SocialCancelButton"); }, 5.0));
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Shown("SocialCancelButton"); }, 5.0));
    RunSeconds(0.5);
    EXPECT_FALSE(FacebookUI::Instance);
    EXPECT_FALSE(platform::SocialNetwork::IsLoggedIn());
    EXPECT_TRUE(log.Contains("Login cancelled by Player"));
    EXPECT_FALSE(DevserverRequested("/BrimhaltSocial/login"));
    OpenSocialEntry("FacebookButton");
    ASSERT_TRUE(StepUntil([] { return Shown("SocialLogInButton"); }, 5.0));
    ASSERT_TRUE(ClickObject("SocialLogInButton"));
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(FacebookUI::Instance); }, 10.0));
}

} // namespace
