/*
 * Drives the weekly competition from its button to last week's results, with static fields of
 * WeeklyCompetition and GetTimeEvent standing in for the server's data. The button polls the
 * waiting rewards for its badge and starts a countdown when the time event is raised; a claim goes
 * from the board through the panel to the ClaimWeekly hook. The results screen reads its lists
 * when it opens, so a test must fill the statics before calling SetGui and then run frames for the
 * rows to appear. TearDown clears the time data, the hook and the default pictures, since they
 * outlive a scene.
 */
#include <gtest/gtest.h>

#include "RankingsFixture.h"
#include "core/ZDUtiles.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "rankings/LastWeekResultView.h"
#include "rankings/WeeklyLeaderboard.h"
#include "startup/GetTimeEvent.h"
#include "startup/ScoreConfig.h"
#include "startup/NetworkChecker.h"
#include "ui/CountDownTimer.h"

namespace {

using Merged = WeeklyCompetition::MergedReward;

// A reward with only its product list filled; an empty list is allowed and is used for the entry
// that has nothing to give.
RewardsChecker::Reward Entry(std::vector<std::string> products) {
    RewardsChecker::Reward reward;
    reward.Rewards = std::move(products);
    return reward;
}

// Ids and names count up from 0 and scores down from 900, so a row shows at once which entry it
// came from. The 99 is the same for every player: a row that printed it instead of its place in
// the list would be noticed.
std::vector<WeeklyPlayerRank> Players(int n, const std::string& prefix, const std::string& avatar = "") {
    std::vector<WeeklyPlayerRank> list;
    for (int i = 0; i < n; ++i)
        list.push_back({prefix + std::to_string(i), "name" + std::to_string(i), "US", 900 - i, 99, avatar});
    return list;
}

class WeeklyCompetitionTest : public RankingsFixture {
protected:
    WeeklyLeaderboard* button = nullptr;

