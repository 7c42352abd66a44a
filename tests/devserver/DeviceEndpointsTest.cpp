// The stand-in's device pages, posted to as the game and a maintainer post to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "HttpPost.h"
#include "StoredDeviceRecords.h"
#include "engine/AtomicFile.h"
#include "support/TempDir.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/LegacyImport.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Runs a server in the test process on a temporary folder, posts to it over HTTP, and reads what
// it stored separately. Stopping it and calling Start again on the same folder acts as a server
// restart.
class DeviceEndpoints : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is in place before the server starts, so lines logged during the start are
        // caught as well. The import test depends on that for its "skipped a record" line.
        devserver::SetLogSink([this](const std::string& line) {
            std::lock_guard lock(mutex);
            logged += line + "\n";
        });
        Start();
    }
    void TearDown() override {
        // The server stops before the sink is removed, so what it logs while stopping still goes
        // to the captured text.
        if (stand) stand->Stop();
        devserver::SetLogSink(nullptr);
    }
    // The folder decides which state the server sees: the same name again brings back earlier
    // records, another name starts apart from them. The port can change with a restart, so the
    // helpers ask the current server for it on each post.
    void Start(const std::string& folder = "stand") {
        devserver::DevServerOptions options;
        options.dataDir = dir.File(folder);
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
    }
    nlohmann::json Post(const std::string& path, const Fields& fields) {
        const auto reply = HttpPost(stand->port(), path, FormEncode(fields));
        // No reply at all becomes a JSON null, which the tests can tell apart from an error
        // object.
        if (!reply) return nullptr;
        const auto j = nlohmann::json::parse(reply->body, nullptr, false);
        // A body that is not JSON is returned as a JSON string, so the plain "OK" of /gamelogs/
        // can be compared like the other replies.
        return j.is_discarded() ? nlohmann::json(reply->body) : j;
    }
    std::string Register(const std::string& device) {
        return Post("/BrimhaltPush/register.jsp", {{"device", device}, {"bundle", "com.tavrosk.brimhalt"}}).value("token", "");
    }
    nlohmann::json Poll(const std::string& token) { return Post("/BrimhaltPush/poll.jsp", {{"token", token}}); }
    // Counts in the "stand" folder only. A test that starts the server on another folder has to
    // call StoredDeviceRecords itself.
    std::size_t Records(const std::string& kind) { return StoredDeviceRecords(dir.File("stand"), kind).size(); }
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
    // A token is 32 lowercase hex characters.
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Register("device-a"), a);
    const std::string b = Register("device-b");
    EXPECT_NE(b, a);
    // Start uses the same folder, so the old token can only come from what the first server
    // stored.
    stand->Stop();
    Start();
    EXPECT_EQ(Register("device-a"), a);
    // A token is all a device needs to poll its messages, so it must not appear in the log.
    EXPECT_EQ(Logged().find(a), std::string::npos);
}

TEST_F(DeviceEndpoints, TopicMessagesReachSubscribersOnlyAndOnce) {
    // Both devices are registered but only the first subscribes. The topic message therefore
    // counts one recipient, and the second device's poll stays empty.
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
    // The id given to the sender is the one the device receives.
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
    // A real token, so the cases that use it are refused for their other fields and not for an
    // unknown device.
    const std::string a = Register("device-a");
    // The pages spell the key differently, "error" on the push and install pages and "Error" on
    // the crash page, so each case names its own.
    struct Case { const char* path; Fields fields; const char* errorKey; };
    // The long values have 65, 201, 4097 and 256 * 1024 + 1 = 262,145 characters. Other cases use
    // a topic with a space, a well-formed token that no device has, a send that names both a topic
    // and a token, and "yes" where the page wants a truth value.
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
        // Looking up a key in something other than an object would throw, so the form of the reply
        // is checked first.
        ASSERT_TRUE(reply.is_object()) << c.path << " " << reply.dump();
        EXPECT_NE(reply.value(c.errorKey, ""), "") << c.path;
    }
    // These pages report a bad post through the HTTP status and not through a JSON error, so the
    // test goes around Post to see it.
    for (const char* page : {"/gamestats/", "/multistats/", "/packagestats/", "/gamelogs/"}) {
        const auto reply = HttpPost(stand->port(), page, FormEncode({{"unrelated", "1"}}));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400) << page;
    }
    // Several refused sends were addressed to a registered device. An empty queue shows that they
    // were turned down before anything was stored.
    EXPECT_EQ(Records("push_pending"), 0u);
    EXPECT_EQ(Records("install_runs"), 0u);
    EXPECT_EQ(Records("crash_reports"), 0u);
    EXPECT_EQ(Records("statistics"), 0u);
}

