// The word filter of the game against the stand-in's page on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "HttpPost.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "social/ChatFilter.h"
#include "social/Encrypt.h"
#include "support/EngineFixture.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerOptions.h"

class ChatFilterTest : public EngineFixture {
protected:
    std::unique_ptr<devserver::DevServer> stand;
    int port = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        // The timestamp is deleted before and after each test, because a leftover one would change
        // what TimeToSend answers on the first start.
        engine::PlayerPrefs::DeleteKey(ChatFilter::kTimestampKey);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Debug::Enable = false;
        if (stand) stand->Stop();
        engine::PlayerPrefs::DeleteKey(ChatFilter::kTimestampKey);
        // Replaces the settings that StartStandIn loaded, which name a server that has stopped by
        // now.
        ConfigFile::ReloadServerSettings();
    }
    // With port 0 the port in use is known only after Start, so it is read back from the server. A
    // test that restarts the server passes the earlier port instead. The settings file is read
    // after Start because the server writes it.
    void StartStandIn(int onPort = 0) {
        devserver::DevServerOptions options;
        options.dataDir = data->File("state");
        options.settingsOut = data->File("servers.json");
        options.port = onPort;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        port = stand->port();
        std::string settings;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, settings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings));
    }
    ChatFilter* Create() {
        auto* go = engine::GameObject::Create("ChatFilter");
        return go->AddComponent<ChatFilter>();
    }
    // Runs at most 5000 frames and returns whether the fetch ended. With the default dt of 0 game
    // time stands still, so a retry that waits for game time needs a dt above 0.
    bool UntilEnded(ChatFilter* filter, double dt = 0.0) {
        for (int i = 0; i < 5000 && !filter->FetchEnded(); ++i) {
            if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(10.0);
            RunFrames(1, dt);
        }
        return filter->FetchEnded();
    }
    std::string CacheText(const ChatFilter* filter) {
        std::string stored;
        engine::AtomicFile::ReadAll(filter->filePath, stored);
        return stored;
    }
};

TEST_F(ChatFilterTest, FirstStartAsksWithZeroTakesTheListAndANewStartKeepsIt) {
    StartStandIn();
    auto* filter = Create();
    EXPECT_EQ(filter->TimeToSend(), "0");
    EXPECT_EQ(filter->ProcessText("bad day"), "bad day");   // empty until the list comes
    ASSERT_TRUE(UntilEnded(filter));
    // Matching ignores case: the list holds bad, and Bad is replaced too.
    EXPECT_EQ(filter->ProcessText("Bad day"), "*** day");
    EXPECT_EQ(engine::PlayerPrefs::GetString(ChatFilter::kTimestampKey), "1");
    const std::string cached = CacheText(filter);
    ASSERT_FALSE(cached.empty());
    // The file holds the list encrypted, so the word shows up only after decryption.
    EXPECT_NE(Encrypt::DecryptString(cached).find("\"bad\""), std::string::npos);
    // Kept to show that the second start does not even rewrite the file with equal content.
    const auto written = std::filesystem::last_write_time(filter->filePath);
    engine::Destroy(filter->gameObject());
    RunFrames(1);

    auto* again = Create();
    EXPECT_EQ(again->ProcessText("bad"), "***");          // from the cache at once
    EXPECT_EQ(again->TimeToSend(), "1");
    ASSERT_TRUE(UntilEnded(again));                        // is_new false: nothing changes
    EXPECT_EQ(CacheText(again), cached);
    EXPECT_EQ(std::filesystem::last_write_time(again->filePath), written);
    EXPECT_EQ(engine::PlayerPrefs::GetString(ChatFilter::kTimestampKey), "1");
}

TEST_F(ChatFilterTest, ADamagedCacheIsIgnoredAndTheListAskedAnew) {
    StartStandIn();
    // A timestamp of 1 alone would make the page answer that nothing is new, and the filter would
    // stay empty. The damaged cache must therefore bring the time sent back to 0.
    engine::PlayerPrefs::SetString(ChatFilter::kTimestampKey, "1");
    std::filesystem::create_directories(data->path());
    std::ofstream(data->path() + "/filter_list.txt") << "%%% not base64";
    auto* filter = Create();
    EXPECT_TRUE(log.Contains("is damaged, ignored"));
    EXPECT_TRUE(filter->filter.empty());
    EXPECT_EQ(filter->TimeToSend(), "0");
    ASSERT_TRUE(UntilEnded(filter));
    EXPECT_EQ(filter->ProcessText("bad"), "***");
    // The fetched list has replaced the damaged text with one that decrypts.
    EXPECT_TRUE(Encrypt::TryDecryptString(CacheText(filter)));
}

TEST_F(ChatFilterTest, AFailingPageIsAskedAgainAfterTwentySeconds) {
    StartStandIn();
    // The second server must listen where the first did, so the port is kept before the stop.
    const int usedPort = port;
    stand->Stop();                                         // the page fails: nothing listens
    auto* filter = Create();
    // Frames of length 0 let the request fail without using up any of the twenty seconds.
    for (int i = 0; i < 200 && !log.Contains("get_word_filter.jsp"); ++i) {
        if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(10.0);
        RunFrames(1, 0.0);
    }
    ASSERT_TRUE(log.Contains(" , url = "));
    StartStandIn(usedPort);
    // 60 frames of 0.3 s make 18 s, just short of the retry, although the server is already back.
    RunFrames(60, 0.3);                                    // 18 s: still waiting
    EXPECT_FALSE(filter->FetchEnded());
    EXPECT_TRUE(filter->filter.empty());
    // Steps of 0.1 s carry the clock over the remaining two seconds, and the retry then succeeds.
    ASSERT_TRUE(UntilEnded(filter, 0.1));
    EXPECT_EQ(filter->ProcessText("bad"), "***");
}

TEST_F(ChatFilterTest, ThePageWantsTheTimeAndSaysWhetherTheListIsNew) {
    StartStandIn();
    const char* page = "/ZantharDriftReview/get_word_filter.jsp";
    struct Case { std::string form; std::string key; bool isNew; };
    // A missing time gives an error object, still with status 200, while an empty time counts like
    // 0 and gets the list as new. The isNew of the error row is not looked at.
    const Case cases[] = {{"", "error", false}, {"time=0", "filter_list", true}, {"time=1", "filter_list", false}, {"time=", "filter_list", true}};
    for (const auto& c : cases) {
        const auto reply = HttpPost(port, page, c.form);
        ASSERT_TRUE(reply && reply->status == 200) << c.form;
        const auto j = nlohmann::json::parse(reply->body, nullptr, false);
        ASSERT_TRUE(j.is_object()) << reply->body;
        EXPECT_TRUE(j.contains(c.key)) << c.form;
        if (c.key == "filter_list") {
            EXPECT_EQ(j["is_new"], c.isNew) << c.form;
            EXPECT_EQ(j["update_time"], "1");
            EXPECT_EQ(j["filter_list"]["bad"], "***");
        }
    }
}
