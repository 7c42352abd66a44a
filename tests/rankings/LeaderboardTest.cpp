/*
 * Tests the leaderboard screen as a whole: polling, the stored reply, filling the pages, switching
 * the source and selecting a board. A reply is read, stored under the preference key of the
 * current source and spread over the pages one per frame, so the tests step about 20 frames before
 * they look at rows. A stored reply is shown at opening, and a reply that cannot be read leaves
 * both the rows and the stored text alone. Game time moves only through Run and Frame, which lets
 * the tests place themselves just before or just after the next poll.
 */
#include <gtest/gtest.h>

#include "LeaderboardFixture.h"
#include "core/ZDUtiles.h"
#include "rankings/LeaderBoardChange.h"
#include "rankings/ToggleLooks.h"
#include "social/FacebookManager.h"
#include "startup/ScoreConfig.h"

namespace {

using LT = LeaderboardType;

class LeaderboardTest : public LeaderboardFixture {};

TEST_F(LeaderboardTest, PollsItsFormEveryTenSecondsAndRendersAReplyOnce) {
    // The form's guid field is read from this preference, so it has to be there before the screen
    // opens.
    PlayerPrefsWrapper::SetString("GUI", "install-guid");
    Serve(FullReply(3));
    Loaded();
    const auto sent = http.RequestsTo(Path(page));
    ASSERT_EQ(sent.size(), 1u);
    // The vectors are compared in order, so both the set of fields and their sequence are fixed
    // here.
    EXPECT_EQ(FieldNames(sent[0]), (std::vector<std::string>{"guid", "userID", "bundle", "version"}));
    EXPECT_EQ(sent[0].Field("guid"), "install-guid");
    EXPECT_EQ(sent[0].Field("userID"), "me");
    EXPECT_EQ(sent[0].Field("bundle"), "com.tavrosk.brimhalt");
    EXPECT_EQ(sent[0].Field("version"), "5");
    EXPECT_TRUE(log.Contains("Requesting server for http://" + http.host() + "/Brimhalt/GetScore5"));
    // The body is stored whole, with its second line, although only the first line is read as
    // scores.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("DownloadedScoresText", ""), FullReply(3).dump() + "\nsecond line");

    auto* first = Rows(LT::Daily)[0];
    ASSERT_EQ(Text(first, "playerlabel"), "dy-0");
    // A marker: rendering the reply again would write "dy-0" back over it.
    Cell(first, "playerlabel")->SetTextKey("untouched");
    // 9.5 seconds stay below the ten-second interval, and the further 1.0 brings the total to
    // 10.5, just past it.
    Run(9.5);
    EXPECT_EQ(http.Count(Path(page)), 1);
    Run(1.0);
    Settle();
    EXPECT_EQ(http.Count(Path(page)), 2);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Text(first, "playerlabel"), "untouched");   // the same text is not rendered again
}

TEST_F(LeaderboardTest, FreshProfileWaitsThenTheFirstReplyFillsEveryPageOnePerFrame) {
    // The reply is held so that the progress display can be checked while there is nothing to show
    // yet.
    http.On(Path(page), LoopbackReply::Ok(FullReply(2).dump()).HeldBy("reply"));
    Open();
    EXPECT_TRUE(GuiManager::lastProgress);
    // The request must have reached the server before the gate opens, or the waiting state would
    // not have been tested.
    ASSERT_TRUE(http.WaitForCount(Path(page), 1));
    http.Open("reply");
    ASSERT_TRUE(Until([&] { return view->replay.has_value(); }));
    int filled = 0;
    // "-" is the text of a row that has not been filled. When the reply has just been read, at
    // least one page must still show it.
    for (int t = 0; t < kLeaderboardTypes; ++t) filled += Text(Rows(static_cast<LT>(t))[0], "playerlabel") != "-";
    EXPECT_LT(filled, kLeaderboardTypes);
    // One frame per board, and two more as a margin.
    for (int i = 0; i < kLeaderboardTypes + 2; ++i) Frame();
    for (int t = 0; t < kLeaderboardTypes; ++t)
        EXPECT_EQ(Text(Rows(static_cast<LT>(t))[0], "playerlabel"), std::string(kBoardTags[t]) + "-0") << t;
    EXPECT_FALSE(GuiManager::lastProgress);
}

