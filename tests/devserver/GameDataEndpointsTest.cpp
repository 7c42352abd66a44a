// The game's journal upload and name post against the stand-in's endpoints.
#include <nlohmann/json.hpp>

#include "StandInStart.h"
#include "engine/AtomicFile.h"
#include "engine/WallClock.h"
#include "profile/NamePoster.h"
#include "profile/ProfileEngineFixture.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/MultipartForm.h"
#include "tools/devserver/PlayerTables.h"
#include "tools/devserver/PlayerVideoDays.h"
#include "tools/devserver/StoreTables.h"

namespace {

class GameDataEndpointsTest : public ProfileEngineFixture {
protected:
    void SetUp() override {
        ProfileEngineFixture::SetUp();
        stand = StartStandInAt(InData("devserver"), InData("servers.json"));
        ASSERT_TRUE(stand);
        PlayerPrefsWrapper::SetString("playerName", "Driver");
    }
    void TearDown() override {
        stand->Stop();
        ProfileEngineFixture::TearDown();
    }
    // Once the writer has put every queued record into the journal.
    int Upload() {
        GameData& p = *GameData::Current();
        // Both conditions are needed: the queue can already be empty while Writing still says that
        // a write is under way.
        EXPECT_TRUE(WaitFor([&] { return p.QueuedActions() == 0 && !p.Writing; }));
        int succeeded = 0;
        GameData::Upload([&] { ++succeeded; }, {});
        // The success callback holds a reference to the local counter, so the method waits for the
        // uploader to go before it returns. Waiting for NamePoster as well lets a test read the
        // stored name straight afterwards.
        EXPECT_TRUE(Until([] { return !Exists("uploader") && !Exists("NamePoster"); }));
        return succeeded;
    }
    // The stand-in's rows, read on a connection of the test's own.
    devserver::Database& Stored() {
        std::string error;
        // Opened on first use and then kept for the whole test, also across a restart, since the
        // new server works on the same file.
        if (!db.IsOpen()) {
            EXPECT_TRUE(db.Open(InData("devserver/devserver.sqlite").string(), error)) << error;
        }
        return db;
    }
    devserver::Database db;
    std::unique_ptr<devserver::DevServer> stand;
};

TEST_F(GameDataEndpointsTest, TheStandInFoldsEachPlayersJournalIntoTotalsItAnswersWhole) {
    GameData::AddCoin(30);
    GameData::AddCoin(30);
    GameData::Share("link");
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(GameData::Current()->Coins, 60);
    EXPECT_EQ(GameData::Current()->share_clicked.at("link"), 1);
    EXPECT_FLOAT_EQ(GameData::Current()->Fuel, 10.0f);
    // 60 - 100 would be -40; both the reply and the stored totals must stop at 0.
    GameData::AddCoin(-100);
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(GameData::Current()->Coins, 0);
    // A missing row becomes an empty text, which this parse turns into a discarded value instead
    // of throwing, so the is_object check reports it.
    const auto totals = nlohmann::json::parse(devserver::FindGameTotals(Stored(), userId).value_or(""), nullptr, false);
    ASSERT_TRUE(totals.is_object());
    EXPECT_EQ(totals["achivements"]["coins"], 0);
    EXPECT_TRUE(totals["achivements"].contains("done_SideWheel"));
    EXPECT_EQ(devserver::FindPlayerName(Stored(), userId), "Driver");
}

TEST_F(GameDataEndpointsTest, ABadJournalIsRefusedAndStaysOnTheDevice) {
    GameData::ClearProfiles();
    const std::vector<std::uint8_t> bad = {0xff, 0xff, 1, 2, 3};
    profiletest::WriteFileBytes(InData(userId + ".data"), bad);
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(log.CountContaining(" postReply.Error ============ bad journal"), 1u);
    // The refusal must not cost the player the journal: the five bytes are still there after the
    // failed upload.
    EXPECT_EQ(profiletest::ReadFileBytes(InData(userId + ".data")), bad);
}

TEST(MultipartFormTest, TextPartsAreFieldsAndFilePartsBytes) {
    // The file part has a line break between its two bytes, so only the boundary may end it. The
    // break just before the closing boundary belongs to the delimiter, which leaves four bytes of
    // content.
    const std::string body =
        "--XyZ\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\np1\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"actions\"; filename=\"file.dat\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n\x01\r\n\x02\r\n--XyZ--\r\n";
    devserver::MultipartForm form;
    ASSERT_TRUE(devserver::DecodeMultipart("multipart/form-data; boundary=XyZ", body, form));
    EXPECT_EQ(form.fields.Get("user"), "p1");
    EXPECT_EQ(form.files.at("actions"), std::string("\x01\r\n\x02"));
    devserver::MultipartForm none;
    // The first 40 bytes end inside the first part's header, before any value or closing boundary.
    EXPECT_FALSE(devserver::DecodeMultipart("multipart/form-data; boundary=XyZ", body.substr(0, 40), none));
    EXPECT_FALSE(devserver::DecodeMultipart("application/x-www-form-urlencoded", body, none));
}

} // namespace

