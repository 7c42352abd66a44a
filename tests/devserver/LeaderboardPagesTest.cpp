// The stand-in's leaderboard pages as the game posts to them: the competitions by list and id
// and the pictures they name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HttpPost.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "support/TempDir.h"
#include "tools/devserver/DevServer.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class LeaderboardPages : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        if (stand) stand->Stop();
    }
    void Start() {
        devserver::DevServerOptions options;
        options.dataDir = dir.File("stand");
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    std::optional<HttpReply> Raw(const std::string& page, const Fields& fields) {
        return HttpPost(stand->port(), "/Brimhalt/" + page, FormEncode(fields));
    }
    nlohmann::json Post(const std::string& page, const Fields& fields) {
        const auto reply = Raw(page, fields);
        // No reply gives a JSON null and an unreadable body gives a discarded value. Neither is an
        // object, so the is_object checks in the tests catch both.
        if (!reply) return nullptr;
        return nlohmann::json::parse(reply->body, nullptr, false);
    }
    nlohmann::json Competition(const std::string& id = "") {
        Fields fields = {{"list", "0"}, {"version", "2"}};
        // Without an id the field is left out, which asks for the running competition.
        if (!id.empty()) fields.emplace_back("id", id);
        fields.insert(fields.end(), {{"userID", "me"}, {"accessToken", "t"}, {"bundle", "com.tavrosk.brimhalt"}});
        return Post("get_competition_2.jsp", fields);
    }

    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(LeaderboardPages, CompetitionsAreListedRunningByDefaultEndedByIdAndUnknownIdsRefused) {
    const auto running = Competition();
    ASSERT_TRUE(running.is_object()) << running;
    EXPECT_EQ(running["Error"], "");
    // The list names the ended competitions 1 and 2; the running one, 3, comes in Detail and is
    // not in the list.
    EXPECT_EQ(running["list"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(running["Detail"]["ID"], 3);
    // Times travel as strings of digits. The server's own clock is used for the comparison, so the
    // test does not depend on the two clocks agreeing. Running means Start <= now < End.
    const long long now = std::stoll(running["Now"].get<std::string>());
    EXPECT_LE(std::stoll(running["Detail"]["Start"].get<std::string>()), now);
    EXPECT_GT(std::stoll(running["Detail"]["End"].get<std::string>()), now);
    EXPECT_FALSE(running["Detail"]["ImageURL2"].get<std::string>().empty());
    EXPECT_EQ(running["Detail"]["Rewards"], nlohmann::json::array({"car_gt", "car_rally", "car_challenger"}));

    for (const char* id : {"1", "2"}) {
        const auto ended = Competition(id);
        EXPECT_EQ(ended["Error"], "");
        EXPECT_EQ(ended["Detail"]["ID"], std::stoi(id));
        // "now" is still the value from the first reply, so an ended competition must have been
        // over before that moment.
        EXPECT_LT(std::stoll(ended["Detail"]["End"].get<std::string>()), now);
        ASSERT_EQ(ended["Top"].size(), 3u) << id;
        for (const auto& winner : ended["Top"]) {
            // Each winner's picture is one the stand-in serves, as a decodable PNG.
            const std::string url = winner["image_url"];
            // The picture's address is cut down to its path, since HttpPost takes the port
            // separately. The query becomes the form body: "/Brimhalt/p?a=1" is posted to
            // "/Brimhalt/p" with "a=1".
            const std::size_t page = url.find("/Brimhalt/");
            ASSERT_NE(page, std::string::npos) << url;
            const std::string path = url.substr(page);
            const std::size_t query = path.find('?');
            ASSERT_NE(query, std::string::npos);
            const auto picture = HttpPost(stand->port(), path.substr(0, query), path.substr(query + 1));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->status, 200);
            // The limit 1u << 16 is 65536 pixels, as in a picture of 256 by 256.
            EXPECT_TRUE(engine::ImageCodec::Decode(picture->body, 1u << 16)) << url;
        }
    }
    EXPECT_EQ(Competition("42")["Error"], "no such competition");
    // An id that is not a number gets the same answer as a number that is not known.
    EXPECT_EQ(Competition("x")["Error"], "no such competition");
    EXPECT_EQ(Post("get_competition_2.jsp", {{"list", "1"}})["Error"], "missing field userID");
}

TEST_F(LeaderboardPages, AnEditedCompetitionFileIsKeptAndAnOldFileOfOneCompetitionStillAnswers) {
    stand->Stop();
    // This is the older layout: one competition at the top level, with no list around it and empty
    // times. ID 9 is not one of the built-in three, so the reply can only come from this file.
    const std::string edited = R"({"Detail": {"ID": 9, "Name": "Mine", "Start": "", "End": ""}, "Top": []})";
    ASSERT_TRUE(engine::AtomicFile::Write(dir.File("stand") + "/competition.json", edited));
    Start();
    const auto reply = Competition();
    EXPECT_EQ(reply["Detail"]["ID"], 9);
    EXPECT_EQ(reply["Detail"]["Name"], "Mine");
    EXPECT_EQ(reply["list"], nlohmann::json::array());
    std::string kept;
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("stand") + "/competition.json", kept));
    // The whole text is compared, so a start that merely reformatted the file would fail here.
    EXPECT_EQ(kept, edited);
}