TEST_F(LeaderboardTest, EachFaultKeepsWhatIsShownAndPollsAgain) {
    for (Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        // An earlier round with Fault::Down left every host at a closed port, so each round first
        // points them back at the live server.
        PointAt(http.host());
        // Four stored records give the screen something to keep while every poll fails.
        PlayerPrefsWrapper::SetString("DownloadedScoresText", FullReply(4).dump());
        LoopbackHttpServer closed;
        Inject(fault, page, closed);
        // Far below the three seconds by which the Timeout fault delays its answer.
        LeaderBoardView2::HttpTimeoutSeconds = 0.5;
        const int errors = log.Errors();
        // The server goes on counting across rounds, so each round looks at the difference.
        const int before = http.Count(Path(page));
        Open();
        EXPECT_EQ(Text(Rows(LT::Daily)[0], "playerlabel"), "-");   // pages fill over the next frames
        for (int i = 0; i < 20; ++i) Frame();
        Run(1.0);
        Settle();
        // Together with the second before it this makes 11.5 seconds: past one ten-second wait but
        // not two, hence two polls.
        Run(10.5);
        Settle();
        EXPECT_GE(log.Errors() - errors, 2);   // two polls, each failing
        // With Fault::Down the requests go to the other, stopped server, so this one has nothing
        // to count.
        if (fault != Fault::Down) {
            EXPECT_EQ(http.Count(Path(page)) - before, 2);
        }
        EXPECT_EQ(Text(Rows(LT::Daily)[0], "playerlabel"), "dy-0");
        EXPECT_EQ(PlayerPrefsWrapper::GetString("DownloadedScoresText", ""), FullReply(4).dump());
        // Removes the screen, so that the next round opens a new one that reads the stored reply
        // afresh.
        GuiManager::ClearGui();
        Frame();
    }
}

TEST_F(LeaderboardTest, GarbageAfterAGoodReplyIsNotStored) {
    // Being a std::string, it takes the Serve overload that sends the text unchanged. The json
    // overload would add a second line and the comparisons with good would fail.
    const std::string good = FullReply(2).dump();
    Serve(good);
    Loaded();
    // Each text breaks another rule: no JSON at all, an array instead of an object, a rank that is
    // text, a record that is a number, a rank too large for 32 bits (the limit is 2147483647), and
    // a name that is a number.
    for (const std::string bad : {"not json", "[1,2]", R"({"rank":"high"})", R"({"day_scores":[5]})",
                                  R"({"rank":99999999999})", R"({"day_scores":[{"name":7}]})"}) {
        SCOPED_TRACE(bad);
        Serve(bad);
        // Each round has to pass the ten-second interval again for the bad reply to be fetched.
        Run(10.5);
        Settle();
        Frame();
        EXPECT_EQ(view->downloadedScoresText, good);
        EXPECT_EQ(PlayerPrefsWrapper::GetString("DownloadedScoresText", ""), good);
        EXPECT_EQ(Text(Rows(LT::Daily)[1], "playerlabel"), "dy-1");
    }
}

TEST_F(LeaderboardTest, GarbageInTheCacheWaitsAndTheFirstGoodReplyShows) {
    PlayerPrefsWrapper::SetString("DownloadedScoresText", "{broken");
    // Holding the reply shows what the screen does with an unreadable cache alone: it logs the
    // problem and waits as if nothing were stored.
    http.On(Path(page), LoopbackReply::Ok(FullReply(1).dump()).HeldBy("reply"));
    Open();
    EXPECT_TRUE(log.Contains("the stored scores do not read"));
    EXPECT_TRUE(GuiManager::lastProgress);
    ASSERT_TRUE(http.WaitForCount(Path(page), 1));
    http.Open("reply");
    Settle();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Text(Rows(LT::Overall)[0], "playerlabel"), "ov-0");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("DownloadedScoresText", ""), FullReply(1).dump());
}

TEST_F(LeaderboardTest, SiblingSourceUsesItsBundleAndCache) {
    // One record in the cache and two from the server, so the stored text tells which of them it
    // came from.
    PlayerPrefsWrapper::SetString("DownloadedScoresTextZDG", FullReply(1).dump());
    Serve(FullReply(2));
    Loaded();
    view->zdgButton->OnClick();
    EXPECT_EQ(view->bundleToUse, "com.tavrosk.helvane");
    EXPECT_EQ(view->storeInPrefKey(), "DownloadedScoresTextZDG");
    // Checked before any frame runs: the click itself puts the other source's cached text in
    // place.
    EXPECT_EQ(view->downloadedScoresText, FullReply(1).dump());
    // Until lets no game time pass, so the second request comes from the switch and not from the
    // polling interval.
    ASSERT_TRUE(Until([&] { return http.Count(Path(page)) == 2; }));
    Settle();
    EXPECT_EQ(http.RequestsTo(Path(page))[1].Field("bundle"), "com.tavrosk.helvane");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("DownloadedScoresTextZDG", ""), FullReply(2).dump() + "\nsecond line");
    // The buttons show their looks: the selected one its plain child, the other its "_d" child.
    EXPECT_TRUE(ZDUtiles::findChildByName(view->zdgButton->gameObject(), "source_on")->activeSelf());
    EXPECT_FALSE(ZDUtiles::findChildByName(view->zdgButton->gameObject(), "source_d")->activeSelf());
    EXPECT_TRUE(ZDUtiles::findChildByName(view->zdButton->gameObject(), "source_d")->activeSelf());
}

