/*
 * Checks the list that remembers marked texts by text and prompt. A lookup answers from the list
 * when both match; otherwise it asks the Gemini service, here a loopback server, and appends the
 * answer. The server numbers its answers, so a result shows whether it was stored or newly
 * requested, and the request count confirms it. Other tests cover the cleaned-up FixedText, the
 * last generated text and a list without its asset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QVStandardExtUtiles.h"
#include "inhouse/GeminiIntegration.h"
#include "inhouse/InhouseTimerUtil.h"
#include "inhouse/MarkedTextList.h"
#include "MarkingFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

using QVStandardExt::GeminiIntegration;
using QVStandardExt::MarkedTextList;
using QVStandardExt::UTILES;
using QVStandardExt::Utiles::TimerUtil;

namespace {

class MarkedTextListTest : public MarkingFixture {
protected:
    void SetUp() override {
        MarkingFixture::SetUp();
        // Registered after the base SetUp; the list starts with this one item, which the counts
        // below include.
        Register("MarkedTextList", R"({"AssetName":"marked","Items":[
            {"Text":"known","Prompt":"p","MarkedText":"KNOWN","FixedText":"known"}]})");
        Settings(server.Url(""));
        UseModel(QVStandardExt::ApplicationConfig::MarkingModels::Gemini);
        // A handler instead of a fixed reply: the first request gets M1, the second M2, so a
        // repeated M1 means a stored answer.
        server.On(GeminiIntegration::kPath, [this](const LoopbackRequest&) {
            return LoopbackReply::Ok(R"({"candidates":[{"content":{"parts":[{"text":"M)" +
                                     std::to_string(++answers_) + R"("}]}}]})");
        });
    }
    // Steps the clock until the routine ends, since its callback writes into a local variable.
    // Returning a vector lets a caller tell no answer from one answer or two.
    std::vector<std::string> Marked(const std::string& text, const std::string& prompt) {
        std::vector<std::string> got;
        engine::RoutineHandle handle = TimerUtil::CallCoroutine(
            MarkedTextList::GetMarked(text, prompt, [&](const std::string& s) { got.push_back(s); }));
        EXPECT_TRUE(StepUntil(*clock, [&] { return !handle.IsRunning(); }, 3000, 1.0 / 60.0));
        return got;
    }

    LoopbackHttpServer server;
    int answers_ = 0;
};

TEST_F(MarkedTextListTest, KnownTextsAnswerWithoutARequest) {
    EXPECT_EQ(Marked("known", "p"), std::vector<std::string>{"KNOWN"});
    EXPECT_EQ(server.Count(), 0);

    EXPECT_EQ(Marked("new", "p"), std::vector<std::string>{"M1"});
    // The first call appended its answer, so the same question is now served from the list and the
    // request count stays at 1.
    EXPECT_EQ(Marked("new", "p"), std::vector<std::string>{"M1"});
    EXPECT_EQ(server.Count(), 1);
    EXPECT_EQ(Marked("new", "q"), std::vector<std::string>{"M2"});   // another prompt, another entry
    EXPECT_EQ(Marked("known", "P"), std::vector<std::string>{"M3"});  // prompts match exactly
    // The registered item plus the three answers M1, M2 and M3.
    EXPECT_EQ(MarkedTextList::Instance()->Items.size(), 4u);

    server.On(GeminiIntegration::kPath, LoopbackReply::Status(500));
    // A failed request calls no callback and stores nothing.
    EXPECT_TRUE(Marked("fails", "p").empty());
    EXPECT_EQ(MarkedTextList::Instance()->Items.size(), 4u);
}

TEST_F(MarkedTextListTest, OverlappingRequestsBothAppendAndTheFirstWins) {
    std::vector<std::string> got;
    // The second call starts before the first has its answer, so neither finds the text in the
    // list and both send a request.
    for (int i = 0; i < 2; ++i)
        TimerUtil::CallCoroutine(MarkedTextList::GetMarked("same", "p", [&](const std::string& s) { got.push_back(s); }));
    ASSERT_TRUE(StepUntil(*clock, [&] { return got.size() == 2; }));
    EXPECT_EQ(server.Count(), 2);
    const auto& items = MarkedTextList::Instance()->Items;
    ASSERT_EQ(items.size(), 3u);
    // Item 0 is the registered one; the two answers follow as items 1 and 2, and the search stops
    // at the first match.
    EXPECT_EQ(MarkedTextList::Instance()->Find("same", "p"), &items[1]);
    // Compared with the stored text rather than "M1", because either of the two requests may be
    // answered first.
    EXPECT_EQ(Marked("same", "p"), std::vector<std::string>{items[1].MarkedText});
}

TEST_F(MarkedTextListTest, FixedTextTable) {
    // The longest text that is kept whole; one character more brings the cut and the leading dots.
    const std::string sixty(60, 'a');
    struct Case {
        std::string text;
        std::string fixed;
    };
    // Outer white space and line breaks go first, then the text is cut to 60 UTF-16 units and
    // shaped; the dots are put in front after shaping. The emoji takes two units, so 59 letters
    // and an emoji make 61; a cut at 60 would split the pair, so the whole emoji is dropped and 59
    // letters stay.
    const std::vector<Case> cases = {
        {"  padded \t", UTILES::ToArabic("padded")},
        {"two\nlines\n", UTILES::ToArabic("twolines")},
        {"\xE2\x80\x83wide\xE3\x80\x80", UTILES::ToArabic("wide")},      // Unicode spaces
        {sixty, UTILES::ToArabic(sixty)},
        {sixty + "b", "..." + UTILES::ToArabic(sixty)},
        {std::string(59, 'a') + "\xF0\x9F\x98\x80", "..." + UTILES::ToArabic(std::string(59, 'a'))},   // pair at the cut
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", UTILES::ToArabic("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85")},
    };
    for (const Case& c : cases) {
        MarkedTextList::MarkedArabicItem item;
        item.Text = c.text;
        item.AssignFixedText();
        EXPECT_EQ(item.FixedText, c.fixed) << c.text;
    }
    MarkedTextList::MarkedArabicItem& added = MarkedTextList::Instance()->AddText(" x\n", "X", "p");
    EXPECT_EQ(added.FixedText, UTILES::ToArabic("x"));
    // Adding a text sets its marked text but does not count as a last generated one.
    EXPECT_FALSE(added.LastGenText.has_value());
}

TEST_F(MarkedTextListTest, LastGeneratedText) {
    EXPECT_FALSE(MarkedTextList::GetLastGenText("known", "p").has_value());   // never set
    EXPECT_FALSE(MarkedTextList::GetLastGenText("nobody", "p").has_value());
    MarkedTextList::SetLastGenText("known", "p", "AGAIN");
    EXPECT_EQ(MarkedTextList::GetLastGenText("known", "p"), "AGAIN");
    // Setting the last generated text also replaces the stored marking, which is what lookups
    // answer with.
    EXPECT_EQ(MarkedTextList::Instance()->Items[0].MarkedText, "AGAIN");

    // An unknown text is logged and not added, so the list keeps its single item.
    MarkedTextList::SetLastGenText("nobody", "p", "X");
    EXPECT_TRUE(log.Has("MarkedTextList Not able to find text : nobody"));
    EXPECT_EQ(MarkedTextList::Instance()->Items.size(), 1u);
}

TEST_F(MarkedTextListTest, MissingAssetIsAnEmptyListLoggedOnce) {
    Register("MarkedTextList", "");
    // Drops a list that was already loaded, so the next Instance() call reads the empty resource.
    MarkedTextList::ResetForTests();
    EXPECT_TRUE(MarkedTextList::Instance()->Items.empty());
    MarkedTextList::Instance()->AddText("t", "T", "p");
    EXPECT_EQ(MarkedTextList::Instance()->Items.size(), 1u);
    // The failed load still leaves a list that is kept: the added item survives further Instance()
    // calls, and none of them tries the asset again.
    EXPECT_EQ(log.CountContaining("no asset \"MarkedTextList\""), 1);
}

} // namespace
