// The game's news strip against the stand-in's news pages, and the pages' bad requests.
#include <nlohmann/json.hpp>
#include <string>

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
        Translations::SetCurrentLanguage(language);
        auto* go = engine::GameObject::Create("NewsLabel");
        go->AddComponent<engine::UILabel>();
        auto* strip = go->AddComponent<UILabelNews>();
        EXPECT_TRUE(StepUntil(*clock, [&] { return strip->DownLoadedList.has_value(); }));
        const std::string line = strip->Text();
        engine::DestroyImmediate(go);
        return line;
    }
    nlohmann::json Post(const std::string& page, const std::vector<std::pair<std::string, std::string>>& fields) {
        const auto reply = HttpPost(stand->port(), "/BrimhaltInfo/" + page, FormEncode(fields));
        EXPECT_TRUE(reply && reply->status == 200) << page;
        return nlohmann::json::parse(reply ? reply->body : "", nullptr, false);
    }
    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(InformationEndpointsTest, NewsComesInThePlayersLanguageAndEnglishForOthers) {
    const std::string arabic = FirstLineIn(LanguageCode::AR);
    EXPECT_TRUE(UILabelNews::HasArabicLetter(arabic)) << arabic;
    EXPECT_EQ(FirstLineIn(LanguageCode::FR), "Welcome back to Brimhalt, driver!");
    EXPECT_EQ(FirstLineIn(LanguageCode::ES), "\u00a1Bienvenido de nuevo a Brimhalt, piloto!");

    const auto race = Post("get_news_2.jsp", {{"language", "EN"}, {"bundle", "b"}});
    EXPECT_EQ(race.value("News", "").substr(0, 19), "Brimhalt Speedway: ");
    EXPECT_EQ(race.value("NextUpdate", 0), 60);
    EXPECT_EQ(race.value("Error", "x"), "");
}

TEST_F(InformationEndpointsTest, NewsRequestsWithoutTheirFieldsGetAnError) {
    EXPECT_EQ(Post("get_news.jsp", {{"bundle", "b"}}).value("Error", ""), "missing field language");
    EXPECT_EQ(Post("get_news_2.jsp", {{"language", "EN"}}).value("Error", ""), "missing field bundle");
    EXPECT_EQ(Post("get_news.jsp", {{"language", std::string("E\xff", 2)}, {"bundle", "b"}}).value("Error", ""),
              "bad field language");
}

TEST_F(InformationEndpointsTest, ThePersonsNewsFileIsServedAndABrokenOneFallsBack) {
    const std::string path = data->File("devserver") + "/news.json";
    ASSERT_TRUE(engine::AtomicFile::Write(path, R"({"EN": {"garage": ["One", "Two"], "race": []}})"));
    EXPECT_EQ(Post("get_news.jsp", {{"language", "EN"}, {"bundle", "b"}}).value("News", ""), "One\nTwo");
    EXPECT_EQ(Post("get_news_2.jsp", {{"language", "AR"}, {"bundle", "b"}}).value("News", "x"), "");
    ASSERT_TRUE(engine::AtomicFile::Write(path, "not json"));
    EXPECT_EQ(Post("get_news.jsp", {{"language", "EN"}, {"bundle", "b"}}).value("News", ""), "Welcome back to Brimhalt, driver!\n"
              "New liveries arrive in the paint shop every week.\nHold a long drift to fill your score multiplier.");
}

} // namespace