TEST_F(LeaderboardTest, RendersRowsAsTheBoardTableSays) {
    // More records than a page has rows: ten are shown and the other fifteen are dropped.
    auto reply = FullReply(25);
    reply["day_scores"] = Records(3, "d");
    // The guid equals the user id set by the fixture, which makes this the player's own row. The
    // empty country code must give the "ZD" flag, and the missing facebookID must not make the
    // reply unreadable.
    reply["day_scores"][0] = {{"name", "me and a very long name"}, {"score", 5}, {"guid", "me"}, {"country_code", ""}};
    // Twenty characters of two bytes each. The cut counts UTF-16 units, so 15 characters remain;
    // cutting after 15 bytes would leave seven and a half.
    reply["day_scores"][1]["name"] = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"
                                     "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7";
    // An unknown code is not treated like an empty one: the row gets no flag picture at all
    // instead of the "ZD" one.
    reply["day_scores"][2]["country_code"] = "QQ";
    // An empty list and a missing key must have the same effect, a page of cleared rows.
    reply["month_scores"] = nlohmann::json::array();
    reply.erase("hard_scores");
    Serve(reply);
    Loaded();

    const auto overall = Rows(LT::Overall);
    ASSERT_EQ(overall.size(), 10u);
    for (std::size_t i = 0; i < overall.size(); ++i) {
        EXPECT_EQ(Text(overall[i], "idLabel"), std::to_string(i + 1));
        EXPECT_EQ(Text(overall[i], "playerlabel"), "ov-" + std::to_string(i));
        EXPECT_EQ(Text(overall[i], "scoreLabel"), std::to_string(1000 - static_cast<int>(i)));
        EXPECT_EQ(overall[i]->gameObject()->name(), "player_" + std::to_string(i));
        EXPECT_EQ(Flag(overall[i]), FlagOf("US"));
        EXPECT_EQ(Cell(overall[i], "playerlabel")->color(), view->notPlayerItemColor);
    }

    const auto daily = Rows(LT::Daily);
    EXPECT_EQ(Text(daily[0], "playerlabel"), "me and a very l");                 // 15 of 23
    EXPECT_EQ(Cell(daily[0], "scoreLabel")->color(), view->playerEasyItemColor);   // the own row
    EXPECT_EQ(Flag(daily[0]), FlagOf("ZD"));
    EXPECT_EQ(Utf16::FromUtf8(Text(daily[1], "playerlabel")).size(), 15u);
    EXPECT_EQ(Flag(daily[2]), nullptr);                                          // no such flag picture
    EXPECT_EQ(Text(daily[3], "playerlabel"), "-");                               // left as it was
    EXPECT_EQ(Face(daily[3]), LeaderBoardItemIcon::DefaultFace());
    EXPECT_EQ(Flag(daily[3]), FlagOf("ZD"));

    for (LT cleared : {LT::Monthly, LT::Hard})
        for (auto* row : Rows(cleared)) EXPECT_EQ(Text(row, "scoreLabel"), "-");

    // The carousel opens on its first page, Overall; Daily shows its rank and the day's experience.
    EXPECT_EQ(view->LType(), LT::Overall);
    EXPECT_EQ(view->rankLabel->TextKey(), "7");
    view->SetLType(LT::Daily);
    EXPECT_EQ(view->rankLabel->TextKey(), "9");
    EXPECT_EQ(view->rankLabel->color(), view->myColor);
    EXPECT_EQ(view->xpLabel->TextKey(), std::to_string(GameData::Current()->day_xp));
}

