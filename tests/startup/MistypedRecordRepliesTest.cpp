/*
 * Feeds malformed JSON texts to three reply readers and checks that each refuses the whole reply.
 * Small lambdas bring the readers to one signature, text in and success out, so a single table can
 * drive them. Each refusal must log exactly one exception. GetTimeEvent keeps its result in static
 * fields, so it is reset before and after the cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Debug.h"
#include "core/ReadReply.h"
#include "startup/ConfigVariableReply.h"
#include "startup/GetTimeEvent.h"
#include "startup/QualityManager.h"
#include "support/LogCapture.h"

namespace {

// A record inside a reply sent as a number, a text, a truth value or a list: the reply is
// unreadable as a whole (logged), never a record of defaults.
TEST(MistypedRecordReplies, ReadAsNone) {
    DebugLogCapture log;
    const auto quality = [](const std::string& t) { return QualityManager::ReadQualityReplay(t).has_value(); };
    const auto timeEvent = [](const std::string& t) { return GetTimeEvent::Read(t); };
    const auto config = [](const std::string& t) { return ReadReplyText<ConfigVariableReply>(t).has_value(); };
    struct Case {
        const char* text;
        std::function<bool(const std::string&)> read;
    };
    const Case cases[] = {
        {R"({"Details": 7, "Error": ""})", quality},
        {R"({"Details": "best", "Error": ""})", quality},
        {R"({"Details": true, "Error": ""})", quality},
        {R"({"Details": [100, -1], "Error": ""})", quality},
        {R"({"nextWeek": "5", "lastWeekOverall": [1, 2]})", timeEvent},
        {R"({"nextWeek": "5", "lastWeekFriends": [{"score": 3}, "x"]})", timeEvent},
        {R"({"Variables": [5, "x", true]})", config},
        {R"({"ProductConfig": [7]})", config},
        {R"({"ProductConfig": [null]})", config},
    };
    GetTimeEvent::ResetForTests();
    for (const auto& c : cases) {
        // Clearing the log for each case keeps the count of one from including earlier failures.
        log.Clear();
        EXPECT_FALSE(c.read(c.text)) << c.text;
        EXPECT_EQ(log.Count(engine::LogType::Exception), 1) << c.text;
    }
    // The texts gave a valid nextWeek of "5" beside the bad list, yet nothing of them may be
    // stored.
    EXPECT_EQ(GetTimeEvent::nextWeek, "");
    EXPECT_TRUE(GetTimeEvent::lastWeekOverall.empty());

    // Well-typed records still read.
    auto good = QualityManager::ReadQualityReplay(R"({"Details": {"DeviceQuality": 100, "Multiplayer": -1}, "Error": ""})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Details.DeviceQuality, 100);
    EXPECT_EQ(good->Details.Multiplayer, -1);
    GetTimeEvent::ResetForTests();
}

} // namespace
