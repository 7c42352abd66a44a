/*
 * Checks the settings read from a JSON asset and the list of named values fetched from a server.
 * The asset tests register a text, read it through the static getters and look at the log for
 * rejected values. The fetch tests put the loopback server's address into that same asset, add a
 * ServerAppConfig component to start the request, and step the clock until the reply has been
 * handled. Both classes keep their state process-wide, so the asset has to be registered before
 * the first read and the fixture resets everything around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "inhouse/ApplicationConfig.h"
#include "inhouse/ServerAppConfig.h"
#include "InhouseCoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

using QVStandardExt::ApplicationConfig;
using QVStandardExt::ServerAppConfig;

namespace {

class AppConfigTest : public InhouseCoreFixture {};

// Nothing is registered here, so the values come from the shipped asset itself, and an edit to
// that asset has to be matched in this test.
TEST_F(AppConfigTest, ShippedAssetGivesItsValues) {
    EXPECT_EQ(ApplicationConfig::ApplicationName(), "Brimhalt");
    EXPECT_EQ(ApplicationConfig::OfflineLessons(), (std::vector<std::string>{"Offline 1", "Offline 2", "Offline 9"}));
    EXPECT_EQ(ApplicationConfig::MarkingModel(), ApplicationConfig::MarkingModels::Gemini);
    EXPECT_EQ(ApplicationConfig::VoiceId().size(), 20u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

// Two fields have the wrong type: useLocalServer is a text, and allMenus mixes a number in with
// its texts. The list is refused as a whole, so its four defaults stay and "a" is not taken over.
// Each refused field gives one log line, hence 2.
TEST_F(AppConfigTest, AssetValuesAndWrongTypesKeepDefaults) {
    Register("ApplicationConfig", R"({"applicationName":"Quiz","markingModel":"ChatGPT","useLocalServer":"yes",
        "allMenus":["a",3],"currentPrompt":"p1","offlineTests":["T"]})");
    EXPECT_EQ(ApplicationConfig::ApplicationName(), "Quiz");
    EXPECT_EQ(ApplicationConfig::MarkingModel(), ApplicationConfig::MarkingModels::ChatGPT);
    EXPECT_EQ(ApplicationConfig::CurrentPrompt(), "p1");
    EXPECT_EQ(ApplicationConfig::OfflineTests(), std::vector<std::string>{"T"});
    EXPECT_EQ(ApplicationConfig::AllMenus().size(), 4u);   // default kept
    EXPECT_FALSE(ApplicationConfig::Instance()->useLocalServer);
    EXPECT_EQ(log.CountContaining("has the wrong type"), 2);
}

// Seven getter calls run against the missing asset but the log holds one line, so the failed load
// is not repeated on each read.
TEST_F(AppConfigTest, MissingAssetGivesDefaultsLoggedOnce) {
    Register("ApplicationConfig", "");
    EXPECT_EQ(ApplicationConfig::ApplicationName(), "");
    EXPECT_EQ(ApplicationConfig::OfflineTitle(), "Offline Title");
    EXPECT_TRUE(ApplicationConfig::EnableDebug());
    EXPECT_FALSE(ApplicationConfig::ShowTestResult());
    EXPECT_EQ(ApplicationConfig::ServerUrl().substr(0, 8), "https://");
    EXPECT_NE(ApplicationConfig::ServerUrl().find(":8443/Tessarine/"), std::string::npos);
    EXPECT_EQ(ApplicationConfig::LocalServer().substr(0, 7), "http://");
    EXPECT_EQ(log.CountContaining("no asset \"ApplicationConfig\""), 1);
}

TEST_F(AppConfigTest, WritersAndLocalServer) {
    Register("ApplicationConfig", R"({"useLocalServer":true,"localServer":"http://local/T/","serverUrl":"https://a/T/"})");
    // The setter writes the serverUrl field, but while useLocalServer is on the getter returns
    // localServer. The new address is therefore visible only in the field.
    ApplicationConfig::SetServerUrl("https://b/T/");
    EXPECT_EQ(ApplicationConfig::ServerUrl(), "http://local/T/");
    EXPECT_EQ(ApplicationConfig::Instance()->serverUrl, "https://b/T/");
    ApplicationConfig::SetEnableDebug(false);
    ApplicationConfig::SetShowTestResult(true);
    EXPECT_FALSE(ApplicationConfig::EnableDebug());
    EXPECT_TRUE(ApplicationConfig::ShowTestResult());
}

TEST_F(AppConfigTest, NewEngineReloadsTheAsset) {
    ApplicationConfig::SetServerUrl("https://changed/");
    EXPECT_EQ(ApplicationConfig::ServerUrl(), "https://changed/");
    // Starting the engine again discards the changed settings, so the next read gives the shipped
    // address and not the one set above.
    engine::Engine::Init(clock);
    EXPECT_EQ(ApplicationConfig::ServerUrl(), "https://localhost:8443/Tessarine/");
}

// The asset's flag must be set in every case. Before the server list is ready that flag is enough;
// afterwards the list must also hold exactly "true". So {true, true, "True"} and a missing entry
// both give false, and a server "true" cannot override an asset false.
TEST_F(AppConfigTest, ShowInGameHelpTable) {
    struct Case {
        bool asset;
        bool ready;
        const char* value;   // nullptr: no entry
        bool expected;
    } cases[] = {
        {false, false, nullptr, false}, {true, false, nullptr, true},  {false, true, "true", false},
        {true, true, nullptr, false},   {true, true, "true", true},    {true, true, "True", false},
    };
    for (const Case& c : cases) {
        ApplicationConfig::Instance()->showInGameHelp = c.asset;
        ServerAppConfig::IsReady = c.ready;
        // The list is static, so an entry from the previous case would otherwise decide this one.
        ServerAppConfig::Configs.clear();
        if (c.value) ServerAppConfig::Configs.push_back({"ShowInGameHelp", c.value});
        EXPECT_EQ(ApplicationConfig::ShowInGameHelp(), c.expected)
            << c.asset << " " << c.ready << " " << (c.value ? c.value : "-");
    }
}

class ServerFetchTest : public InhouseCoreFixture {
protected:
    // Call this before Start, since the request takes its address from the asset. The application
    // name given here comes back as the "app" field of the request.
    void UseServer() {
        Register("ApplicationConfig", R"({"applicationName":"Quiz app","serverUrl":")" + server.Url("/T/") + R"("})");
    }
    ServerAppConfig* Start() {
        auto* object = engine::GameObject::Create("config");
        return object->AddComponent<ServerAppConfig>();
    }
    // The server's count runs over the whole test, so a second fetch waits for 2. The count alone
    // is not enough, because a request can be counted before its reply has been processed; waiting
    // for no pending requests covers that.
    bool Finish(int requests) {
        return StepUntil(*clock, [&] { return server.Count("/T/app_config.jsp") >= requests && engine::WebRequest::pendingCount() == 0; });
    }
    LoopbackHttpServer server;
};

TEST_F(ServerFetchTest, GoodReplySetsListInOrder) {
    UseServer();
    server.On("/T/app_config.jsp", LoopbackReply::Ok(
        R"({"Error":"","Configs":[{"Name":"A","Value":"1"},{"Name":"B","Value":"2"},{"Name":"A","Value":"3"}]})"));
    Start();
    ASSERT_TRUE(Finish(1));
    auto request = server.RequestsTo("/T/app_config.jsp").at(0);
    EXPECT_EQ(request.method, "POST");
    ASSERT_EQ(request.fields.size(), 2u);
    EXPECT_EQ(request.fields[0], (std::pair<std::string, std::string>{"app", "Quiz app"}));
    EXPECT_EQ(request.fields[1], (std::pair<std::string, std::string>{"version", "1"}));
    EXPECT_TRUE(ServerAppConfig::IsReady);
    ASSERT_EQ(ServerAppConfig::Configs.size(), 3u);
    EXPECT_EQ(ServerAppConfig::Configs[1].Name, "B");
    // The name A occurs twice and both entries stay in the list, but Get returns the first, "1",
    // and not "3". Names are compared with case, so "a" falls back to the default "d".
    EXPECT_EQ(ServerAppConfig::Get("A", "d"), "1");
    EXPECT_EQ(ServerAppConfig::Get("a", "d"), "d");
    EXPECT_EQ(log.Errors(), 0);
}

// A reply counts as failed on a bad status, on a filled Error even when Configs is present, and on
// text that is not JSON. An empty body and "null" are ignored without a log line. In all five
// cases the old entry stays and IsReady remains false.
TEST_F(ServerFetchTest, FailuresLeaveTheListAlone) {
    UseServer();
    struct Case {
        LoopbackReply reply;
        const char* logged;   // nullptr: silent
        engine::LogType type;
    } cases[] = {
        {LoopbackReply::Status(500, "{}"), "500", engine::LogType::Error},
        {LoopbackReply::Ok(R"({"Error":"unknown app","Configs":[{"Name":"A","Value":"1"}]})"), "unknown app", engine::LogType::Error},
        {LoopbackReply::Ok("<html>"), "not a JSON record", engine::LogType::Exception},
        {LoopbackReply::Ok(""), nullptr, engine::LogType::Log},
        {LoopbackReply::Ok("null"), nullptr, engine::LogType::Log},
    };
    ServerAppConfig::Configs = {{"Old", "x"}};
    int requests = 0;
    for (Case& c : cases) {
        log.Clear();
        server.On("/T/app_config.jsp", c.reply);
        Start();
        // The count grows by one per case, from 1 to 5, to match the server's running total.
        ASSERT_TRUE(Finish(++requests));
        EXPECT_FALSE(ServerAppConfig::IsReady);
        ASSERT_EQ(ServerAppConfig::Configs.size(), 1u);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.type), 1) << c.logged;
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        } else {
            EXPECT_EQ(log.Total(), 0) << c.reply.body;
        }
    }
}

TEST_F(ServerFetchTest, SecondComponentReplacesTheList) {
    UseServer();
    server.On("/T/app_config.jsp", LoopbackReply::Ok(R"({"Configs":[{"Name":"A","Value":"1"},{"Name":"B","Value":"2"}]})"));
    Start();
    ASSERT_TRUE(Finish(1));
    server.On("/T/app_config.jsp", LoopbackReply::Ok(R"({"Configs":[{"Name":"C","Value":"3"}]})"));
    Start();
    ASSERT_TRUE(Finish(2));
    // The second reply replaces the list instead of adding to it: one entry remains and A is back
    // to its default.
    ASSERT_EQ(ServerAppConfig::Configs.size(), 1u);
    EXPECT_EQ(ServerAppConfig::Get("C", ""), "3");
    EXPECT_EQ(ServerAppConfig::Get("A", "none"), "none");
}

TEST(ServerAppConfigReply, WrongTypesReadEmpty) {
    ServerAppConfig::Reply reply;
    // A value of the wrong type reads as empty without failing the reply. The number 7 in place of
    // a record still yields an entry, so two are expected, and the first keeps its Value "v"
    // beside an empty Name.
    EXPECT_EQ(ServerAppConfig::ReadReply(R"({"Error":5,"Configs":[{"Name":1,"Value":"v"},7]})", reply),
              ServerAppConfig::ReplyRead::Read);
    EXPECT_EQ(reply.Error, "");
    ASSERT_EQ(reply.Configs.size(), 2u);
    EXPECT_EQ(reply.Configs[0].Name, "");
    EXPECT_EQ(reply.Configs[0].Value, "v");
    // The same reply object is reused, so this also shows that the two earlier entries are dropped
    // when Configs is not an array.
    EXPECT_EQ(ServerAppConfig::ReadReply(R"({"Configs":{}})", reply), ServerAppConfig::ReplyRead::Read);
    EXPECT_TRUE(reply.Configs.empty());
    // "[1]" is valid JSON but not a record, and it is reported the same way as the broken text
    // below.
    EXPECT_EQ(ServerAppConfig::ReadReply("[1]", reply), ServerAppConfig::ReplyRead::NotJson);
    EXPECT_EQ(ServerAppConfig::ReadReply("{", reply), ServerAppConfig::ReplyRead::NotJson);
}

} // namespace
