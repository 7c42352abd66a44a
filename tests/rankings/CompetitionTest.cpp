/*
 * Drives the competition button against a loopback HTTP server and checks what a reply changes:
 * the server clock, the rank label, the stored reply, the countdown text and the board that a
 * click opens. A test registers the answer for the page first, then creates the button, whose
 * component sends its request by itself, and waits until the server has counted it. The manager
 * keeps its clock and last reply in statics, so tests that loop over cases reset them and destroy
 * the button before the next round. Request counts run on across rounds and are compared with a
 * count taken before.
 */
#include <gtest/gtest.h>

#include "rankings/CompetitionBoard.h"
#include "RankingsFixture.h"

namespace {

// Start, End and Now travel as strings, while ID, Rank and the list are numbers. A start and end
// of "-1" mean that no competition is running. The second line lets the tests prove that parsing
// and storing stop at the first newline.
std::string Reply(const std::string& start, const std::string& end, std::int64_t now, std::vector<int> list,
                  int id = 12, const std::string& error = "") {
    nlohmann::json j;
    j["Detail"] = {{"ID", id}, {"Name", "Cup"}, {"Start", start}, {"End", end}, {"ImageURL", "http://pic/" + std::to_string(id)}};
    j["Now"] = std::to_string(now);
    j["list"] = list;
    j["Error"] = error;
    j["Rank"] = 3;
    j["Top"] = nlohmann::json::array({{{"name", "ann"}, {"score", 9}, {"guid", "a"}}});
    return j.dump() + "\nignored second line";
}

class CompetitionTest : public RankingsFixture {
protected:
    CompetitionManager* manager = nullptr;
    const std::string page = "get_competition_2.jsp";

    void Create() {
        auto* go = engine::GameObject::Create("CompetitionButton");
        // The component exists before its label does, which works because no frame runs in
        // between: rankLabel is set by the time a reply can arrive.
        manager = go->AddComponent<CompetitionManager>();
        auto* rank = engine::GameObject::Create("rank");
        rank->transform()->SetParent(go->transform(), false);
        manager->rankLabel = rank->AddComponent<UILabelDynamic>();
    }
    // Creates the button and lets its first request (and any follow-up) come back.
    void Started(int requests = 1) {
        Create();
        // The count includes requests from earlier rounds of the same test, so a looping caller
        // passes its earlier count plus the number it expects. A failed ASSERT leaves this helper
        // only; the test body runs on.
        ASSERT_TRUE(Until([&] { return http.Count(Path(page)) >= requests; }));
        Settle();
    }
    CompetitionBoard* Board() {
        auto* screen = engine::GameObject::Find("CompetitionBoard");
        // Null until a click has opened the board, which is also how a test proves that none was
        // opened.
        return screen ? screen->GetComponentInChildren<CompetitionBoard>(true) : nullptr;
    }
};

TEST_F(CompetitionTest, PostsItsFormKeepsTheTokenOutOfTheLogAndTakesTheServerClock) {
    // On the device clock the competition began a second ago and ends in three hours. The reply's
    // Now is 90 s ahead of that clock, so a countdown taken from device time would show a
    // different text.
    const std::int64_t start = kDeviceEpochMs - 1000, end = kDeviceEpochMs + 3 * 3600000LL;
    http.On(Path(page), LoopbackReply::Ok(Reply(std::to_string(start), std::to_string(end), kDeviceEpochMs + 90000, {4})));
    Started();

    const auto sent = http.RequestsTo(Path(page));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FieldNames(sent[0]), (std::vector<std::string>{"list", "version", "userID", "accessToken", "bundle"}));
    EXPECT_EQ(sent[0].Field("list"), "1");
    EXPECT_EQ(sent[0].Field("version"), "2");
    EXPECT_EQ(sent[0].Field("userID"), "me");
    EXPECT_EQ(sent[0].Field("accessToken"), kToken);
    EXPECT_EQ(sent[0].Field("bundle"), "com.tavrosk.brimhalt");
    EXPECT_FALSE(log.Contains(kToken));

