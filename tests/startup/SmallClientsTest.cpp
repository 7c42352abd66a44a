/*
 * Checks two clients that fetch their data once and keep built-in values until a usable reply
 * arrives: the list of names, and the football rewards and points. Parsing is tested through
 * direct calls, fetching through a component, a scripted server and played time. The results live
 * in static members, so tests that apply several football replies call ScoreConfig::ResetForTests
 * to return to the built-in values.
 */
#include <string>

#include "StartupFixture.h"

namespace {

const char* kNamesPath = "/BrimhaltInfo/get_AI_names.jsp";
const char* kFootballPath = "/Brimhalt/get_football_config.jsp";

class SmallClientsTest : public StartupFixture {};

TEST_F(SmallClientsTest, NamesAreSplitAtLineFeedsWithEmptyLinesDropped) {
    using V = std::vector<std::string>;
    EXPECT_EQ(AINamesConfig::SplitNames("A\n\nB\n"), (V{"A", "B"}));
    EXPECT_EQ(AINamesConfig::SplitNames("\n\n\n"), V{});
    // Only the line feed separates names: the carriage return and the spaces around Leo stay part
    // of them, and the last name needs no line feed after it.
    EXPECT_EQ(AINamesConfig::SplitNames("Mia\r\n Leo \nZ"), (V{"Mia\r", " Leo ", "Z"}));
    EXPECT_EQ(AINamesConfig::BuiltInNames().size(), 117u);
    EXPECT_EQ(AINamesConfig::BuiltInNames().front(), "Falcon X89");
    // The escape is an en dash, not the hyphen it resembles.
    EXPECT_EQ(AINamesConfig::BuiltInNames()[13], "Sonny\u2013I");
    EXPECT_EQ(AINamesConfig::BuiltInNames().back(), "Adrian");
}

TEST_F(SmallClientsTest, NamesReplaceTheBuiltInListAfterFailuresRetriedEveryTwentyFiveSeconds) {
    server.On(kNamesPath, LoopbackReply::Status(500));
    Make<AINamesConfig>("AINamesConfig");
    Frame();
    ASSERT_TRUE(server.WaitForCount(kNamesPath, 1));
    // The count only shows that the request reached the server; the client needs another frame to
    // handle the answer.
    Frame();
    EXPECT_TRUE(log.Contains("getAINamesConfig : "));
    EXPECT_EQ(AINamesConfig::AINames, AINamesConfig::BuiltInNames()) << "names picked meanwhile are the built-in ones";
    // Stops just short of the retry: 24.9 seconds give no second request, and the 0.2 played below
    // pass the 25-second mark.
    Play(24.9);
    EXPECT_EQ(server.Count(kNamesPath), 1);
    // Two line feeds contain no names. The reply still counts as a successful fetch, so the list
    // stays and no retry follows.
    server.On(kNamesPath, LoopbackReply::Ok("\n\n", "text/plain"));
    Play(0.2);
    ASSERT_TRUE(server.WaitForCount(kNamesPath, 2));
    Frame();
    EXPECT_EQ(AINamesConfig::AINames, AINamesConfig::BuiltInNames()) << "an empty list keeps the current one";
    Play(30);
    EXPECT_EQ(server.Count(kNamesPath), 2) << "fetched once per run";

    engine::DestroyImmediate(engine::GameObject::Find("AINamesConfig"));
    server.On(kNamesPath, LoopbackReply::Ok("A\n\nB\n", "text/plain"));
    // A new component fetches again, which makes the third request.
    Make<AINamesConfig>("AINamesConfig");
    Frame();
    ASSERT_TRUE(server.WaitForCount(kNamesPath, 3));
    // The built-in list has 117 names, so a size of 2 shows that the reply was applied.
    ASSERT_TRUE(Until([] { return AINamesConfig::AINames.size() == 2; }));
    EXPECT_EQ(AINamesConfig::AINames, (std::vector<std::string>{"A", "B"}));
}

// Reads and applies one football reply.
void ApplyFootball(const std::string& text) {
    auto read = ScoreConfig::ReadResponse(text);
    // A failed ASSERT leaves only this helper; the calling test goes on with the values unchanged.
    ASSERT_TRUE(read.has_value()) << text;
    ScoreConfig::Apply(*read);
}

TEST_F(SmallClientsTest, FootballRewardsGoToTheirRowAndRank) {
    // Points at the static fields to check, so one loop covers different rows. Where the expected
    // numbers differ from the reply, they are the built-in ones: Daily has no rank 6, so daily_5
    // keeps 120 and 0, and lower-case daily matches no row. TeamWin_1v1 has a single pair of
    // fields and takes the reward even with rank 7.
    struct Case {
        const char* reward;
        int* coins;
        int* gems;
        int expectedCoins;
        int expectedGems;
    } cases[] = {
        {R"({"name": "Weekly_Country", "rank": 1, "coins": 30, "gems": 5})", &ScoreConfig::weeklyCountry_1_coins,
         &ScoreConfig::weeklyCountry_1_gems, 30, 5},
        {R"({"name": "TeamWin_1v1", "rank": 7, "coins": 11, "gems": 2})", &ScoreConfig::m1v1_win_coins,
         &ScoreConfig::m1v1_win_gems, 11, 2},
        {R"({"name": "Daily", "rank": 5, "coins": 99, "gems": 1})", &ScoreConfig::daily_5_coins, &ScoreConfig::daily_5_gems, 99, 1},
        {R"({"name": "Daily", "rank": 6, "coins": 99, "gems": 1})", &ScoreConfig::daily_5_coins, &ScoreConfig::daily_5_gems, 120, 0},
        {R"({"name": "TeamWin_2v2", "rank": 0, "coins": 9, "gems": 9})", &ScoreConfig::m2v2_win_1_coins,
         &ScoreConfig::m2v2_win_1_gems, 500, 0},
        {R"({"name": "daily", "rank": 1, "coins": 9, "gems": 9})", &ScoreConfig::daily_1_coins, &ScoreConfig::daily_1_gems, 10, 0},
        {R"({"name": "TeamLose_3v3", "rank": 3, "coins": 8, "gems": 4})", &ScoreConfig::m3v3_lose_3_coins,
         &ScoreConfig::m3v3_lose_3_gems, 8, 4},
    };
    for (const Case& c : cases) {
        // Without the reset, the 99 coins written for Daily rank 5 would remain, and the next case
        // expects the built-in 120 in that field.
        ScoreConfig::ResetForTests();
        ApplyFootball(std::string(R"({"rewards": [)") + c.reward + "]}");
        EXPECT_EQ(*c.coins, c.expectedCoins) << c.reward;
        EXPECT_EQ(*c.gems, c.expectedGems) << c.reward;
        EXPECT_EQ(ScoreConfig::Football_Win, 10) << "rewards alone change no points";
    }
    ScoreConfig::ResetForTests();
    ApplyFootball(R"({"rewards": [{"name": "Daily", "rank": 2, "coins": 1, "gems": 0},
                                  {"name": "Daily", "rank": 2, "coins": 2, "gems": 3}]})");
    EXPECT_EQ(ScoreConfig::daily_2_coins, 2) << "a later entry overwrites an earlier one";
    EXPECT_EQ(ScoreConfig::daily_2_gems, 3);
}