TEST_F(LeaderboardPages, TheConeBoardsFormGetsEveryBoardCutToItsLimitAndABadLimitIsRefused) {
    auto cones = [&](const std::string& limit) {
        return Post("GetScore5", {{"app", "Tolmek"}, {"score", "4"}, {"easy_score", "7"}, {"medium_score", "12"},
                                  {"hard_score", "4"}, {"multi_score", "3"}, {"limit", limit},
                                  {"bundle", "com.tavrosk.brimhalt"}, {"version", "5"}});
    };
    // Three is below the number of rows the boards hold, so each of the four boards must be cut to
    // it.
    const auto three = cones("3");
    ASSERT_TRUE(three.is_object()) << three;
    for (const char* board : {"easy_scores", "medium_scores", "hard_scores", "overall_scores"})
        EXPECT_EQ(three[board].size(), 3u) << board;
    // Different leaders show that the boards are separate lists and not one list sent under
    // several names.
    EXPECT_NE(three["easy_scores"][0]["name"], three["hard_scores"][0]["name"]);
    // 100 is the highest limit allowed; the 8 rows then come from the board's size and not from
    // the limit.
    EXPECT_EQ(cones("100")["easy_scores"].size(), 8u) << "the stand-in's boards hold eight rows";
    // 0 and 101 lie just outside the range at either end; the others are negative, not a number
    // and empty.
    for (const char* bad : {"0", "101", "-3", "ten", ""})
        EXPECT_EQ(cones(bad)["error"], "limit must be 1 to 100") << bad;
    // The score boards' own form still needs the player.
    EXPECT_EQ(Post("GetScore5", {{"bundle", "com.tavrosk.brimhalt"}, {"version", "5"}})["error"], "missing field userID");
}

TEST_F(LeaderboardPages, TheTimeEventGivesEveryPlayerTheStandInWeekAndAFileEntryReplacesItForOnePlayer) {
    const Fields me = {{"userID", "me"}, {"accessToken", "t"}, {"bundle", "com.tavrosk.brimhalt"}};
    const auto week = Post("get_time_event.jsp", me);
    ASSERT_TRUE(week.is_object()) << week;
    EXPECT_EQ(week["last_score"], 1250);
    EXPECT_EQ(week["last_friend_rank"], 3);
    EXPECT_EQ(week["last_country_rank"], 12);
    EXPECT_EQ(week["last_overall_rank"], 40);
    const long long nextWeek = std::stoll(week["nextWeek"].get<std::string>());
    EXPECT_GT(nextWeek, 0);
    // nextWeek is the time left, not a date: it is above 0 and at most 7 days of 86400000 ms,
    // which is 604800000.
    EXPECT_LE(nextWeek, 7LL * 86400000);
    for (const char* list : {"lastWeekOverall", "lastWeekCountry", "lastWeekFriends"}) {
        ASSERT_EQ(week[list].size(), 10u) << list;
        EXPECT_FALSE(week[list][0]["country"].get<std::string>().empty());
        EXPECT_EQ(week[list][0]["avatar"], "");
        // Ranks count from 1, so the tenth row, index 9, has rank 10.
        EXPECT_EQ(week[list][9]["rank"], 10);
    }

    stand->Stop();
    std::string text;
    // The first start left this file in the data folder. It is edited rather than written anew, so
    // that the rest of its content stays.
    ASSERT_TRUE(engine::AtomicFile::ReadAll(dir.File("stand") + "/weekly_results.json", text));
    auto file = nlohmann::json::parse(text);
    // The entry gives a score and an empty friends list but no overall list, which is how the test
    // can tell replacing the week from merging into it.
    file["players"]["rookie"] = {{"last_score", 0}, {"lastWeekFriends", nlohmann::json::array()}};
    ASSERT_TRUE(engine::AtomicFile::Write(dir.File("stand") + "/weekly_results.json", file.dump()));
    Start();
    const auto rookie = Post("get_time_event.jsp", {{"userID", "rookie"}, {"accessToken", "t"}, {"bundle", "b"}});
    EXPECT_EQ(rookie["last_score"], 0);
    EXPECT_EQ(rookie["lastWeekFriends"].size(), 0u);
    EXPECT_EQ(rookie["lastWeekOverall"].size(), 0u) << "the player's entry replaces the stand-in week whole";
    EXPECT_EQ(Post("get_time_event.jsp", me)["last_score"], 1250) << "other players keep the stand-in week";
    EXPECT_EQ(Post("get_time_event.jsp", {{"userID", "me"}})["error"], "missing field accessToken");
}

} // namespace
