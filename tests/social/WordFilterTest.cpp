#include <gtest/gtest.h>

#include <string>

#include "social/WordFilter.h"

TEST(WordFilter, LinesAsTheListChangesThem) {
    const WordList list = {{"bad", "***"}};
    struct Case { std::string line, filtered; };
    const Case cases[] = {
        {"Bad day", "*** day"},
        {"bad badge", "*** ***ge"},          // reaches inside the longer word
        {"BAD bad", "*** ***"},              // each piece as typed
        {"   ", ""},
        {" \t ", ""},
        {"", ""},
        {"bad  day", "***  day"},            // two spaces: the empty piece is skipped
        {"bad\tday", "bad\tday"},            // only spaces split
        {"good day", "good day"},
        {"😀 bad", "😀 ***"},
    };
    for (const auto& c : cases) EXPECT_EQ(wordfilter::Process(list, c.line), c.filtered) << c.line;
}

// Each piece replaces once through the current text, even when the replacement holds it.
TEST(WordFilter, AReplacementHoldingItsWordEnds) {
    EXPECT_EQ(wordfilter::Process({{"bad", "badbad"}}, "bad x"), "badbad x");
    EXPECT_EQ(wordfilter::Process({{"bad", "badbad"}}, "bad x bad"), "badbadbadbad x badbadbadbad");
}

TEST(WordFilter, RepliesAndTheirLimits) {
    const auto reply = wordfilter::Read(R"({"is_new":true,"update_time":"7","filter_list":{"bad":"***","":"x"}})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->is_new);
    EXPECT_EQ(reply->update_time, "7");
    EXPECT_EQ(reply->filter_list, (WordList{{"bad", "***"}}));   // the empty word left out
    EXPECT_EQ(wordfilter::Process(reply->filter_list, "a b"), "a b");

    std::string many = R"({"is_new":true,"filter_list":{)";
    for (std::size_t i = 0; i <= wordfilter::kMaxEntries; ++i) many += (i ? "," : "") + ("\"w" + std::to_string(i) + "\":\"*\"");
    many += "}}";
    const std::string unreadable[] = {
        "", "not json", "[]", R"({"is_new":"yes"})", R"({"update_time":7})", R"({"filter_list":[]})",
        R"({"filter_list":{"bad":1}})", many,
        R"({"update_time":")" + std::string(wordfilter::kMaxReplyBytes, 'x') + "\"}",
    };
    for (const auto& text : unreadable) EXPECT_FALSE(wordfilter::Read(text)) << text.substr(0, 40);
}