    // The hook is cleared here because tests assign lambdas that capture their own locals by
    // reference; a call after the test has ended would reach dead variables.
    void TearDown() override {
        GetTimeEvent::ResetForTests();
        WeeklyCompetition::ClaimWeekly = nullptr;
        WeeklyBoardItemIcon::defaultFace = nullptr;
        WeeklyBoardItemIcon::defaultFlag = nullptr;
        RankingsFixture::TearDown();
    }
    // Builds the button by hand with its countdown label and its badge. The fields are set before
    // the first frame, and the badge starts inactive so that a visible badge must have been
    // switched on by the button.
    void Button() {
        auto* go = engine::GameObject::Create("WeeklyButton");
        button = go->AddComponent<WeeklyLeaderboard>();
        auto* label = engine::GameObject::Create("TimeLeft");
        label->transform()->SetParent(go->transform(), false);
        button->timeLeft = label->AddComponent<engine::UILabel>();
        auto* badge = engine::GameObject::Create("Badge");
        badge->transform()->SetParent(go->transform(), false);
        button->notifyLabel = badge->AddComponent<engine::UILabel>();
        button->notifyObject = badge;
        badge->SetActive(false);
        Frame();
    }
    // Reads the text a named cell of a row was given, whatever the row's layout. The cell must
    // exist, because the lookup's result is used without a test.
    static std::string Text(engine::GameObject* row, const char* cell) {
        return ZDUtiles::findChildByName<UILabelDynamic>(row, cell, false)->TextKey();
    }
};

TEST_F(WeeklyCompetitionTest, TheBadgeCountsWaitingRewardsAndDropsAfterAClaim) {
    WeeklyCompetition::lastWeekFriendsRewards = Merged{"coins", 1, {Entry({"coins_200"})}};
    // Two boards have something waiting, although they hold three entries between them, so the
    // badge must read 2.
    WeeklyCompetition::lastWeekOverallRewards = Merged{"gems", 1, {Entry({"gems_10"}), Entry({"gems_50", "x"})}};
    Button();
    // The badge follows the static rewards by polling, not by an event, so the tests let two
    // seconds pass after each change before reading it.
    Run(2.0);
    EXPECT_TRUE(button->notifyObject->activeSelf());
    EXPECT_EQ(button->notifyLabel->text(), "2");

    // The claim of the board in view, with the last merged entry's first product.
    std::string claimed;
    // Plays the server's part: records what was asked for, removes the claimed reward, then
    // reports the board as done. The reward is removed before done is called, so whatever runs in
    // the callback already sees it gone.
    WeeklyCompetition::ClaimWeekly = [&](const Merged& reward, const std::string& product, WeeklyCompetition::ClaimDone done) {
        claimed = reward.type + ":" + product;
        WeeklyCompetition::lastWeekOverallRewards.reset();
        done("overall");
    };
    auto* board = GuiManager::SetGui("DriftKingBoard", "");
    ASSERT_NE(board, nullptr);
    Frame();
    auto* view = board->GetComponent<LeaderBoardView2>();
    view->claimButton->SetActive(true);
    // The selected board decides which of the two waiting rewards is claimed. It is set after the
    // board has opened and right before the click.
    WeeklyCompetition::selected = "overall";
    // The board's claim button goes through the weekly panel.
    view->claimButton->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
    // The overall reward's last entry is {"gems_50", "x"} and its first product is gems_50; the
    // earlier gems_10 entry is passed over.
    EXPECT_EQ(claimed, "gems:gems_50");
    EXPECT_FALSE(view->claimButton->activeSelf());
    Run(2.0);
    // The friends reward is still waiting, so the badge drops from 2 to 1 and stays visible until
    // that one goes too.
    EXPECT_EQ(button->notifyLabel->text(), "1");
    WeeklyCompetition::lastWeekFriendsRewards.reset();
    Run(2.0);
    EXPECT_FALSE(button->notifyObject->activeSelf());
}

TEST_F(WeeklyCompetitionTest, AClaimNeedsABoardInViewAndAnEmptyProductListGivesNothing) {
    EXPECT_EQ(WeeklyCompetition::getProductId(Merged{"coins", 0, {}}), "");
    // An empty last entry gives an empty text; the search does not fall back to the earlier entry
    // that has a product.
    EXPECT_EQ(WeeklyCompetition::getProductId(Merged{"coins", 1, {Entry({"a"}), Entry({})}}), "") << "the last entry has no product";
    EXPECT_EQ(WeeklyCompetition::getProductId(Merged{"coins", 2, {Entry({"a"}), Entry({"b", "c"})}}), "b");
    int claims = 0;
    WeeklyCompetition::ClaimWeekly = [&](const Merged&, const std::string&, WeeklyCompetition::ClaimDone) { ++claims; };
    WeeklyCompetition::lastWeekFriendsRewards = Merged{"coins", 1, {}};
    auto* panel = engine::GameObject::Create("panel")->AddComponent<WeeklyCompetition>();
    // With no board selected the claim ends in a log line and the hook is not reached, even though
    // a friends reward is waiting.
    WeeklyCompetition::selected = "";
    panel->OnClaim();
    EXPECT_TRUE(log.Contains("unalble to find selected "));
    EXPECT_EQ(claims, 0);
    WeeklyCompetition::selected = "friends";
    panel->OnClaim();
    // The friends reward has no entries and so no product, yet the hook is still called: the empty
    // product text does not stop a claim.
    EXPECT_EQ(claims, 1);
}

TEST_F(WeeklyCompetitionTest, ASecondTimeEventReplacesTheCountdownAndAnUnreadableOneStartsNone) {
    Button();
    EXPECT_EQ(button->timeLeft->text(), "");
    GetTimeEvent::nextWeek = "90061000";   // 1 d 1 h 1 m 1 s
    NetworkChecker::OnGetTimeEvent.Raise();
    // 3600000 ms is one hour. It replaces the day-long countdown before any time has passed, so
    // the label drops to 59 minutes within the first seconds.
    GetTimeEvent::nextWeek = "3600000";
    NetworkChecker::OnGetTimeEvent.Raise();
    Run(1.5);
    EXPECT_EQ(button->gameObject()->GetComponentsInChildren<CountDownTimer>().size(), 1u);
    EXPECT_EQ(button->timeLeft->text().rfind("0d 0h 59m", 0), 0u) << button->timeLeft->text();
    // After 4.5 s in all the label still starts with 59 minutes. A first countdown left running
    // would have written a text starting with 1d over it.
    Run(3.0);
    EXPECT_EQ(button->timeLeft->text().rfind("0d 0h 59m", 0), 0u) << "one countdown writes the label";

    // Twenty nines do not fit in 64 bits, so the text cannot be read as a time. The count of
    // timers stays at one, with no new one added for this event.
    GetTimeEvent::nextWeek = "99999999999999999999";
    NetworkChecker::OnGetTimeEvent.Raise();
    Run(1.0);
    EXPECT_EQ(button->gameObject()->GetComponentsInChildren<CountDownTimer>().size(), 1u);
}

TEST_F(WeeklyCompetitionTest, LastWeekOpensItsResultsOnceOrTheNotPlayedMessage) {
    auto* screen = GuiManager::SetGui("weekly_competition", "");
    ASSERT_NE(screen, nullptr);
    Frame();
    auto* panel = screen->GetComponentInChildren<WeeklyCompetition>();
    ASSERT_NE(panel, nullptr);
    // A score of 0 means last week was not played, so the press brings up a message in place of
    // the results.
    GetTimeEvent::last_score = 0;
    panel->OnLastWeekResult();
    Frame();
    auto top = GuiManager::peek_gui("");
    ASSERT_TRUE(top && top->guiObj);
    EXPECT_EQ(top->guiObj->name(), "Messages/Weekly_notplayed");
    EXPECT_EQ(engine::GameObject::Find("last_week_result"), nullptr);
    GetTimeEvent::last_score = 10;
    panel->OnLastWeekResult();
    Frame();
    // The second press comes while the results are already open and must not stack another copy on
    // top.
    panel->OnLastWeekResult();
    Frame();
    EXPECT_EQ(engine::FindObjectsOfType<LastWeekResultView>().size(), 1u);
}

TEST_F(WeeklyCompetitionTest, ElevenRowsShowTheOwnRowAndAsManyEntriesAsFit) {
    GetTimeEvent::last_score = 1250;
    // A rank of 0 is shown as it is, which the own row's idLabel checks below.
    GetTimeEvent::last_friend_rank = 0;
    GetTimeEvent::last_country_rank = 12;
    GetTimeEvent::lastWeekFriends = Players(15, "f");
    // The two lists lie on either side of the ten places left under the own row: 15 friends are
    // cut to 10, and 3 country players leave 7 rows unfilled. The overall list stays empty.
    GetTimeEvent::lastWeekCountry = Players(3, "c");
    PlayerPrefsWrapper::SetString("playerName", "Me");
    auto* screen = GuiManager::SetGui("last_week_result", "");
    ASSERT_NE(screen, nullptr);
    Frame();
    Frame();
    auto* view = screen->GetComponent<LastWeekResultView>();
    const auto friends = view->offsetFriends->GetComponentsInChildren<WeeklyBoardItemIcon>();
    ASSERT_EQ(friends.size(), 11u);
    EXPECT_EQ(Text(friends[0]->gameObject(), "scoreLabel"), "1250");
    EXPECT_EQ(Text(friends[0]->gameObject(), "playerlabel"), "Me");
    EXPECT_EQ(Text(friends[0]->gameObject(), "idLabel"), "0");
    // Row i shows entry i - 1, because row 0 is the player's own. Row 10 is therefore f9, and f10
    // to f14 are not shown.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(Text(friends[i]->gameObject(), "idLabel"), std::to_string(i)) << "ranks count from the list";
        EXPECT_EQ(friends[i]->CurrentProfileId, "f" + std::to_string(i - 1));
    }
    const auto country = view->offsetCountry->GetComponentsInChildren<WeeklyBoardItemIcon>();
    EXPECT_EQ(Text(country[0]->gameObject(), "idLabel"), "12");
    // Row 3 holds the last of the three country entries, numbered from 0 and so called name2.
    EXPECT_EQ(Text(country[3]->gameObject(), "playerlabel"), "name2");
    EXPECT_EQ(Text(country[4]->gameObject(), "playerlabel"), "-") << "rows past the list keep the template's text";
    // No overall list: the page keeps its template rows.
    const auto overall = view->offsetOverall->GetComponentsInChildren<WeeklyBoardItemIcon>();
    EXPECT_EQ(Text(overall[0]->gameObject(), "scoreLabel"), "-");