TEST_F(LeaderboardTest, ThreeRecordsAfterASwitchLeaveTheOtherRowsCleared) {
    auto reply = FullReply(10);
    // The sibling source gets an empty body, which does not read as a reply, so whatever is shown
    // after the switch can only come from its cache.
    http.On(Path(page), [&](const LoopbackRequest& r) {
        return r.Field("bundle") == "com.tavrosk.helvane" ? LoopbackReply::Ok("") : LoopbackReply::Ok(reply.dump());
    });
    Loaded();
    // The board had ten records before the switch and has three after it, so rows 3 to 9 would
    // keep old players if filling did not clear them.
    reply["overall_scores"] = Records(3, "x");
    PlayerPrefsWrapper::SetString("DownloadedScoresTextZDG", reply.dump());
    view->ChangeToZDG();
    for (int i = 0; i < 20; ++i) Frame();
    const auto rows = Rows(LT::Overall);
    EXPECT_EQ(Text(rows[2], "playerlabel"), "x2");
    for (std::size_t i = 3; i < rows.size(); ++i) {
        EXPECT_EQ(Text(rows[i], "playerlabel"), "-");
        EXPECT_EQ(Text(rows[i], "idLabel"), "-");
        EXPECT_EQ(Flag(rows[i]), FlagOf("ZD"));
        EXPECT_EQ(Face(rows[i]), LeaderBoardItemIcon::DefaultFace());
    }
}

TEST_F(LeaderboardTest, BoardSelectionSetsRankOwnValueAndHeadings) {
    auto reply = FullReply(1);
    // Zero and negative ranks both mean that there is no place to show, and the label turns to
    // "-".
    reply["rank"] = 0;
    reply["country_rank"] = -1;
    Serve(reply);
    Loaded();
    // Two fields with similar names get different values: the Goals board shows GoalsCount (31),
    // the Scores board GoalCount (32).
    GameData::Current()->GoalsCount = 31;
    GameData::Current()->GoalCount = 32;

    view->SetLType(LT::Overall);
    EXPECT_EQ(view->rankLabel->TextKey(), "-");
    view->SetLType(LT::Country);
    EXPECT_EQ(view->rankLabel->TextKey(), "-");
    // Both values come from the reply, "week_friends_rank" and "week_score".
    view->SetLType(LT::WeeklyFriends);
    EXPECT_EQ(view->rankLabel->TextKey(), "15");
    EXPECT_EQ(view->xpLabel->TextKey(), "55");
    view->SetLType(LT::Competition);   // keeps the board shown before
    EXPECT_EQ(view->rankLabel->TextKey(), "15");
    EXPECT_EQ(view->xpLabel->TextKey(), "55");

    view->SetLType(LT::Goals);
    EXPECT_TRUE(view->goalsLabelHeading->activeSelf());
    EXPECT_FALSE(view->scoreLabelHeading->activeSelf());
    EXPECT_EQ(view->xpLabel->TextKey(), "31");
    // Another marker: selecting the type again must return early and leave the label alone.
    view->xpLabel->SetTextKey("kept");
    view->SetLType(LT::Goals);         // the same type does nothing
    EXPECT_EQ(view->xpLabel->TextKey(), "kept");
    view->SetLType(LT::Scores);
    EXPECT_FALSE(view->goalsLabelHeading->activeSelf());
    EXPECT_TRUE(view->scoreLabelHeading->activeSelf());
    EXPECT_EQ(view->xpLabel->TextKey(), "32");

    // The carousel's selection of a page picks its tab; another object changes nothing.
    view->OnSelectItem(Page(LT::Easy));
    EXPECT_EQ(view->LType(), LT::Easy);
    view->OnSelectItem(view->gameObject());
    EXPECT_EQ(view->LType(), LT::Easy);
    auto* tab = view->difficultyButtons[static_cast<std::size_t>(LT::Easy)].get();
    EXPECT_TRUE(tab->typeLabel->gameObject()->activeSelf());
    // Only the selected tab shows its type label, so the first tab, selected at opening, must have
    // hidden its own.
    EXPECT_FALSE(view->difficultyButtons[0]->typeLabel->gameObject()->activeSelf());
}

TEST_F(LeaderboardTest, UnselectedLookIsTheChildEndingInTheFirstUnderscoreD) {
    // The first "_d" has to be the last two characters. In "a_d_d" it is found at 1 while the end
    // would be 3, so that name does not count, and the match is case-sensitive.
    struct Case {
        const char* name;
        bool unselected;
    } cases[] = {{"tab_d", true}, {"_d", true}, {"tab", false}, {"tab_dark", false},
                 {"a_d_d", false},   // "_d" occurs earlier: a selected look
                 {"_D", false}, {"d", false}};
    for (const auto& c : cases) EXPECT_EQ(ToggleLooks::IsUnselectedLook(c.name), c.unselected) << c.name;
}