    EXPECT_TRUE(CompetitionManager::serverTimeFetched);
    EXPECT_EQ(CompetitionManager::ServerTime(), kDeviceEpochMs + 90000);
    // Only the device clock moves and no request is sent. The manager therefore has to keep the
    // offset to the server, 90000 ms here, and add it to the current time: 5000 + 90000 gives
    // 95000.
    wallMs += 5000;
    EXPECT_EQ(CompetitionManager::ServerTime(), kDeviceEpochMs + 95000);
    EXPECT_EQ(manager->rankLabel->TextKey(), "Rank: 3");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("LastCompetetionImage", ""), "http://pic/12");
    // The server's clock is 90 s ahead: 3 h less 90 s (and the 5 s since) are left.
    EXPECT_EQ(CompetitionManager::updateCompetitionTime(), " 0d 2h 58m 25s");
}

// The start is inclusive and the end exclusive, and spans are cut to whole seconds. The fourth
// case lies 2 days and 909000 ms before the start, and 909 s is 15m 9s. With -1 or 0 as both
// times, now is already past the end, hence "Results". The last case shows the largest 64-bit
// span, 9223372036854775807 ms, which is 106751991167 days and 25975.807 s, or 7h 12m 55s with the
// fraction dropped.
TEST_F(CompetitionTest, CountdownText) {
    const std::int64_t t = kDeviceEpochMs;
    const std::int64_t day = 86400000;
    struct Case {
        std::int64_t now, start, end;
        const char* text;
    } cases[] = {
        {t, t, t + day, " 1d 0h 0m 0s"},                                    // now = start runs
        {t + day, t, t + day, "Results"},                                   // now = end
        {t - day, t, t + day, "Starts in: 1d 0h 0m 0s"},
        {t - (2 * day + 15 * 60000 + 9000), t, t + day, "Starts in: 2d 0h 15m 9s"},
        {t, t - day, t + 3 * 3600000LL, " 0d 3h 0m 0s"},
        {t, -1, -1, "Results"},
        {t, 0, 0, "Results"},
        {t, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
         "Starts in: 106751970713d 7h 12m 55s"},
        // A clock below 0 is the earliest time; the span saturates instead of overflowing.
        {std::numeric_limits<std::int64_t>::min(), t, t + day, "Starts in: 106751991167d 7h 12m 55s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompetitionManager::CountdownText(c.now, c.start, c.end), c.text) << c.text;
}

TEST_F(CompetitionTest, NoRunningCompetitionAsksForTheLastListedOneAndStoresIt) {
    const std::string followUp = Reply("100", "200", kDeviceEpochMs, {4, 7, 9}, 9);
    // The id field tells the two requests apart, as the follow-up alone carries it. Its value is
    // the last entry of the list in the first reply, 9.
    http.On(Path(page), [&](const LoopbackRequest& r) {
        return r.HasField("id") ? LoopbackReply::Ok(followUp) : LoopbackReply::Ok(Reply("-1", "-1", kDeviceEpochMs + 5000, {4, 7, 9}));
    });
    Started(2);

    const auto sent = http.RequestsTo(Path(page));
    ASSERT_EQ(sent.size(), 2u);
    // The follow-up repeats the whole form and appends id and a second bundle. Comparing an
    // ordered list of names keeps both the order and the doubled field under test.
    EXPECT_EQ(FieldNames(sent[1]),
              (std::vector<std::string>{"list", "version", "userID", "accessToken", "bundle", "id", "bundle"}));
    EXPECT_EQ(sent[1].Field("id"), "9");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("get_competition_2", ""), followUp.substr(0, followUp.find('\n')));
    // The follow-up moves neither the clock nor the last reply.
    EXPECT_EQ(CompetitionManager::ServerTime(), kDeviceEpochMs + 5000);
    EXPECT_EQ(CompetitionManager::lastSuccees->Detail.Start, "-1");
    EXPECT_EQ(CompetitionManager::updateCompetitionTime(), "Results");

    manager->OnClick();
    auto* board = Board();
    ASSERT_NE(board, nullptr);
    // The click works from the first reply, whose times are -1, so the board gets the listed ids
    // but neither a current competition nor a last one.
    EXPECT_EQ(board->AllCompetitionID, (std::vector<int>{4, 7, 9}));
    EXPECT_FALSE(board->Current.has_value());
    EXPECT_FALSE(board->Last.has_value());
}

TEST_F(CompetitionTest, AFollowUpIsStoredWhateverItsTimesAndPollingGoesOn) {
    for (bool withoutNow : {false, true}) {
        SCOPED_TRACE(withoutNow ? "no Now" : "empty times");
        CompetitionManager::ResetForTests();
        // Removes what the round before stored, so that the comparison further down proves a write
        // made in this round.
        EncryptedPlayerPrefs::DeleteKey("get_competition_2");
        // Its times are never read: empty, or no Now at all.
        auto j = nlohmann::json::parse(FirstLine(Reply(withoutNow ? "100" : "", withoutNow ? "200" : "", 0, {4}, 4)));
        if (withoutNow) j.erase("Now");
        else j["Now"] = "";
        const std::string followUp = j.dump();
        http.On(Path(page), [&](const LoopbackRequest& r) {
            return r.HasField("id") ? LoopbackReply::Ok(followUp) : LoopbackReply::Ok(Reply("-1", "-1", kDeviceEpochMs, {4}));
        });
        const int before = http.Count(Path(page));
        // Two requests per poll: the first one and its follow-up. The next poll adds another pair,
        // which is why the count ends at before + 4.
        Started(before + 2);
        EXPECT_EQ(EncryptedPlayerPrefs::GetString("get_competition_2", ""), followUp);
        EXPECT_EQ(CompetitionManager::ServerTime(), kDeviceEpochMs);
        EXPECT_FALSE(log.Contains("polling ends"));
        Run(61.0);
        EXPECT_TRUE(Until([&] { return http.Count(Path(page)) == before + 4; }));   // asked again a minute later
        // A button left alive would go on polling and spoil the counts of the next round.
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(CompetitionTest, RunningCompetitionIsStoredAndOpensTheBoardWithItself) {
    const std::string reply = Reply(std::to_string(kDeviceEpochMs - 10), std::to_string(kDeviceEpochMs + 10000),
                                    kDeviceEpochMs, {4, 7}, 12);
    http.On(Path(page), LoopbackReply::Ok(reply));
    Started();
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("get_competition_2", ""), reply.substr(0, reply.find('\n')));

    manager->OnClick();
    auto* board = Board();
    ASSERT_NE(board, nullptr);
    // The list holds 4 and 7 but not the running competition, whose ID 12 is added at the end.
    EXPECT_EQ(board->AllCompetitionID, (std::vector<int>{4, 7, 12}));
    ASSERT_TRUE(board->Current && board->Last);
    EXPECT_EQ(board->Current->Detail.ID, 12);
    EXPECT_EQ(board->Last->Top.size(), 1u);
}

TEST_F(CompetitionTest, NoCompetitionAndNoListSendsNoFollowUpAndTheClickFindsNone) {
    http.On(Path(page), LoopbackReply::Ok(Reply("-1", "-1", kDeviceEpochMs, {})));
    Started();
    // The 59 s here and the 2 s further down bracket the one-minute interval: still one request
    // before it, a second one after it.
    Run(59.0);
    EXPECT_EQ(http.Count(Path(page)), 1);
    EXPECT_TRUE(log.Contains("none is listed"));
    manager->OnClick();
    EXPECT_TRUE(log.Contains("no competition found"));
    EXPECT_EQ(Board(), nullptr);
    Run(2.0);
    EXPECT_TRUE(Until([&] { return http.Count(Path(page)) == 2; }));   // the poll goes on
}

TEST_F(CompetitionTest, BadTimesChangeNothingAndEndThePolling) {
    // Each row spoils one time: letters after the digits, twenty digits that overflow 64 bits, an
    // empty end, and an exponent.
    for (const auto& [start, end, now] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"100", "200", "12abc"}, {"99999999999999999999", "200", "5"}, {"100", "", "5"}, {"1e5", "200", "5"}}) {
        SCOPED_TRACE(start + " " + end + " " + now);
        CompetitionManager::ResetForTests();
        CompetitionManager::HttpTimeoutSeconds = 1.0;
        const std::string text = Reply(start, end, 0, {4});
        auto j = nlohmann::json::parse(text.substr(0, text.find('\n')));
        // Reply builds Now from an integer, so the malformed text has to be put in afterwards.
        j["Now"] = now;
        http.On(Path(page), LoopbackReply::Ok(j.dump()));
        const int before = http.Count(Path(page));
        Started(before + 1);
        EXPECT_FALSE(CompetitionManager::lastSuccees.has_value());
        EXPECT_FALSE(CompetitionManager::serverTimeFetched);
        // The default "none" tells a key that was not written from one that holds an empty string.
        EXPECT_EQ(EncryptedPlayerPrefs::GetString("get_competition_2", "none"), "none");
        Run(61.0);
        EXPECT_EQ(http.Count(Path(page)), before + 1);
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(CompetitionTest, EachFaultChangesNothingAndEndsThePolling) {
    for (Fault fault : kFaults) {
        SCOPED_TRACE(FaultName(fault));
        CompetitionManager::ResetForTests();
        CompetitionManager::HttpTimeoutSeconds = 0.5;
        LoopbackHttpServer closed;
        // Aims the client at http again, whatever host the round before left it with, and only
        // then sets up the next fault.
        PointAt(http.host());
        Inject(fault, page, closed);
        const int before = http.Count();
        // Create and not Started, since Started fails unless a request is counted, and a fault may
        // keep the request from reaching http.
        Create();
        // One second outlasts the 0.5 s timeout, so a request without an answer has ended too. The
        // 61 s that follow would show a further poll.
        Run(1.0);
        Settle();
        Run(61.0);
        Settle();
        EXPECT_LE(http.Count() - before, 1);
        EXPECT_FALSE(CompetitionManager::lastSuccees.has_value());
        EXPECT_FALSE(CompetitionManager::serverTimeFetched);
        EXPECT_EQ(manager->rankLabel->TextKey(), "");
        engine::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(CompetitionTest, ServerErrorTriesAgainAMinuteLater) {
    // An error from the server is a readable reply, so polling goes on, unlike after bad times or
    // a transport fault. It still does not count as a success.
    http.On(Path(page), LoopbackReply::Ok(R"({"Error":"busy"})"));
    Started();
    EXPECT_FALSE(CompetitionManager::lastSuccees.has_value());
    Run(59.0);
    EXPECT_EQ(http.Count(Path(page)), 1);
    Run(2.0);
    EXPECT_TRUE(Until([&] { return http.Count(Path(page)) == 2; }));
}

TEST_F(CompetitionTest, ReadsTimesAsSixtyFourBitIntegers) {
    EXPECT_EQ(ParseEpochMilliseconds("-1"), -1);
    EXPECT_EQ(ParseEpochMilliseconds("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ParseEpochMilliseconds("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // One past either end of the range is refused instead of wrapping, and so are blanks, a plus
    // sign, hex and fractions.
    for (const char* bad : {"", "-", "9223372036854775808", "-9223372036854775809", " 1", "1 ", "+1", "0x10", "1.0"})
        EXPECT_FALSE(ParseEpochMilliseconds(bad).has_value()) << bad;
    EXPECT_FALSE(ReadCompetitionReply(R"({"Detail":5})", true).has_value());
    EXPECT_FALSE(ReadCompetitionReply(R"({"list":["a"]})", true).has_value());
    // 4294967296 is 2^32, one more than 32 bits can hold; cut to 32 bits it would pass as rank 0.
    EXPECT_FALSE(ReadCompetitionReply(R"({"Rank":4294967296})", true).has_value());
    EXPECT_TRUE(ReadCompetitionReply(R"({"Error":"x"})", true).has_value());   // an error needs no times
    EXPECT_FALSE(ReadCompetitionReply(R"({"Now":""})", true).has_value());
    EXPECT_TRUE(ReadCompetitionReply(R"({"Now":""})", false).has_value());     // times not read
    // Asked without times, so the refusal comes from the type of Detail.
    EXPECT_FALSE(ReadCompetitionReply(R"({"Detail":5})", false).has_value());
}

} // namespace
