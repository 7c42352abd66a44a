// The game's news strip against the stand-in's news pages, and the pages' bad requests.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "HttpPost.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "menus/UILabelNews.h"
#include "support/EngineFixture.h"
#include "support/WebPump.h"
#include "tools/devserver/DevServer.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"

namespace {

class InformationEndpointsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        devserver::DevServerOptions options;
        options.dataDir = data->File("devserver");
        options.settingsOut = data->File("servers.json");
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        std::string settings;
        // The settings can be read only after Start has succeeded, because the running server
        // writes them to settingsOut.
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, settings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings));
    }
    void TearDown() override {
        stand->Stop();
        ConfigFile::ReloadServerSettings();
        Translations::SetCurrentLanguage(LanguageCode::EN);
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
    // The first line a new strip shows in language.
    std::string FirstLineIn(LanguageCode language) {
        // The language is set before the label exists, so its request already carries it. The
        // label is destroyed at once after its text is read, so that two strips never run side by
        // side when a test calls this again.
        Translations::SetCurrentLanguage(language);
        auto* go = engine::GameObject::Create("NewsLabel");
        go->AddComponent<engine::UILabel>();
        auto* strip = go->AddComponent<UILabelNews>();
        // DownLoadedList stays empty until the reply has been taken in, so the clock is stepped
        // until it holds a value; reading Text earlier could give a line that did not come from
        // the server.
        EXPECT_TRUE(StepUntil(*clock, [&] { return strip->DownLoadedList.has_value(); }));
        const std::string line = strip->Text();
        engine::DestroyImmediate(go);
        return line;
    }
    nlohmann::json Post(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
        const auto reply = HttpPost(stand->port(), "/BrimhaltInfo/" + page, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << page;
        // With exceptions off, a body that is not JSON, or the empty text used when no reply came,
        // parses to a discarded value instead of throwing here. The expectation above has by then
        // recorded a missing reply or a wrong status.
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }
    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(InformationEndpointsTest, NewsComesInThePlayersLanguageAndEnglishForOthers) {
    const std::string arabic = FirstLineIn(LanguageCode::AR);
    EXPECT_TRUE(UILabelNews::HasArabicLetter(arabic)) << arabic;
    // French has no news of its own here, so the English line is expected; Spanish below has its
    // own.
    EXPECT_EQ(FirstLineIn(LanguageCode::FR), "Welcome back to Brimhalt, driver!");
    EXPECT_EQ(FirstLineIn(LanguageCode::ES), "\u00a1Bienvenido de nuevo a Brimhalt, piloto!");

    const auto race = Post("get_news_2.jsp", {{"language", "EN"}, {"bundle", "b"}});
    // The prefix is 19 characters long, counting the colon and the space after it. What follows is
    // left open.
    EXPECT_EQ(race.value("News", "").substr(0, 19), "Brimhalt Speedway: ");
    EXPECT_EQ(race.value("NextUpdate", 0), 60);
    // The fallback "x" makes a reply without an Error field fail, where a fallback of "" would
    // pass.
    EXPECT_EQ(race.value("Error", "x"), "");
}

TEST_F(InformationEndpointsTest, NewsRequestsWithoutTheirFieldsGetAnError) {
    EXPECT_EQ(Post("get_news.jsp", {{"bundle", "b"}}).value("Error", ""), "missing field language");
    EXPECT_EQ(Post("get_news_2.jsp", {{"language", "EN"}}).value("Error", ""), "missing field bundle");
    // The byte 0xff never occurs in valid UTF-8, so this language is present but refused, which
    // gives "bad field" and not "missing field".
    EXPECT_EQ(Post("get_news.jsp", {{"language", std::string("E\xff", 2)}, {"bundle", "b"}}).value("Error", ""),
              "bad field language");
}

TEST_F(InformationEndpointsTest, ThePersonsNewsFileIsServedAndABrokenOneFallsBack) {
    const std::string path = data->File("devserver") + "/news.json";
    // The file is written while the server runs, and the next request already shows it, so no
    // restart is needed after an edit.
    ASSERT_TRUE(engine::AtomicFile::Write(path, R"({"EN": {"garage": ["One", "Two"], "race": []}})"));
    EXPECT_EQ(Post("get_news.jsp", {{"language", "EN"}, {"bundle", "b"}}).value("News", ""), "One\nTwo");
    // The file has no AR entry and its EN race list is empty. The answer is an empty News, not the
    // built-in race text: a file that reads takes the place of the built-in news even where it has
    // nothing to say.
    EXPECT_EQ(Post("get_news_2.jsp", {{"language", "AR"}, {"bundle", "b"}}).value("News", "x"), "");
    ASSERT_TRUE(engine::AtomicFile::Write(path, "not json"));
    EXPECT_EQ(Post("get_news.jsp", {{"language", "EN"}, {"bundle", "b"}}).value("News", ""), "Welcome back to Brimhalt, driver!\n"
              "New liveries arrive in the paint shop every week.\nHold a long drift to fill your score multiplier.");
}

TEST_F(InformationEndpointsTest, SupportPostsAnswerWhatTheClientLacksAndCountUnreadAnswers) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // An empty message leaves the field out altogether, which makes the post a pure fetch that
    // stores nothing. "from" is the number of the last message the client already has.
    const auto post = [&](const std::string& from, const std::string& message, const std::string& user = "ana") {
        Fields fields{{"userID", user}, {"playerName", "Ana"}, {"playerEmail", "a@b"}, {"from", from}};
        if (!message.empty()) fields.emplace_back("message", message);
        fields.emplace_back("bundle", "b");
        return Post("PostSupport", fields);
    };
    const auto unread = [&](const std::string& user) {
        // The fallback -1 keeps a reply without the Unread field from passing as a count of zero.
        return Post("UnreadSupport", {{"userID", user}, {"bundle", "b"}}).value("Unread", -1);
    };
    const auto first = post("0", "Hello");
    // One post stores two messages, the player's own and an automatic answer from Support, and
    // returns both because the client said it had none. An empty AdminName marks the player's
    // line.
    ASSERT_EQ(first["Messages"].size(), 2u) << first.dump();
    EXPECT_EQ(first["Messages"][0].value("Message", ""), "Hello");
    EXPECT_EQ(first["Messages"][0].value("AdminName", "x"), "");
    EXPECT_EQ(first["Messages"][1].value("AdminName", ""), "Support");
    EXPECT_NE(first["Messages"][1].value("Message", "").find("Ana"), std::string::npos);
    EXPECT_FALSE(first.value("Reset", true));
    EXPECT_EQ(first.value("NextUpdate", 0), 5);
    // Having messages 1 and 2, the client asks from 2 and gets nothing new. The answer was handed
    // over in the first reply, so it no longer counts as unread.
    EXPECT_TRUE(post("2", "")["Messages"].empty());
    EXPECT_EQ(unread("ana"), 0);

    // An answer the chat has not fetched yet, through the older label's page.
    Post("get_news.jsp", {{"userId", "ana"}, {"msgText", "Still there?"}, {"bundle", "b"}});
    EXPECT_EQ(unread("ana"), 1);
    // 99 is beyond the 4 messages stored so far, so the server tells the client to reset and sends
    // the whole history, which also clears the unread count.
    const auto reset = post("99", "");
    EXPECT_TRUE(reset.value("Reset", false));
    EXPECT_EQ(reset["Messages"].size(), 4u);
    EXPECT_EQ(unread("ana"), 0);

    // Quotes, NUL and SQL text are kept as typed; another player's history is untouched.
    const std::string odd = std::string("'); DROP TABLE support_messages; --\"\0end", 40);
    const auto stored = post("4", odd);
    // From 4 the reply holds messages 5 and 6, the odd text and its answer.
    ASSERT_EQ(stored["Messages"].size(), 2u);
    EXPECT_EQ(stored["Messages"][0].value("Message", ""), odd);
    EXPECT_TRUE(post("0", "", "bystander")["Messages"].empty());

    // The history outlives a restart on the same data.
    stand->Stop();
    devserver::DevServerOptions options;
    options.dataDir = data->File("devserver");
    options.settingsOut = data->File("servers.json");
    stand = std::make_unique<devserver::DevServer>(options);
    std::string error;
    ASSERT_TRUE(stand->Start(error)) << error;
    // Three messages were sent, each with one answer, so 6 are expected. The fetches with an empty
    // message added none.
    EXPECT_EQ(post("0", "")["Messages"].size(), 6u);
}

TEST_F(InformationEndpointsTest, SupportRequestsThatAreNotWholeGetAnErrorAndStoreNothing) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // This form is complete and has no message, so it is accepted but stores nothing; the cases
    // below each spoil one thing in it.
    const Fields good{{"userID", "ana"}, {"playerName", "Ana"}, {"playerEmail", "a@b"}, {"from", "0"}, {"bundle", "b"}};
    const auto without = [&](const std::string& name) {
        Fields out;
        for (const auto& f : good)
            if (f.first != name) out.push_back(f);
        return out;
    };
    const auto with = [&](const std::string& name, const std::string& value) {
        Fields out = good;
        for (auto& f : out)
            if (f.first == name) f.second = value;
        // The good form has no message to replace, so this one field is appended instead.
        if (name == "message") out.emplace_back(name, value);
        return out;
    };
    struct Case {
        Fields fields;
        const char* error;
    } cases[] = {
        {without("userID"), "missing field userID"},
        {without("from"), "missing field from"},
        {with("from", "-1"), "bad field from"},
        {with("from", "1.5"), "bad field from"},
        {with("playerName", std::string("A\xff", 2)), "bad field playerName"},
        {with("message", std::string(3000, 'x')), "message too long"},
    };
    for (const Case& c : cases) EXPECT_EQ(Post("PostSupport", c.fields).value("Error", ""), c.error) << c.error;
    EXPECT_EQ(Post("UnreadSupport", {{"bundle", "b"}}).value("Error", ""), "missing field userID");
    // The good form fetches from 0, so anything a refused post had stored for this player would
    // show up here.
    EXPECT_TRUE(Post("PostSupport", good)["Messages"].empty()) << "nothing was stored";
}

} // namespace