TEST_F(DeviceEndpoints, ReportsRunsAndStatisticsAreStoredWithoutLoggingThem) {
    // The second line carries a marker that the test later looks for in the log. The line break
    // makes the report look like a real one with several lines.
    const std::string report = "SIGSEGV\nsecret-frame-0x1234";
    // The whole reply is compared, so an extra key would fail the test as well.
    EXPECT_EQ(Post("/BrimhaltInfo/post_crash.jsp",
                   {{"userID", "u"}, {"device_type", "d"}, {"text", report}, {"time", "t"}, {"platform", "p"},
                    {"buildVersion", "1"}, {"engineVersion", "e"}, {"bundle", "b"}}),
              (nlohmann::json{{"Error", ""}, {"Message", "stored"}}));
    // "True" with a capital letter is accepted here, while the bad-post test has "yes" refused for
    // the same field.
    EXPECT_EQ(Post("/ZantharDriftAds/new_run.jsp", {{"bundle", "b"}, {"android_ifa", "i"}, {"isLimitAdTrackingEnabled", "True"},
                                                   {"udid", "u"}, {"guid", "g"}}),
              (nlohmann::json{{"error", ""}}));
    EXPECT_EQ(Post("/gamelogs/", {{"AppEngineLogs", "A,B"}, {"platform", "p"}}), "OK");
    EXPECT_EQ(Records("crash_reports"), 1u);
    EXPECT_EQ(Records("install_runs"), 1u);
    EXPECT_EQ(Records("statistics"), 1u);
    // The record counts show that the report was stored, so its absence from the log is not just a
    // sign that it never arrived.
    EXPECT_EQ(Logged().find("secret-frame"), std::string::npos);

    // Fetched with HttpPost because the answer is an HTML page whose text is searched, not a JSON
    // reply.
    const auto page = HttpPost(stand->port(), "/ip_location.html", "");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("Your IP address is:"), std::string::npos);
    EXPECT_NE(page->body.find("Your IP Address Location:"), std::string::npos);
}

// Each kind keeps its newest rows.
TEST_F(DeviceEndpoints, RecordsKeepTheNewestOfEachKind) {
    // Works on a database of its own without the HTTP pages, since filling each kind past its
    // limit by posting would take thousands of requests or however many the limit asks for.
    devserver::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(dir.File("bounded.sqlite"), error)) << error;
    // Five rows more than the limit, so rows 0 to 4 must be dropped and 5 becomes the oldest one
    // left.
    const int total = static_cast<int>(devserver::kMaxDeviceRecords) + 5;
    // All rows are added inside one Write call, whose callback reports whether they went in. After
    // the first failure the && chain skips the remaining adds, and the false result reaches the
    // assertion.
    ASSERT_TRUE(db.Write([&] {
        bool ok = true;
        for (int i = 0; i < total; ++i) {
            // The loop number goes into each record, which lets the checks below tell which rows
            // were kept.
            const std::string n = std::to_string(i);
            const devserver::FieldList fields = {{"n", n}};
            ok = ok && devserver::AddInstallRun(db, fields) && devserver::AddStatistic(db, "gamestats", fields) &&
                 devserver::AddCrashReport(db, fields) && devserver::AddPushDevice(db, {"t" + n, "d" + n, "b", {"general"}}) &&
                 devserver::AddPushMessage(db, {"t" + n, n, "title", "body", ""});
        }
        return ok;
    }));
    // Each kind stores the number in a different place, so every case brings its own way to read
    // it. An install run is a list of pairs, where [0][1] is the first value; a statistic wraps
    // that list in "fields"; a push device holds "d5", and substr(1) leaves "5".
    struct Case { const char* kind; std::function<std::string(const nlohmann::json&)> first; };
    for (const Case& c : {Case{"install_runs", [](const nlohmann::json& r) { return r[0][1].get<std::string>(); }},
                          Case{"crash_reports", [](const nlohmann::json& r) { return r[0][1].get<std::string>(); }},
                          Case{"statistics", [](const nlohmann::json& r) { return r["fields"][0][1].get<std::string>(); }},
                          Case{"push_devices", [](const nlohmann::json& r) { return r["device"].get<std::string>().substr(1); }},
                          Case{"push_pending", [](const nlohmann::json& r) { return r["id"].get<std::string>(); }}}) {
        SCOPED_TRACE(c.kind);
        const auto records = devserver::DeviceRecordsOf(db, c.kind);
        ASSERT_EQ(records.size(), devserver::kMaxDeviceRecords);
        // Records come back oldest first. The front must be row 5, and the back the last one
        // added, total - 1.
        EXPECT_EQ(c.first(records.front()), "5");
        EXPECT_EQ(c.first(records.back()), std::to_string(total - 1));
    }
    // All devices joined this topic. If the five dropped ones left their subscriptions behind, the
    // count would be five too high.
    EXPECT_EQ(devserver::TokensOnTopic(db, "general").size(), devserver::kMaxDeviceRecords) << "a dropped device takes its topics";
}

