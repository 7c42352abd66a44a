// Stored crash reports sent to the stand-in's information server, one post a report.
#include <filesystem>
#include <fstream>

#include "DeviceUploadsFixture.h"
#include "engine/Application.h"
#include "engine/CrashReports.h"
#include "engine/EngineVersion.h"
#include "engine/SystemInfo.h"
#include "engine/WallClock.h"
#include "platform/CrashReporting.h"
#include "startup/CrashLog.h"
#include "startup/CrashReportUpload.h"

namespace {

using engine::CrashReports;

class CrashReportsTest : public DeviceUploadsFixture {
protected:
    void SetUp() override {
        // The base goes first because the component is added to its host object.
        DeviceUploadsFixture::SetUp();
        platform::CrashReporting::ResetForTests();
        upload = host->gameObject()->AddComponent<CrashReportUpload>();
    }
    void TearDown() override {
        platform::CrashReporting::ResetForTests();
        DeviceUploadsFixture::TearDown();
    }
    // The time goes into the file name, and the upload later sends it as the report's time. The
    // unnamed stream closes at the end of its statement, so the file is complete before an upload
    // reads it, and binary mode keeps line ends as given.
    static void Store(long long epochMs, const std::string& text) {
        std::filesystem::create_directories(CrashReports::Folder());
        std::ofstream(CrashReports::Folder() + "/" + CrashReports::FileName(epochMs, 77), std::ios::binary) << text;
    }
    void UploadAll() { Run(upload->UploadCrashReports()); }