namespace {

class CoinVideoDaysTest : public GameDataEndpointsTest {
protected:
    void Restart() {
        // The old server stops before the new one opens the same directory, so what the new one
        // knows has to come from disk.
        stand->Stop();
        stand = StartStandInAt(InData("devserver"), InData("servers.json"));
        ASSERT_TRUE(stand);
    }
};

TEST_F(CoinVideoDaysTest, TheReplyCountsTodaysCoinVideosOnlyAndKeepsThemAcrossARestart) {
    const long long today = devserver::UtcOleDay();
    // Yesterday's two videos are written straight into the table. If the reply summed all days it
    // would say 3 below instead of 1.
    ASSERT_TRUE(Stored().Write([&] { return devserver::AddCoinVideos(Stored(), userId, today - 1, 2); }));
    GameData::VideoAdWatched("", false, "net", false, true);    // a coin video
    GameData::VideoAdWatched("", true, "net", false, false);    // a NOS video: not counted
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(GameData::Current()->CoinAdsCount, 1);
    EXPECT_EQ(devserver::CoinVideosOn(Stored(), userId, today - 1), 2);
    Restart();
    // Cleared so that the 1 expected below can only come from the server's reply, not from what
    // the game still remembered.
    GameData::Current()->CoinAdsCount = 0;
    EXPECT_EQ(Upload(), 1);   // an empty journal: the count comes from the stored day
    EXPECT_EQ(GameData::Current()->CoinAdsCount, 1);
}

} // namespace

namespace {

// The stand-in keeps fuel as a server would: a unit back per refill interval since the
// player's last stored change, up to the tank; a start takes one, a fuel video adds one.
class FuelOnTheStandInTest : public GameDataEndpointsTest {
protected:
    void SetUp() override {
        now = engine::DateTime::Make(2026, 6, 1, 8, 0, 0, 0, engine::DateTimeKind::Utc).ticks;
        // Installed before the base set-up, so the server already starts on the test's time.
        engine::WallClock::SetTimeSource([this] { return now; });
        GameDataEndpointsTest::SetUp();
    }
    void TearDown() override {
        // The server stops first, because the time source reads a member of this fixture.
        GameDataEndpointsTest::TearDown();
        engine::WallClock::ResetTimeSource();
    }
    // The clock counts 10,000,000 ticks a second, so 40 minutes add 24,000,000,000.
    void Minutes(double m) { now += static_cast<std::int64_t>(m * 60.0 * 10'000'000.0); }
    // Stored fuel is in thousandths of the game's unit: 10000 is the full tank the game shows as
    // 10.0. A player without totals, or totals without fuel, gives -1.
    int StoredFuel() {
        const auto totals = nlohmann::json::parse(devserver::FindGameTotals(Stored(), userId).value_or(""), nullptr, false);
        return totals.is_object() ? totals.value("fuel", -1) : -1;
    }
    std::int64_t now = 0;
};

TEST_F(FuelOnTheStandInTest, StartsTakeFuelTheWaitingTimeGivesItBackAndAVideoAddsAUnit) {
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(StoredFuel(), 10000);
    for (int i = 0; i < 3; ++i) GameData::DeductFuel();
    GameData::SessionClosedByUser();   // the journal held for the session goes out
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(StoredFuel(), 7000) << "each start takes a unit";
    // Two units in 40 minutes make the refill interval 20 minutes, so the next 10 minutes are only
    // half of one.
    Minutes(40);
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(StoredFuel(), 9000) << "40 minutes give two back";
    Minutes(10);
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(StoredFuel(), 9000) << "half an interval gives nothing yet";
    // Enough time for 15 units, though only one is missing from the tank.
    Minutes(300);
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(StoredFuel(), 10000) << "never above the tank";
    // Twelve starts against ten units. The clock stands still from here on, so no refill mixes
    // with the video's unit below.
    for (int i = 0; i < 12; ++i) GameData::DeductFuel();
    GameData::SessionClosedByUser();
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(StoredFuel(), 0) << "never below 0";
    GameData::VideoAdWatched("", false, "standin", true, false);
    EXPECT_EQ(Upload(), 1);
    EXPECT_EQ(StoredFuel(), 1000);
    EXPECT_FLOAT_EQ(GameData::Current()->Fuel, 1.0f);
}

} // namespace

namespace {

// The count adds up over uploads: two videos in the first journal and one in the second make the
// three that unlock the car. A video for another car in between must neither count towards it nor
// unlock its own.
TEST_F(GameDataEndpointsTest, ACarIsOwnedOnceItsVideosReachTheConfiguredCountAndNotBefore) {
    // The stand-in's configuration gives "car_gt" three videos.
    for (int i = 0; i < 2; ++i) GameData::VideoAdWatched("car_gt", false, "standin", false, false);
    EXPECT_EQ(Upload(), 1);
    EXPECT_FALSE(devserver::OwnsProduct(Stored(), userId, "car_gt"));
    GameData::VideoAdWatched("car_jetfire", false, "standin", false, false);   // not configured
    GameData::VideoAdWatched("car_gt", false, "standin", false, false);
    EXPECT_EQ(Upload(), 1);
    EXPECT_TRUE(devserver::OwnsProduct(Stored(), userId, "car_gt"));
    EXPECT_FALSE(devserver::OwnsProduct(Stored(), userId, "car_jetfire"));
    EXPECT_EQ(GameData::Current()->ad_video_watched_cars.at("car_gt"), 3);
}

} // namespace
