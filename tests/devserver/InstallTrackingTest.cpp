// Install tracking against the stand-in: one post each start once the identifier is there.
#include "DeviceUploadsFixture.h"
#include "platform/AdvertisingId.h"
#include "startup/InstallTracking.h"

namespace {

platform::AdvertisingId::Script Answer(bool refuse, bool emptyId, std::string error, bool limit) {
    platform::AdvertisingId::Script s;
    s.refuse = refuse;
    s.emptyId = emptyId;
    s.error = std::move(error);
    s.limitTracking = limit;
    return s;
}

class InstallTrackingTest : public DeviceUploadsFixture {
protected:
    void SetUp() override {
        DeviceUploadsFixture::SetUp();
        // The script is shared by the whole process, so it is cleared before and after each test;
        // otherwise one test's refusal could carry over into the next.
        platform::AdvertisingId::ResetForTests();
        auto config = std::make_shared<GameConfig>();
        config->mBundleIdentifier = "com.tavrosk.brimhalt";
        GameConfig::instance = config;
    }
    void TearDown() override {
        platform::AdvertisingId::ResetForTests();
        DeviceUploadsFixture::TearDown();
    }
    // A start of the game: the component's first frame, then until its post is answered.
    void Start() { engine::GameObject::Create("InstallTracking")->AddComponent<InstallTracking>(); }
    bool Posted(std::size_t count) {
        // A stored record shows only that the server got the post. The log line, spelled as the
        // component writes it, shows that the game has handled the reply too.
        return Until([&] { return Records("install_runs").size() >= count && log.Contains("Install Tracking reponse"); });
    }
};

TEST_F(InstallTrackingTest, TheFiveFieldsInOrderWithTheTrackingFlag) {
    struct Case { bool limit; const char* flag; };
    for (const Case c : {Case{false, "True"}, Case{true, "False"}}) {
        // The log is cleared for each round, or the first start's line would satisfy Posted in the
        // second.
        log.Clear();
        platform::AdvertisingId::SetScript(Answer(false, false, "", c.limit));
        const std::size_t before = Records("install_runs").size();
        Start();
        ASSERT_TRUE(Posted(before + 1));
        const auto fields = Records("install_runs").back();
        // The names are compared as a list, so a changed order fails as well as a missing or extra
        // field.
        EXPECT_EQ(Names(fields), (std::vector<std::string>{"bundle", "android_ifa", "isLimitAdTrackingEnabled", "udid", "guid"}));
        EXPECT_EQ(Value(fields, "bundle"), "com.tavrosk.brimhalt");
        EXPECT_EQ(Value(fields, "android_ifa"), platform::AdvertisingId::InstallationId());
        // The flag sent is the reverse of the script's limitTracking: false is posted as "True"
        // and true as "False".
        EXPECT_EQ(Value(fields, "isLimitAdTrackingEnabled"), c.flag);
        EXPECT_EQ(Value(fields, "udid"), ConfigFile::deviceUniqueIdentifier());
        EXPECT_EQ(Value(fields, "guid"), ConfigFile::UserId());
        EXPECT_TRUE(log.Contains("Finished Upload Install Tracking...."));
    }
    // Two starts, two records, one identifier for the installation.
    const auto runs = Records("install_runs");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(Value(runs[0], "android_ifa"), Value(runs[1], "android_ifa"));
}

TEST_F(InstallTrackingTest, WithoutAnIdentifierNothingIsPostedForAMinute) {
    // The first script refuses the request outright, the second answers with an empty identifier;
    // neither may lead to a post.
    for (const auto& script : {Answer(true, false, "", false), Answer(false, true, "", false)}) {
        platform::AdvertisingId::SetScript(script);
        Start();
        RunSeconds(60.0, 0.25);
        EXPECT_TRUE(Records("install_runs").empty());
    }
}

TEST_F(InstallTrackingTest, AnErrorTextIsLoggedAndThePostStillMade) {
    // The script gives an error text together with a usable identifier, so the error alone must
    // not hold back the post.
    platform::AdvertisingId::SetScript(Answer(false, false, "service busy", false));
    Start();
    ASSERT_TRUE(Posted(1));
    EXPECT_TRUE(log.Contains("AdvertisingIdentifierCallback service busy"));
}

TEST_F(InstallTrackingTest, AServerErrorIsLoggedWithoutRetry) {
    PointAtNothing();
    Start();
    ASSERT_TRUE(Until([&] { return log.Contains("InstallTracking "); }));
    // Time runs on for 5 more seconds after the first line, so that a retry would have the chance
    // to log a second one.
    RunSeconds(5.0, 0.25);
    EXPECT_EQ(log.CountContaining("InstallTracking "), 1);
}

} // namespace