TEST_F(SmallClientsTest, FootballPointsNeedANonZeroWin) {
    ApplyFootball(R"({"score": {"football_win": 12, "football_lose": 6, "football_draw": 7, "football_highest_score": 8,
                                "football_hot_trick": 21, "football_save_goal": 9, "football_shame_goal": -11,
                                "football_pool_shot_goal": 16, "football_overtime_goal": 22, "football_long_goal": 17,
                                "football_goal_count": 14}})");
    EXPECT_EQ(ScoreConfig::Football_Win, 12);
    EXPECT_EQ(ScoreConfig::Football_Hattrick, 21);
    EXPECT_EQ(ScoreConfig::Football_Shame_Goal, -11);
    EXPECT_EQ(ScoreConfig::Football_Goal_Count, 14);
    EXPECT_EQ(ScoreConfig::m1v1_win_coins, 300);

    ScoreConfig::ResetForTests();
    // A win of 0 discards the whole score block: the 99 for a loss is not applied, and the
    // built-in 5 stays.
    ApplyFootball(R"({"score": {"football_win": 0, "football_lose": 99},
                      "rewards": [{"name": "Weekly_Friends", "rank": 2, "coins": 70, "gems": 1}]})");
    EXPECT_TRUE(log.Contains("unproper scoreConfigResponse from server ... "));
    EXPECT_EQ(ScoreConfig::Football_Lose, 5);
    EXPECT_EQ(ScoreConfig::weeklyFriends_2_coins, 70) << "the rewards of an improper reply still apply";

    // A word where a number belongs makes the whole reply unreadable, as does a top level that is
    // not an object.
    EXPECT_FALSE(ScoreConfig::ReadResponse(R"({"score": {"football_win": "ten"}})").has_value());
    EXPECT_FALSE(ScoreConfig::ReadResponse("[]").has_value());
}

TEST_F(SmallClientsTest, FootballTablesFetchedOnceWithRetriesEveryTenSeconds) {
    // A dropped connection is treated like an error status: it is logged and tried again, here
    // after 10 seconds.
    server.On(kFootballPath, LoopbackReply::Dropped());
    Make<ScoreConfig>("ScoreConfig");
    Frame();
    ASSERT_TRUE(server.WaitForCount(kFootballPath, 1));
    Frame();
    EXPECT_TRUE(log.Contains("getScoreConfig : "));
    server.On(kFootballPath, LoopbackReply::Ok(R"({"score": {"football_win": 13}})"));
    Play(9.9);
    EXPECT_EQ(server.Count(kFootballPath), 1);
    Play(0.2);
    ASSERT_TRUE(server.WaitForCount(kFootballPath, 2));
    // The built-in value is 10, so 13 shows that the second reply was applied.
    ASSERT_TRUE(Until([] { return ScoreConfig::Football_Win == 13; }));
    EXPECT_EQ(server.RequestsTo(kFootballPath)[1].method, "GET");
    // Twice the retry interval passes without a third request, because a successful fetch ends the
    // retries.
    Play(20);
    EXPECT_EQ(server.Count(kFootballPath), 2);
}

} // namespace