    // A swipe to the country page selects its tab and its gem prizes.
    view->OnSelectItem(view->offsetCountry.get());
    // The page handed over decides the board type, and the prize label and icon follow from it in
    // the same call.
    EXPECT_EQ(view->lType, LeaderboardType::WeeklyCountry);
    EXPECT_EQ(view->rewardLabel1->TextKey(), std::to_string(ScoreConfig::weeklyCountry_1_gems));
    EXPECT_EQ(view->rewardIcon->File(), "reward_gold");
}

TEST_F(WeeklyCompetitionTest, ALatePictureForAPlayerNoLongerShownIsNotSet) {
    engine::Texture2D picture(4, 4);
    picture.SetPixels(std::vector<engine::Color>(16, engine::Color(0.0f, 0.0f, 1.0f, 1.0f)));
    const auto bytes = picture.EncodeToPNG();
    // The host holds this reply back until Open("late") is called, which lets the test choose the
    // order in which the two pictures arrive.
    http.On("/late.png", LoopbackReply::Ok(std::string(bytes.begin(), bytes.end()), "image/png").HeldBy("late"));
    http.On("/now.png", LoopbackReply::Ok(std::string(bytes.begin(), bytes.end()), "image/png"));
    GetTimeEvent::last_score = 5;
    GetTimeEvent::lastWeekFriends = Players(1, "x", http.Url("/late.png"));
    auto* screen = GuiManager::SetGui("last_week_result", "");
    Frame();
    Frame();
    // Row 0 is the player's own, so the single friend with the slow picture is in row 1.
    auto* row = screen->GetComponent<LastWeekResultView>()->offsetFriends->GetComponentsInChildren<WeeklyBoardItemIcon>()[1];
    const auto face = row->uiTex->material()->mainTexture();
    // The first request has to be on its way before the row changes hands; otherwise there would
    // be no late reply to test.
    ASSERT_TRUE(Until([&] { return http.Count("/late.png") >= 1; }));
    // The row moves on to another player before the first picture arrives.
    row->Setup({"y0", "other", "DE", 1, 1, http.Url("/now.png")});
    ASSERT_TRUE(Until([&] { return http.Count("/now.png") >= 1; }));
    Settle();
    Run(0.5);
    const auto second = row->uiTex->material()->mainTexture();
    // The second player's picture has replaced the one the row started with, so the comparison at
    // the end is against a picture that really arrived.
    EXPECT_NE(second, face);
    http.Open("late");
    Settle();
    Run(0.5);
    EXPECT_EQ(row->uiTex->material()->mainTexture(), second) << "the late picture is for a player no longer shown";
}

} // namespace
