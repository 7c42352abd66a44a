/*
 * Checks how named prompts are looked up and how they shape the JSON request bodies for ChatGPT
 * and Gemini. The fixture registers one asset of seven items, which covers the mixes of system and
 * user text, a duplicate name, an empty name and a field of the wrong type. The tests read it back
 * through PromptList and through both CreateRequestBody functions, so moving or rewording an item
 * shifts the indexes and bodies expected here. The list is shared state that the base fixture
 * resets around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inhouse/GPTIntegration.h"
#include "inhouse/GeminiIntegration.h"
#include "inhouse/PromptList.h"
#include "MarkingFixture.h"

using QVStandardExt::GeminiIntegration;
using QVStandardExt::GPTIntegration;
using QVStandardExt::PromptList;

namespace {

class PromptListTest : public MarkingFixture {
protected:
    // The base SetUp drops the prompt list, so the asset is registered after it and is what the
    // tests' Instance() calls find.
    void SetUp() override {
        MarkingFixture::SetUp();
        Register("PromptList", R"({"AssetName":"prompts","Items":[
            {"Name":"both","System":"S","User":"U"},
            {"Name":"user","User":"U"},
            {"Name":"system","System":"S"},
            {"Name":"neither"},
            {"Name":"both","System":"second"},
            {"Name":"","User":"nameless"},
            {"Name":"speech","SoundSpeed":"fast","SoundStyle":0.25}]})");
    }
};

TEST_F(PromptListTest, LookupsOverDuplicatesAndEmptyNames) {
    PromptList* list = PromptList::Instance();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AssetName, "prompts");
    ASSERT_NE(list->GetItem("both"), nullptr);
    EXPECT_EQ(list->GetItem("both")->System, "S");   // the first of two
    EXPECT_EQ(list->GetIndex("both"), 0);
    EXPECT_EQ(list->GetItem(""), nullptr);           // even with a nameless item
    // Unlike GetItem, GetIndex does match an empty name and gives the nameless item's position,
    // counted from 0.
    EXPECT_EQ(list->GetIndex(""), 5);
    EXPECT_EQ(list->GetItem("nobody"), nullptr);
    EXPECT_EQ(list->GetIndex("nobody"), -1);
    EXPECT_EQ(list->GetItemsNames(),
              (std::vector<std::string>{"both", "user", "system", "neither", "both", "", "speech"}));
    // Either text alone is enough for a marking: "user" has no system text and "system" has no
    // user text.
    EXPECT_TRUE(PromptList::HasMarking("user"));
    EXPECT_TRUE(PromptList::HasMarking("system"));
    EXPECT_FALSE(PromptList::HasMarking("neither"));
    EXPECT_FALSE(PromptList::HasMarking("nobody"));
    EXPECT_FALSE(PromptList::HasMarking(""));
    // A field of the wrong kind keeps its default.
    EXPECT_FLOAT_EQ(list->GetItem("speech")->SoundSpeed, 1.0f);
    EXPECT_FLOAT_EQ(list->GetItem("speech")->SoundStyle, 0.25f);
    EXPECT_TRUE(log.Contains("SoundSpeed has the wrong type"));
}

TEST_F(PromptListTest, MissingAssetLeavesInstanceNull) {
    // Replaces the fixture's asset with empty text before this test first asks for the list, so
    // Instance() gives null and the callers below have to cope with that.
    Register("PromptList", "");
    EXPECT_EQ(PromptList::Instance(), nullptr);
    EXPECT_FALSE(PromptList::HasMarking("both"));
    EXPECT_EQ(GPTIntegration::CreateRequestBody("in", "both").find("system"), std::string::npos);
}

TEST_F(PromptListTest, RequestBodiesByteForByte) {
    const std::string tail =
        R"(],"response_format":{"type":"text"},"temperature":1,"max_completion_tokens":2048,"top_p":1,)"
        R"("frequency_penalty":0,"presence_penalty":0})";
    const std::string head = R"({"model":"gpt-3.5-turbo","messages":[)";
    const std::string sys = R"({"role":"system","content":[{"type":"text","text":"S"}]},)";
    auto user = [](const std::string& text) {
        return R"({"role":"user","content":[{"type":"text","text":")" + text + R"("}]})";
    };
    auto gemini = [](const std::string& system, const std::string& text) {
        return R"({"system_instruction":{"parts":[)" + system + R"(]},"contents":[{"parts":[{"text":")" + text +
               R"("}]}]})";
    };
    struct Case {
        const char* prompt;
        std::string gpt;
        std::string gem;
    };
    // In the raw strings \n is a backslash and an n, the JSON escape of the line feed that joins
    // the user text "U" to the input "in". Without a user text the input stands alone. Without a
    // system text the ChatGPT body has no system message, while the Gemini body keeps an empty
    // parts array.
    const std::vector<Case> cases = {
        {"both", head + sys + user(R"(U\nin)") + tail, gemini(R"({"text":"S"})", R"(U\nin)")},
        {"user", head + user(R"(U\nin)") + tail, gemini("", R"(U\nin)")},
        {"system", head + sys + user("in") + tail, gemini(R"({"text":"S"})", "in")},
        {"neither", head + user("in") + tail, gemini("", "in")},
        {"unknown", head + user("in") + tail, gemini("", "in")},
        {"", head + user("in") + tail, gemini("", "in")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GPTIntegration::CreateRequestBody("in", c.prompt), c.gpt) << c.prompt;
        EXPECT_EQ(GeminiIntegration::CreateRequestBody("in", c.prompt), c.gem) << c.prompt;
    }
    // Invalid UTF-8 in the input is repaired, never thrown on.
    EXPECT_NE(GPTIntegration::CreateRequestBody("bad \xC3", "").find("bad \xEF\xBF\xBD"), std::string::npos);
    // The byte FF can't occur in UTF-8, and the C3 above lacks its second byte; each comes out as
    // U+FFFD, the bytes EF BF BD.
    EXPECT_NE(GeminiIntegration::CreateRequestBody("bad \xFF", "").find("bad \xEF\xBF\xBD"), std::string::npos);
}

} // namespace