TEST_F(LeaderboardTest, WeeklyTabsShowTheirRewardsAndTheClaimButtonOnlyWithAReward) {
    Serve(FullReply(1));
    Loaded();
    auto* overall = view->difficultyButtons[static_cast<std::size_t>(LT::WeeklyOverall)].get();
    overall->OnClick();
    EXPECT_EQ(view->LType(), LT::WeeklyOverall);
    EXPECT_EQ(view->rewardLabel1->TextKey(), std::to_string(ScoreConfig::weeklyOverall_1_gems));
    EXPECT_EQ(view->rewardLabel2->TextKey(), std::to_string(ScoreConfig::weeklyOverall_2_gems));
    EXPECT_EQ(view->rewardLabel3->TextKey(), std::to_string(ScoreConfig::weeklyOverall_3_gems));
    EXPECT_EQ(view->rewardIcon->File(), "reward_gold");
    EXPECT_FALSE(view->claimButton->activeSelf());
    EXPECT_EQ(WeeklyCompetition::selected, "overall");

    // The reward is set after the tab was selected, so DoSelect has to run again before the claim
    // button can notice it.
    WeeklyCompetition::lastWeekOverallRewards = WeeklyCompetition::MergedReward{"gems", 1};
    leaderBoardDifficultyButton2::DoSelect();
    EXPECT_TRUE(view->claimButton->activeSelf());

    view->difficultyButtons[static_cast<std::size_t>(LT::WeeklyFriends)]->OnClick();
    EXPECT_EQ(view->rewardLabel1->TextKey(), std::to_string(ScoreConfig::weeklyFriends_1_coins));
    EXPECT_EQ(view->rewardIcon->File(), "reward_credits");
    // The overall reward is still waiting, but this tab looks only at the friends reward, and
    // there is none.
    EXPECT_FALSE(view->claimButton->activeSelf());
    EXPECT_EQ(WeeklyCompetition::selected, "friends");

    view->SetRewards(LT::Daily);
    // A board without rewards clears the labels and also the static selection that the weekly tabs
    // had set.
    EXPECT_EQ(view->rewardLabel2->TextKey(), "-");
    EXPECT_EQ(WeeklyCompetition::selected, "");
}

TEST_F(LeaderboardTest, ReadsNamesIdsAndTheFirstLine) {
    EXPECT_EQ(CutName("abc", 15), "abc");
    EXPECT_EQ(CutName("12345678901234567890", 15), "123456789012345");
    // A pair of surrogates across the cut is left out whole.
    EXPECT_EQ(CutName("12345678901234\xF0\x9F\x98\x80z", 15), "12345678901234");
    // The id is the first piece around the mark that is not empty: the part before it in
    // "bob_#$_...", the part after it in "_#$_bob", and nothing when both are empty.
    for (const auto& [raw, bare] : std::vector<std::pair<std::string, std::string>>{
             {"bob", "bob"}, {"bob_#$_com.tavrosk.brimhalt", "bob"}, {"_#$_bob", "bob"}, {"_#$_", ""}}) {
        ScoreRecord record;
        record.guid = raw;
        EXPECT_EQ(record.getGuid(), bare) << raw;
    }
    // Only the first line has to be JSON, and an object without any boards is enough. Empty text
    // is no reply.
    EXPECT_TRUE(ReadScoreReply("{}\nnot json at all").has_value());
    EXPECT_FALSE(ReadScoreReply("").has_value());
}

TEST_F(LeaderboardTest, CachedReplyShownAtOpeningKeepsItsFlagsAndFaces) {
    auto reply = FullReply(3);
    reply["overall_scores"][0]["facebookID"] = "fb-1";
    auto* social = engine::GameObject::Create("Facebook")->AddComponent<FacebookManager>();
    social->FacebookFriends = {MakeFacebookFriend("fb-1", "Ann")};
    PlayerPrefsWrapper::SetString("DownloadedScoresText", reply.dump());
    // The live reply equals the stored one, so its arrival gives the screen no reason to render
    // again.
    http.On(Path(page), LoopbackReply::Ok(reply.dump()));
    GuiManager::SetGui("DriftKingBoard", "");
    // Steps the engine directly instead of using Open, whose Frame would wait for the poll. The
    // rows must be complete from the cache without that wait.
    for (int i = 0; i < 20; ++i) engine::Engine::Step();
    view = LeaderBoardView2::instance.get();
    ASSERT_NE(view, nullptr);
    for (LT type : {LT::Overall, LT::Country, LT::Daily}) {
        const auto rows = Rows(type);
        EXPECT_EQ(Text(rows[0], "playerlabel"), std::string(kBoardTags[static_cast<int>(type)]) + "-0");
        EXPECT_EQ(Flag(rows[0]), FlagOf("US")) << static_cast<int>(type);
        // Only the first Overall record was given a friend's social id; the other two boards must
        // leave the mark hidden.
        EXPECT_EQ(rows[0]->fb->activeSelf(), type == LT::Overall);
    }
}

} // namespace
