// Statistics, log events and the location page, against the stand-in.
#include "DeviceUploadsFixture.h"
#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "startup/AppEngineUtility.h"

namespace {

// The names expected at the end of an upload's fields, in this order; the package upload goes
// without them.
const std::vector<std::string> kDevice{"platform", "device_model", "device_name", "device_type"};

// Takes head by value and appends to that copy, so kDevice can be reused: Then({"game"}, kDevice)
// gives "game" followed by the four device names.
std::vector<std::string> Then(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// AppEngineUtility is used through static members, so what one test leaves there would reach the
// next; it is reset on both sides of each test. The reset comes after the base SetUp and before
// the base TearDown, while the base fixture is in place. Stored reads the pending events from the
// preferences, where they are kept as one comma-joined string.
class StatisticsUploads : public DeviceUploadsFixture {
protected:
    void SetUp() override {
        DeviceUploadsFixture::SetUp();
        AppEngineUtility::ResetForTests();
    }
    void TearDown() override {
        AppEngineUtility::ResetForTests();
        DeviceUploadsFixture::TearDown();
    }
    static std::string Stored() { return PlayerPrefsWrapper::GetString(AppEngineUtility::kLogsKey, ""); }
};

// The check is whether the stored text contains the new one, not whether an equal entry exists:
// after "BuyCar", the event "Buy" is dropped. A text with a comma of its own is stored unchanged.
TEST_F(StatisticsUploads, TheRecorderAddsEachTextOnce) {
    struct Case { std::vector<std::string> events; std::string stored; };
    const Case cases[] = {
        {{"A", "B", "A"}, "A,B"},
        {{"BuyCar", "Buy"}, "BuyCar"},   // contained already
        {{"Purchased Plate Code=7, Purchased Plate Number=12"}, "Purchased Plate Code=7, Purchased Plate Number=12"},
    };
    for (const Case& c : cases) {
        // Emptied for each row, or the events of the row before would count as already stored.
        PlayerPrefsWrapper::SetString(AppEngineUtility::kLogsKey, "");
        for (const auto& e : c.events) AppEngineUtility::logEvent(e);
        EXPECT_EQ(Stored(), c.stored);
    }
}

// The uploads run one after another, so records[0] to records[3] match the calls in order. "zeta"
// is given before "alpha" to show that the caller's order is kept and not sorted.
TEST_F(StatisticsUploads, EachUploadSendsItsFieldsInOrder) {
    Run(AppEngineUtility::UploadStats({{"zeta", "1"}, {"alpha", "2"}}));
    Run(AppEngineUtility::UploadMultiplayerStats("room 7", 4, 182, "Joypad", "English"));
    Run(AppEngineUtility::UploadPackageInfo("p1", "starter", "coins", "300"));
    AppEngineUtility::logEvent("first");
    Run(AppEngineUtility::UploadLogEvents());
    const auto records = Records("statistics");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["page"], "gamestats");
    EXPECT_EQ(Names(records[0]["fields"]), Then({"zeta", "alpha", "game"}, kDevice));
    EXPECT_EQ(Value(records[0]["fields"], "game"), "Racing Quorvel");
    EXPECT_EQ(Value(records[0]["fields"], "platform"), engine::RuntimePlatformName(engine::Application::platform()));
    EXPECT_EQ(Value(records[0]["fields"], "device_type"), engine::DeviceTypeName(engine::SystemInfo::deviceType()));
    EXPECT_EQ(records[1]["page"], "multistats");
    EXPECT_EQ(Names(records[1]["fields"]),
              Then({"server_name", "no_of_players", "play_time", "control_type", "language"}, kDevice));
    EXPECT_EQ(Value(records[1]["fields"], "play_time"), "182");
    EXPECT_EQ(records[2]["page"], "packagestats");
    // Only the package's own four fields go out here, with neither "game" nor the device names.
    EXPECT_EQ(Names(records[2]["fields"]), (std::vector<std::string>{"player", "package", "type", "required_xp"}));
    EXPECT_EQ(records[3]["page"], "gamelogs");
    EXPECT_EQ(Names(records[3]["fields"]), Then({"AppEngineLogs"}, kDevice));
    EXPECT_EQ(Value(records[3]["fields"], "AppEngineLogs"), "first");
    // The successful upload took the only stored event, "first", out of the store.
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(log.Contains("UploadStats finished"));
    EXPECT_TRUE(log.Contains("UploadMultiplayerStats finished"));
    EXPECT_TRUE(log.Contains("URL : " + ConfigFile::StatsServer() + "/gamestats/"));
}

TEST_F(StatisticsUploads, TheProfilesServerUrlWinsOverTheSettings) {
    PlayerPrefsWrapper::SetString(AppEngineUtility::kServerUrlKey, server.Url(""));
    server.On("/gamestats/", LoopbackReply::Ok("OK", "text/plain"));
    Run(AppEngineUtility::UploadStats({}));
    EXPECT_EQ(server.Count("/gamestats/"), 1);
    EXPECT_TRUE(Records("statistics").empty());
}

TEST_F(StatisticsUploads, NothingStoredSendsNothing) {
    Run(AppEngineUtility::UploadLogEvents());
    EXPECT_TRUE(log.Contains("AppEngine : No Log events to upload"));
    EXPECT_TRUE(Records("statistics").empty());
}

// An event recorded while the upload is on its way survives its success.
TEST_F(StatisticsUploads, AnEventRecordedDuringTheUploadSurvivesIt) {
    PlayerPrefsWrapper::SetString(AppEngineUtility::kServerUrlKey, server.Url(""));
    // The reply is held back until Open("reply"), which keeps the upload in flight while a second
    // event is logged.
    server.On("/gamelogs/", LoopbackReply::Ok("OK", "text/plain").HeldBy("reply"));
    AppEngineUtility::logEvent("A");
    engine::RoutineHandle upload = host->StartRoutine(AppEngineUtility::UploadLogEvents());
    // The request must have arrived before "B" is logged; otherwise "B" could be part of what was
    // sent, and the test would prove nothing.
    ASSERT_TRUE(server.WaitForCount("/gamelogs/", 1));
    AppEngineUtility::logEvent("B");
    server.Open("reply");
    ASSERT_TRUE(Until([&] { return !upload.IsRunning(); }));
    EXPECT_EQ(Stored(), "B");

    struct Case { const char* stored; const char* sent; const char* after; };
    // What was sent is taken off the front only as a whole entry: "A,B" less "A" leaves "B", but
    // "AB" stays, since no comma follows the "A". A store that no longer starts with the sent
    // text, such as "X", is kept whole.
    const Case cases[] = {{"A", "A", ""}, {"A,B", "A", "B"}, {"AB", "A", "AB"}, {"X", "A", "X"}, {"", "A", ""}};
    for (const Case& c : cases) EXPECT_EQ(AppEngineUtility::StoreAfterUpload(c.stored, c.sent), c.after) << c.stored;
}

TEST_F(StatisticsUploads, AStoppedServerKeepsEveryEvent) {
    AppEngineUtility::logEvent("A");
    AppEngineUtility::logEvent("B");
    // Stopped after both events are logged, so the upload has something to send and nobody to
    // answer it.
    stand->Stop();
    Run(AppEngineUtility::UploadLogEvents());
    EXPECT_EQ(Stored(), "A,B");
    EXPECT_TRUE(log.Contains("Error: "));
}

TEST_F(StatisticsUploads, TheLocationComesFromTheStandInsPage) {
    Run(AppEngineUtility::getLocation());
    // The address and the city keep the blank that follows their marker on the page; the country
    // does not.
    EXPECT_EQ(AppEngineUtility::ip, " 127.0.0.1");
    EXPECT_EQ(AppEngineUtility::city, " Loopback");
    EXPECT_EQ(AppEngineUtility::country, "Devland");
    EXPECT_TRUE(log.Contains("get locations : ip 127.0.0.1"));

    // A page lacking any marker or cut point keeps the values.
    const std::string tag = ConfigFile::LocationFlagTag();
    const std::string good = "<h3>Your IP address is: 1.2.3.4</h3><h3>Your IP Address Location: Oslo in Norway</h3><h3>" +
                             tag + " Norway</h3>";
    std::string ip = "old", city = "old", country = "old";
    ASSERT_TRUE(AppEngineUtility::ParseLocation(good, tag, ip, city, country));
    EXPECT_EQ(country, "Norway");
    // In turn these lack the location marker, the " in " between city and country, the closing
    // "</h3>" after the country (the five characters cut off), and any "<" after the address.
    for (const std::string& bad : {std::string("<h3>Your IP address is: 1.2.3.4</h3>"),
                                   std::string("Your IP address is: 1.2.3.4<Your IP Address Location: Oslo<") + tag + " x</h3>",
                                   good.substr(0, good.size() - 5), std::string("Your IP address is: 1.2.3.4")}) {
        std::string i = "old", c = "old", n = "old";
        EXPECT_FALSE(AppEngineUtility::ParseLocation(bad, tag, i, c, n)) << bad;
        // All three are checked together because a page can fail late: an address already found
        // must not be written when the country is missing.
        EXPECT_EQ(i + c + n, "oldoldold");
    }
}

} // namespace