// Record files of an earlier stand-in are imported once; a record of the wrong form in them
// is skipped, so no page answers 500 for it.
TEST_F(DeviceEndpoints, RecordFilesAreImportedOnceAndWrongTypedRecordsAreSkipped) {
    // SetUp already started a server on another folder. It has to make way before one is started
    // on the folder with the old files.
    stand->Stop();
    const std::string token(32, 'a'), other(32, 'b');
    // Good and wrong records are mixed in the same file, so one bad record must not cost its
    // neighbours. Of the four devices only phone-1 is usable: the others have an object as device,
    // a number as token, or are no object at all.
    const std::pair<const char*, std::string> files[] = {
        {"push_devices.json", R"([{"device": {"x": 1}, "bundle": "b", "token": ")" + other + R"(", "topics": []},
                                 {"device": "phone-1", "bundle": "com.tavrosk.brimhalt", "token": ")" + token + R"(", "topics": ["general", 5]},
                                 {"device": "phone-2", "bundle": "com.tavrosk.brimhalt", "token": 7}, "junk"])"},
        {"push_pending.json", R"([{"token": 5, "id": "x", "title": "t", "body": "b", "data": ""},
                                 {"token": ")" + token + R"(", "id": "m1", "title": "Welcome back", "body": "b", "data": "d"}])"},
        {"install_runs.json", R"([[["bundle", "b"], ["guid", "g"]], [["bundle", 5]], {}])"},
        {"statistics.json", R"([{"page": "gamestats", "fields": [["game", "g"]]}, {"page": 7, "fields": []}, 3])"},
        {"crash_reports.json", R"([[["userID", "u"], ["text", "SIGSEGV"]]])"},
    };
    std::filesystem::create_directories(dir.File("old"));
    // The files have to be in place before Start, because the import runs while the server starts.
    for (const auto& [name, text] : files) ASSERT_TRUE(engine::AtomicFile::Write(dir.File("old/" + std::string(name)), text));
    Start("old");
    for (const auto& name : devserver::DeviceRecordFileNames()) {
        // The renamed file keeps the old records on disk, and the old name is gone so that nobody
        // edits a file the server no longer reads.
        EXPECT_FALSE(std::filesystem::exists(dir.File("old/" + name))) << name;
        EXPECT_TRUE(std::filesystem::exists(dir.File("old/" + name + ".imported"))) << name;
    }
    const auto devices = StoredDeviceRecords(dir.File("old"), "push_devices");
    ASSERT_EQ(devices.size(), 1u);
    // The number 5 among the topics is dropped alone. The device and its valid topic stay.
    EXPECT_EQ(devices[0]["topics"], nlohmann::json::array({"general"}));
    // Of the three entries, the second has a number as a value and the third is an object where a
    // list belongs, so just the first is kept.
    EXPECT_EQ(StoredDeviceRecords(dir.File("old"), "install_runs"), nlohmann::json::parse(R"([[["bundle", "b"], ["guid", "g"]]])"));
    EXPECT_EQ(StoredDeviceRecords(dir.File("old"), "statistics").size(), 1u);
    EXPECT_EQ(StoredDeviceRecords(dir.File("old"), "crash_reports").size(), 1u);
    EXPECT_NE(Logged().find("skipped a record of the wrong form in push_devices.json"), std::string::npos);

    // Posted directly, because Post returns only the body and the status matters here: a leftover
    // wrong record could otherwise show up as a 500.
    const auto registered = HttpPost(stand->port(), "/BrimhaltPush/register.jsp", FormEncode({{"device", "phone-1"}, {"bundle", "com.tavrosk.brimhalt"}}));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 200);
    // phone-1 must get its old token back. A fresh one would cut the device off from the messages
    // and topics imported under the old one.
    EXPECT_EQ(nlohmann::json::parse(registered->body).value("token", ""), token);
    EXPECT_EQ(Register("phone-3").size(), 32u);
    const auto polled = HttpPost(stand->port(), "/BrimhaltPush/poll.jsp", FormEncode({{"token", token}}));
    ASSERT_TRUE(polled);
    EXPECT_EQ(polled->status, 200);
    const auto got = nlohmann::json::parse(polled->body);
    // The imported queue works as if the message had been sent to this server: the record with a
    // numeric token is gone and the good one is delivered.
    ASSERT_EQ(got["messages"].size(), 1u) << polled->body;
    EXPECT_EQ(got["messages"][0]["title"], "Welcome back");
    // One recipient shows that the imported subscription counts for sending. phone-3 registered
    // since then but joined no topic.
    EXPECT_EQ(Post("/BrimhaltPush/send.jsp", {{"topic", "general"}, {"title", "t"}, {"body", "b"}})["recipients"], 1);

    // Once: a record file appearing later is left alone.
    stand->Stop();
    // An empty list under the old name would wipe or change the install runs if it were imported
    // again.
    ASSERT_TRUE(engine::AtomicFile::Write(dir.File("old/install_runs.json"), std::string_view("[]")));
    Start("old");
    // The file keeps its name and the one stored run remains, so the second start neither renamed
    // nor read it.
    EXPECT_TRUE(std::filesystem::exists(dir.File("old/install_runs.json")));
    EXPECT_EQ(StoredDeviceRecords(dir.File("old"), "install_runs").size(), 1u);
}

} // namespace
