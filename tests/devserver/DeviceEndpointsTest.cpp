// The stand-in's device pages, posted to as the game and a maintainer post to them.
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "HttpPost.h"
#include "engine/AtomicFile.h"
#include "support/TempDir.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DeviceRecords.h"
#include "tools/devserver/DevServer.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class DeviceEndpoints : public ::testing::Test {
protected:
    void SetUp() override {
        devserver::SetLogSink([this](const std::string& line) {
            std::lock_guard lock(mutex);
            logged += line + "\n";
        });
        Start();
    }
    void TearDown() override {
        if (stand) stand->Stop();
        devserver::SetLogSink(nullptr);
    }
    void Start() {
        devserver::DevServerOptions options;
        options.dataDir = dir.File("stand");
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    nlohmann::json Post(const std::string& path, const Fields& fields) {
        const auto reply = HttpPost(stand->port(), path, FormEncode(fields));
        if (!reply) return nullptr;
        const auto j = nlohmann::json::parse(reply->body, nullptr, false);
        return j.is_discarded() ? nlohmann::json(reply->body) : j;
    }
    std::string Register(const std::string& device) {
        return Post("/BrimhaltPush/register.jsp", {{"device", device}, {"bundle", "com.tavrosk.brimhalt"}}).value("token", "");
    }
    nlohmann::json Poll(const std::string& token) { return Post("/BrimhaltPush/poll.jsp", {{"token", token}}); }
    std::size_t Records(const std::string& name) {
        std::string text;
        if (!engine::AtomicFile::ReadAll(dir.File("stand/" + name), text)) return 0;
        return nlohmann::json::parse(text).size();
    }
    std::string Logged() {
        std::lock_guard lock(mutex);
        return logged;
    }

    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
    std::mutex mutex;
    std::string logged;
};

TEST_F(DeviceEndpoints, OneTokenPerDeviceKeptAcrossRestarts) {
    const std::string a = Register("device-a");
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Register("device-a"), a);
    const std::string b = Register("device-b");
    EXPECT_NE(b, a);
    stand->Stop();
    Start();
    EXPECT_EQ(Register("device-a"), a);
    EXPECT_EQ(Logged().find(a), std::string::npos);
}

TEST_F(DeviceEndpoints, TopicMessagesReachSubscribersOnlyAndOnce) {
    const std::string a = Register("device-a"), b = Register("device-b");
    EXPECT_EQ(Post("/BrimhaltPush/subscribe.jsp", {{"token", a}, {"topic", "general"}})["error"], "");
    const auto sent = Post("/BrimhaltPush/send.jsp", {{"topic", "general"}, {"title", "Race night"}, {"body", "Come drift"}, {"data", "x=1"}});
    EXPECT_EQ(sent["error"], "");
    EXPECT_EQ(sent["recipients"], 1);
    const auto got = Poll(a);
    ASSERT_EQ(got["messages"].size(), 1u);
    EXPECT_EQ(got["messages"][0]["title"], "Race night");
    EXPECT_EQ(got["messages"][0]["body"], "Come drift");
    EXPECT_EQ(got["messages"][0]["data"], "x=1");
    EXPECT_EQ(got["messages"][0]["id"], sent["id"]);
    EXPECT_TRUE(Poll(a)["messages"].empty());   // once
    EXPECT_TRUE(Poll(b)["messages"].empty());   // not subscribed

    // To one token; at most 20 a poll.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(Post("/BrimhaltPush/send.jsp", {{"token", b}, {"title", "t" + std::to_string(i)}, {"body", ""}})["recipients"], 1);
    EXPECT_EQ(Poll(b)["messages"].size(), 20u);
    EXPECT_EQ(Poll(b)["messages"].size(), 5u);
    EXPECT_EQ(Logged().find(a), std::string::npos);
    EXPECT_EQ(Logged().find(b), std::string::npos);
}

