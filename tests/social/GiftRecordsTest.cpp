// The gift records: who sent and who received a gift, its time, and the store server's replies.
#include <gtest/gtest.h>

#include <string>

#include "social/GiftRecords.h"
#include "tests/support/LogCapture.h"

namespace {

GiftRequest Gift(const std::string& from, const std::string& to) {
    GiftRequest g;
    g.from = from;
    g.to = to;
    return g;
}

// Only the part before "_#$_" is compared, on both ids of the gift and on the id asked about. A
// gift is received if its receiver matches and its sender doesn't, and sent the other way round,
// so one to oneself is neither.
TEST(GiftRecords, ReceivedAndSentCompareTheIdBeforeTheBundle) {
    struct Case { const char* from; const char* to; bool received, sent; };
    const Case cases[] = {
        {"bob", "me", true, false},
        {"bob_#$_com.other", "me_#$_com.tavrosk.brimhalt", true, false},
        {"me", "bob", false, true},
        {"me_#$_com.tavrosk.brimhalt", "bob", false, true},
        {"me", "me_#$_com.tavrosk.brimhalt", false, false},   // to oneself: neither
        {"bob", "carl", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const GiftRequest g = Gift(c.from, c.to);
        EXPECT_EQ(g.IsReceivedBy("me"), c.received);
        EXPECT_EQ(g.IsSentBy("me"), c.sent);
        // The same question with a suffixed id must give the same answer.
        EXPECT_EQ(g.IsReceivedBy("me_#$_com.tavrosk.brimhalt"), c.received);
    }
}

// timeInLong remembers its outcome, good or bad. After the first read, a change to the time field
// has no effect on that record.
TEST(GiftRecords, TimeIsParsedOnceAndAnUnreadableOneIsLoggedOnce) {
    DebugLogCapture log;
    GiftRequest g;
    g.time = "1700000000123";
    EXPECT_EQ(g.timeInLong(), 1700000000123LL);
    g.time = "5";   // the cache holds
    EXPECT_EQ(g.timeInLong(), 1700000000123LL);

    // The whole text must be digits that fit in 64 bits. The 20-digit value overflows, as the
    // largest signed 64-bit number has 19 digits, and a leading blank or a fraction is refused
    // too.
    for (const char* bad : {"", "12a", "99999999999999999999", " 12", "1.5"}) {
        SCOPED_TRACE(bad);
        log.Clear();
        GiftRequest u;
        u.time = bad;
        EXPECT_FALSE(u.timeInLong().has_value());
        // The second call returns the remembered failure, which is why the log holds one error and
        // not two.
        EXPECT_FALSE(u.timeInLong().has_value());
        EXPECT_EQ(log.Errors(), 1);
    }
    GiftRequest none;
    EXPECT_FALSE(none.timeInLong().has_value());
}

// All readers here share ReadIMRecord, which gives an empty result if a field has the wrong kind,
// at any depth shown below.
TEST(GiftRecords, RepliesReadTheirListsAndRefuseWrongKinds) {
    const auto inv = ReadIMRecord<InventoryReply>(
        R"({"items":[{"produdctID":"jetfire","quantity":2}],"requests":[],)"
        R"("receiveRequests":[{"id":4,"from":"bob","to":"me","status":0,"time":"10"}]})");
    ASSERT_TRUE(inv);
    ASSERT_TRUE(inv->items && inv->requests && inv->receiveRequests);
    EXPECT_EQ(inv->items->at(0).produdctID, "jetfire");
    EXPECT_EQ(inv->items->at(0).quantity, 2);
    EXPECT_EQ(inv->receiveRequests->at(0).id, 4);
    EXPECT_TRUE(inv->error.empty());

    const auto partial = ReadIMRecord<InventoryReply>(R"({"items":[],"requests":[]})");
    ASSERT_TRUE(partial);
    // A list missing from the reply stays absent, so a caller can tell it from a list that was
    // sent empty.
    EXPECT_FALSE(partial->receiveRequests.has_value());

    for (const char* bad : {R"({"items":{}})", R"({"items":[{"quantity":"2"}]})",
                            R"({"receiveRequests":[{"id":"4"}]})", R"({"error":3})", "[]", "{"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadIMRecord<InventoryReply>(bad));
    }
    EXPECT_EQ(ReadIMRecord<SendGiftReply>(R"({"giftID":9})")->giftID, 9);
    // A number sent as text isn't converted.
    EXPECT_FALSE(ReadIMRecord<SendGiftReply>(R"({"giftID":"9"})"));
    EXPECT_EQ(ReadIMRecord<ResponseGiftReply>(R"({"message":"You received jetfire"})")->message,
              "You received jetfire");
    EXPECT_FALSE(ReadIMRecord<ResponseGiftReply>(R"({"message":1})"));
}

// The gift is written and read back, so id and receiver are checked by value and not by the exact
// layout of the text.
TEST(GiftRecords, ToJsonWritesTheNineFieldsOnly) {
    GiftRequest g = Gift("me", "bob");
    g.id = 3;
    g.imageDownloading = true;
    const auto back = ReadIMRecord<GiftRequest>(g.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 3);
    EXPECT_EQ(back->to, "bob");
    EXPECT_FALSE(back->imageDownloading);
    // The flag read back as false could also mean that the reader skipped it, so the text itself
    // is searched. "image" is part of imageDownloading too, so one search covers both names.
    EXPECT_EQ(g.ToJson().find("image"), std::string::npos);
}

} // namespace
