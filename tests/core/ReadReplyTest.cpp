/*
 * Checks how JSON reply text becomes a typed record. REPLY_RECORD names the fields of a struct,
 * and ReadReplyText fills them by key, going down into nested records and lists. The result is
 * either a complete record or none: one value of the wrong kind or size discards the whole reply
 * and logs one exception. Keys that are absent or null leave the field's default in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Debug.h"
#include "core/ReadReply.h"
#include "support/LogCapture.h"

namespace {

struct Member {
    std::string name;
    int level = 1;
};
REPLY_RECORD(Member, name, level)

struct ClubReply {
    std::string error;
    // This name differs from the one above in case alone, so the tests can show that keys match by
    // exact case. The defaults here and below are mostly non-zero, to tell an untouched field from
    // one that was set to zero.
    std::string Error = "keep";
    long long time = 7;
    double ratio = 0.5;
    bool locked = false;
    std::vector<Member> members;
    std::vector<std::string> tags;
    Member owner;
    std::vector<int> levels;
};
REPLY_RECORD(ClubReply, error, Error, time, ratio, locked, members, tags, owner, levels)

struct EventReply {
    std::string error;
    static inline long long startTime = 0;   // class-wide: the reply lands here
};
REPLY_RECORD(EventReply, error, startTime)

class ReadReplyTest : public ::testing::Test {
protected:
    LogCapture log;
    void SetUp() override { Debug::Enable = true; }
    void TearDown() override { Debug::Enable = false; }
};

TEST_F(ReadReplyTest, FieldsMapByNameAndAbsentKeysKeepDefaults) {
    auto reply = ReadReplyText<ClubReply>(
        R"({"time": 1700000000123, "locked": true, "unknown": [1,2],
            "members": [{"name": "a", "level": 4}, {"name": "b"}], "tags": ["x"], "owner": {"level": 9}})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, "");           // absent: success
    EXPECT_EQ(reply->Error, "keep");
    EXPECT_EQ(reply->time, 1700000000123LL);
    EXPECT_DOUBLE_EQ(reply->ratio, 0.5);
    EXPECT_TRUE(reply->locked);
    ASSERT_EQ(reply->members.size(), 2u);
    EXPECT_EQ(reply->members[0].level, 4);
    EXPECT_EQ(reply->members[1].name, "b");
    // Defaults apply inside list elements as well: the second member was sent without a level and
    // keeps 1.
    EXPECT_EQ(reply->members[1].level, 1);
    EXPECT_EQ(reply->tags, std::vector<std::string>{"x"});
    EXPECT_EQ(reply->owner.name, "");
    EXPECT_EQ(reply->owner.level, 9);
    EXPECT_EQ(log.Total(), 0);
}

TEST_F(ReadReplyTest, NumbersConvertWithinTheirFieldsRange) {
    auto reply = ReadReplyText<ClubReply>(
        R"({"time": 9223372036854775807, "ratio": 1e300, "levels": [2147483647, -2147483648, 3.9], "owner": {"level": 7.0}})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->time, 9223372036854775807LL);
    EXPECT_DOUBLE_EQ(reply->ratio, 1e300);
    // The int limits themselves fit, and 3.9 loses its fraction and becomes 3 rather than being
    // rounded to 4.
    EXPECT_EQ(reply->levels, (std::vector<int>{2147483647, -2147483648, 3}));
    EXPECT_EQ(reply->owner.level, 7);
    // One above the largest 64-bit value is refused, not wrapped round or cut to the limit.
    EXPECT_FALSE(ReadReplyText<ClubReply>(R"({"time": 9223372036854775808})"));
}

TEST_F(ReadReplyTest, NullReadsAsAbsentAndAServerErrorIsKept) {
    auto reply = ReadReplyText<ClubReply>(R"({"error": "club is full", "Error": null, "time": null})");
    // An error text sent by the server is ordinary data: the reply still maps, and the caller has
    // to look at the field.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->error, "club is full");
    EXPECT_EQ(reply->Error, "keep");
    EXPECT_EQ(reply->time, 7);
}

TEST_F(ReadReplyTest, MalformedRepliesAreLoggedAndReadAsNone) {
    // The cases run from text that is no JSON object, through values of the wrong kind, to numbers
    // out of range. Depth makes no difference: a bad level within one member, or one bad list
    // element, refuses the entire reply.
    const char* cases[] = {
        "", "not json", "<html>", "{\"error\": ", "[1, 2]", "\"text\"", "42", "null",
        R"({"time": "soon"})",                    // a text where a number belongs
        R"({"members": {"name": "a"}})",          // an object where a list belongs
        R"({"members": [{"level": "high"}]})",
        "{\"error\": \"\xff\xfe\"}",              // not UTF-8
        R"({"time": 1e300})",                     // numbers their fields cannot hold
        R"({"owner": {"level": 2147483648}})",
        R"({"owner": {"level": -3e9}})",
        R"({"levels": [1, 1e20]})",
        R"({"ratio": "0.5"})",
        R"({"owner": 7})",                        // a record sent as something else
        R"({"owner": [1, 2]})",
        R"({"members": [{"name": "a"}, "b"]})",
    };
    for (const char* text : cases) {
        // Clearing here makes the count below apply to this text alone, so each bad reply must log
        // exactly one exception.
        log.Clear();
        EXPECT_FALSE(ReadReplyText<ClubReply>(text)) << text;
        EXPECT_EQ(log.Count(engine::LogType::Exception), 1) << text;
    }
}

TEST_F(ReadReplyTest, ClassWideFieldsTakeTheReplysValues) {
    ASSERT_TRUE(ReadReplyText<EventReply>(R"({"startTime": 1700000000000})"));
    EXPECT_EQ(EventReply::startTime, 1700000000000LL);
    ASSERT_TRUE(ReadReplyText<EventReply>(R"({"error": ""})"));
    // The second reply has no startTime, so the value from the first one remains. A static field
    // is not set back to its default for each new reply.
    EXPECT_EQ(EventReply::startTime, 1700000000000LL);
}

} // namespace