// A missing or bad field answers the page's error and stores nothing.
TEST_F(DeviceEndpoints, BadPostsAnswerTheirErrorAndStoreNothing) {
    const std::string a = Register("device-a");
    struct Case { const char* path; Fields fields; const char* errorKey; };
    const Case cases[] = {
        {"/BrimhaltPush/register.jsp", {{"device", "d"}}, "error"},
        {"/BrimhaltPush/subscribe.jsp", {{"token", a}, {"topic", "bad topic!"}}, "error"},
        {"/BrimhaltPush/subscribe.jsp", {{"token", a}, {"topic", std::string(65, 'x')}}, "error"},
        {"/BrimhaltPush/subscribe.jsp", {{"token", "0123456789abcdef0123456789abcdef"}, {"topic", "general"}}, "error"},
        {"/BrimhaltPush/poll.jsp", {{"token", "nope"}}, "error"},
        {"/BrimhaltPush/send.jsp", {{"token", a}, {"title", std::string(201, 't')}, {"body", "b"}}, "error"},
        {"/BrimhaltPush/send.jsp", {{"token", a}, {"title", "t"}, {"body", "b"}, {"data", std::string(4097, 'd')}}, "error"},
        {"/BrimhaltPush/send.jsp", {{"topic", "general"}, {"token", a}, {"title", "t"}, {"body", "b"}}, "error"},
        {"/BrimhaltPush/send.jsp", {{"token", "ffffffffffffffffffffffffffffffff"}, {"title", "t"}, {"body", "b"}}, "error"},
        {"/ZantharDriftAds/new_run.jsp", {{"bundle", "b"}, {"android_ifa", "i"}, {"udid", "u"}, {"guid", "g"}}, "error"},
        {"/ZantharDriftAds/new_run.jsp", {{"bundle", "b"}, {"android_ifa", "i"}, {"isLimitAdTrackingEnabled", "yes"}, {"udid", "u"}, {"guid", "g"}}, "error"},
        {"/BrimhaltInfo/post_crash.jsp", {{"userID", "u"}, {"text", "SIGSEGV"}}, "Error"},
        {"/BrimhaltInfo/post_crash.jsp", {{"userID", "u"}, {"device_type", "d"}, {"text", std::string(256 * 1024 + 1, 'x')}, {"time", "t"},
                                          {"platform", "p"}, {"buildVersion", "1"}, {"engineVersion", "e"}, {"bundle", "b"}}, "Error"},
    };
    for (const Case& c : cases) {
        const auto reply = Post(c.path, c.fields);
        ASSERT_TRUE(reply.is_object()) << c.path << " " << reply.dump();
        EXPECT_NE(reply.value(c.errorKey, ""), "") << c.path;
    }
    for (const char* page : {"/gamestats/", "/multistats/", "/packagestats/", "/gamelogs/"}) {
        const auto reply = HttpPost(stand->port(), page, FormEncode({{"unrelated", "1"}}));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << page;
    }
    EXPECT_EQ(Records("push_pending.json"), 0u);
    EXPECT_EQ(Records("install_runs.json"), 0u);
    EXPECT_EQ(Records("crash_reports.json"), 0u);
    EXPECT_EQ(Records("statistics.json"), 0u);
}

TEST_F(DeviceEndpoints, ReportsRunsAndStatisticsAreStoredWithoutLoggingThem) {
    const std::string report = "SIGSEGV\nsecret-frame-0x1234";
    EXPECT_EQ(Post("/BrimhaltInfo/post_crash.jsp",
                   {{"userID", "u"}, {"device_type", "d"}, {"text", report}, {"time", "t"}, {"platform", "p"},
                    {"buildVersion", "1"}, {"engineVersion", "e"}, {"bundle", "b"}}),
              (nlohmann::json{{"Error", ""}, {"Message", "stored"}}));
    EXPECT_EQ(Post("/ZantharDriftAds/new_run.jsp", {{"bundle", "b"}, {"android_ifa", "i"}, {"isLimitAdTrackingEnabled", "True"},
                                                   {"udid", "u"}, {"guid", "g"}}),
              (nlohmann::json{{"error", ""}}));
    EXPECT_EQ(Post("/gamelogs/", {{"AppEngineLogs", "A,B"}, {"platform", "p"}}), "OK");
    EXPECT_EQ(Records("crash_reports.json"), 1u);
    EXPECT_EQ(Records("install_runs.json"), 1u);
    EXPECT_EQ(Records("statistics.json"), 1u);
    EXPECT_EQ(Logged().find("secret-frame"), std::string::npos);

    const auto page = HttpPost(stand->port(), "/ip_location.html", "");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("Your IP address is:"), std::string::npos);
    EXPECT_NE(page->body.find("Your IP Address Location:"), std::string::npos);
}

TEST_F(DeviceEndpoints, RecordsKeepTheNewestAndABrokenFileReadsAsEmpty) {
    devserver::StateStore files(dir.File("records"));
    const devserver::DeviceRecords records(files, "kept.json", 3);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(records.Append(i));
    EXPECT_EQ(records.All(), nlohmann::json::parse("[2, 3, 4]"));
    ASSERT_TRUE(engine::AtomicFile::Write(files.PathOf("kept.json"), std::string("{not json")));
    EXPECT_EQ(records.All(), nlohmann::json::array());
    EXPECT_NE(Logged().find("records kept.json do not parse"), std::string::npos);
    EXPECT_EQ(devserver::DeviceRecords::kMaxRecords, 1000u);
}

} // namespace
