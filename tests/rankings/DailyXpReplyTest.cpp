/*
 * Checks how the daily XP reply is read from JSON: absent keys keep their defaults, and a value of
 * the wrong type refuses the whole reply.
 */
#include <gtest/gtest.h>

#include "rankings/DailyXpReply.h"

namespace {

TEST(DailyXpReplyTest, ReadsItsKeysAndKeepsDefaultsForMissingOnes) {
    auto reply = ReadReplyText<DailyXpReply>(
        R"({"RewardDays":4,"ConsecutiveDays":2,"RewardXP":50,"TotalXP":900,"Text":"daily_xp","Image":"bg"})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->RewardDays, 4);
    EXPECT_EQ(reply->ConsecutiveDays, 2);
    EXPECT_EQ(reply->RewardXP, 50);
    EXPECT_EQ(reply->TotalXP, 900);
    EXPECT_EQ(reply->Text, "daily_xp");
    EXPECT_EQ(reply->Image, "bg");
    EXPECT_TRUE(reply->Error.empty());

    // An error reply still reads successfully, so callers have to look at Error as well as at the
    // result.
    auto failed = ReadReplyText<DailyXpReply>(R"({"Error":"bad token"})");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Error, "bad token");
    EXPECT_EQ(failed->RewardXP, 0);
}

TEST(DailyXpReplyTest, RefusesWrongTypesAndOutOfRangeNumbers) {
    EXPECT_FALSE(ReadReplyText<DailyXpReply>(R"({"RewardXP":"fifty"})"));
    // 2^32 does not fit 32 bits.
    EXPECT_FALSE(ReadReplyText<DailyXpReply>(R"({"TotalXP":4294967296})"));
    EXPECT_FALSE(ReadReplyText<DailyXpReply>("[1,2]"));
}

} // namespace