    CrashReportUpload* upload = nullptr;
};

TEST_F(CrashReportsTest, NothingStoredPostsNothing) {
    UploadAll();
    EXPECT_TRUE(log.Contains("Uploading Crash Reports Server count : 0"));
    EXPECT_TRUE(log.Contains("UploadCrashReports done"));
    EXPECT_TRUE(Records("crash_reports").empty());
}

TEST_F(CrashReportsTest, EachReportIsPostedInOrderWithItsFieldsAndRemovedOnceStored) {
    auto config = std::make_shared<GameConfig>();
    config->mBundleVersion = "2.3.4";
    config->mBundleIdentifier = "com.tavrosk.brimhalt";
    GameConfig::instance = config;
    Store(1700000000000, "SIGSEGV\nBuild version: 2.3.4");
    Store(1700000005000, "");                    // no text: removed without a post
    Store(1700000009000, "Unhandled exception: Button press exception");
    upload->UploadToServers();
    // Waits for the closing log line, so that the records and the folder are read only after the
    // last report is dealt with.
    ASSERT_TRUE(Until([&] { return log.Contains("UploadCrashReports done"); }));

    const auto records = Records("crash_reports");
    ASSERT_EQ(records.size(), 2u);
    // Compares the names as a list, so a field in another place fails as well as a missing one.
    EXPECT_EQ(Names(records[0]), (std::vector<std::string>{"userID", "device_type", "text", "time", "platform",
                                                           "buildVersion", "engineVersion", "bundle"}));
    EXPECT_EQ(Value(records[0], "userID"), ConfigFile::UserId());
    EXPECT_EQ(Value(records[0], "device_type"), engine::SystemInfo::deviceModel());
    EXPECT_EQ(Value(records[0], "text"), "SIGSEGV\nBuild version: 2.3.4");
    // Worked out with the same conversion instead of written down, because the local time depends
    // on the machine's time zone.
    EXPECT_EQ(Value(records[0], "time"),
              engine::WallClock::ToLocalTime(engine::WallClock::FromEpochMilliseconds(1700000000000)).ToGeneralString());
    EXPECT_EQ(Value(records[0], "platform"), engine::RuntimePlatformName(engine::Application::platform()));
    EXPECT_EQ(Value(records[0], "buildVersion"), "2.3.4");
    EXPECT_EQ(Value(records[0], "engineVersion"), engine::kEngineVersion);
    EXPECT_EQ(Value(records[0], "bundle"), "com.tavrosk.brimhalt");
    EXPECT_EQ(Value(records[1], "text"), "Unhandled exception: Button press exception");
    // Three were stored but only two posted: the empty one is removed without this line.
    EXPECT_EQ(log.CountContaining("report uploaded successfully, now removing it locally"), 2);
    EXPECT_TRUE(log.Contains("UploadToServers"));
    EXPECT_TRUE(CrashReports::List().empty());
    EXPECT_EQ(log.CountContaining("SIGSEGV"), 0);   // the report's text is not logged
}

// Each failure leaves the report for the next start, logged as it failed.
TEST_F(CrashReportsTest, AFailedPostKeepsTheReport) {
    struct Case {
        const char* name;
        const char* reply;   // from the loopback server; null: nothing listens
        const char* logged;
    };
    const Case cases[] = {
        {"server error", R"({"Error": "disk full", "Message": ""})", "CrashReportUploader : disk full"},
        {"not JSON", "<html>busy</html>", "CrashReportUploader : reply is null!!!"},
        {"server down", nullptr, "CrashReportUpload : "},
    };
    // Stored once, before the loop. The same report must outlive all three failures, and the last
    // upload then finds exactly that one to send.
    Store(1000, "a crash");
    for (const Case& c : cases) {
        // Keeps a line logged by an earlier case from passing for this one.
        log.Clear();
        if (c.reply) {
            PointAtLoopback();
            server.On("/BrimhaltInfo/post_crash.jsp", LoopbackReply::Ok(c.reply));
        } else {
            PointAtNothing();
        }
        UploadAll();
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_EQ(CrashReports::List().size(), 1u) << c.name;
    }
    // The stand-in back: the next upload sends it.
    ASSERT_TRUE(ConfigFile::LoadServerSettings(standSettings));
    UploadAll();
    EXPECT_TRUE(CrashReports::List().empty());
    EXPECT_EQ(Records("crash_reports").size(), 1u);
}

TEST_F(CrashReportsTest, CrashUploadZeroFromTheServerUploadsNothing) {
    Store(1000, "a crash");
    engine::PlayerPrefs::SetInt("CrashUpload", 0);
    upload->UploadWhenAllowed();
    // Gives an upload that was started by mistake a few frames to show up in the log.
    RunFrames(5);
    EXPECT_FALSE(log.Contains("UploadToServers"));
    EXPECT_EQ(CrashReports::List().size(), 1u);
    engine::PlayerPrefs::DeleteKey("CrashUpload");   // never set: uploads
    upload->UploadWhenAllowed();
    ASSERT_TRUE(Until([&] { return log.Contains("UploadCrashReports done"); }));
    EXPECT_TRUE(CrashReports::List().empty());
}

TEST_F(CrashReportsTest, TheCrashReportingServiceGetsTheFirstReportWithText) {
    platform::CrashReporting::Initialize("project", "1.0", "");
    Store(1000, "");
    Store(2000, "first text");
    Store(3000, "second text");
    upload->UploadCrashReportToHalvori();
    // The report at 1000 is passed over for having no text, the one at 2000 is sent, and the one
    // at 3000 is not reached.
    EXPECT_EQ(platform::CrashReporting::ReportedErrors(), (std::vector<std::string>{"CrashReport -- first text"}));
    EXPECT_TRUE(log.Contains("Uploading Crash Reports count : 3"));
    EXPECT_EQ(CrashReports::List().size(), 3u);   // all stay

    // With no report given, a fixed test text is sent in its place.
    upload->UploadReportToHalvori(nullptr);
    EXPECT_EQ(platform::CrashReporting::ReportedErrors().back(), "CrashReport -- TestReport");

    // Only reports without text: all are removed, nothing is reported.
    CrashReports::RemoveAll();
    Store(4000, "");
    upload->UploadCrashReportToHalvori();
    EXPECT_TRUE(CrashReports::List().empty());
    // Still the two from before, "first text" and "TestReport".
    EXPECT_EQ(platform::CrashReporting::ReportedErrors().size(), 2u);
}

TEST_F(CrashReportsTest, CrashLogStartsTheCrashReportingService) {
    auto* go = engine::GameObject::Create("CrashLog");
    go->AddComponent<CrashLog>();
    go->AddComponent<CrashReport>();
    // Adding the components is enough to start the service; the test makes no call of its own to
    // Initialize.
    EXPECT_TRUE(platform::CrashReporting::IsInitialized());
    EXPECT_EQ(platform::CrashReporting::ProjectId(), ConfigFile::HalvoriProjectId);
}

} // namespace
