/*
 * Checks how NetworkLobby learns the server time and the player's country, using HTTP requests to
 * a loopback server. The fixture points the configured hosts at that server, replaces the wall
 * clock with a counter moved by hand, and turns the controller's start duties off so that a test
 * starts the routine itself. Three kinds of time stay apart: AdvanceWall moves the wall clock,
 * RunGameSeconds runs down retry delays, and zero-length frames let replies arrive without
 * touching either. Results land in static state, so it is reset both before and after a test. The
 * country fixture adds a plate table on top.
 */
#include <array>
#include <cstdlib>
#include <limits>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "engine/WebRequest.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "social/ChatManager.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebPump.h"

namespace {

const char* kTime = "/Brimhalt/get_time.jsp";
const char* kCountry = "/Brimhalt/get_country.jsp";
constexpr std::int64_t kStartMs = 1'600'000'000'000;

class ServerTimeTest : public EngineFixture {
protected:
    LoopbackHttpServer server;
    // Counted in ticks, 10,000 to the millisecond. The time source reads this member on each call,
    // so changing it is enough to move the clock.
    std::int64_t wallTicks = engine::DateTime::EpochTicks + kStartMs * engine::DateTime::TicksPerMillisecond;
    NetworkLobby* lobby = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        nlohmann::json settings;
        settings["scheme"] = "http";
        // Each host key gets the loopback address, so whichever host a request picks, it stays in
        // this process.
        for (const auto& key : ConfigFile::ServerHostKeys()) settings["hosts"][key] = server.host();
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings.dump()));
        // The lambda holds a pointer to the fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        engine::WallClock::SetTimeSource([this] { return wallTicks; });
        engine::WallClock::SetTimeZoneOffset(0);
        NetworkLobby::ResetServerTimeForTests();
        ChatManager::ResetForTests();
        NetworkLobby::startDuties = false;   // each test starts the request it looks at
        lobby = engine::GameObject::Create("lobby")->AddComponent<NetworkLobby>();
    }
    void TearDown() override {
        server.Stop();
        // A test may have registered a client that is a local of its body and is already gone
        // here, so the static pointer is cleared before anything else can use it.
        platform::RoomClient::SetGame(nullptr);
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
        ConfigFile::ReloadServerSettings();
        EncryptedPlayerPrefs::ResetForTests();
        NetworkLobby::ResetServerTimeForTests();
        NetworkLobby::startDuties = true;
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
    void AdvanceWall(double seconds) {
        // Moves the wall clock alone; frames and retry delays do not notice. 2.5 seconds adds
        // 25,000,000 ticks, and a fraction of a tick is cut off.
        wallTicks += static_cast<std::int64_t>(seconds * engine::DateTime::TicksPerSecond);
    }
    // Frames without game time until the server saw n requests to path and all came back.
    bool Settle(const char* path, int n) {
        // The server's count alone is not enough, because a request is counted before its reply is
        // back. Tests still run two more frames afterwards so that the waiting routine can take
        // the reply in.
        return StepUntil(*clock, [&] { return server.Count(path) >= n && engine::WebRequest::pendingCount() == 0; });
    }
    void Fetch() {
        lobby->StartRoutine(NetworkLobby::getServerTime());
        // One frame of zero length gets the routine going without using up any game time, so the
        // delays measured later start from zero.
        RunFrames(1, 0.0);
    }
    void AskCountry() {
        lobby->StartRoutine(NetworkLobby::getMyCountry());
        RunFrames(1, 0.0);
    }
};

// The spaces around the number are accepted. Seconds are cut, not rounded: 1700000000123 ms plus
// 2500 ms is 1700000002623 ms, which reads as 1700000002.
TEST_F(ServerTimeTest, AReplyBecomesAnOffsetOnTheUtcClock) {
    server.On(kTime, LoopbackReply::Ok(" 1700000000123 ", "text/plain"));
    Fetch();
    ASSERT_TRUE(Settle(kTime, 1));
    RunFrames(2, 0.0);
    const auto request = server.RequestsTo(kTime).at(0);
    EXPECT_TRUE(request.HasField("bundle"));
    EXPECT_TRUE(NetworkLobby::serverTimeFetched);
    EXPECT_EQ(NetworkLobby::LastServerTime(), 1700000000123);
    EXPECT_EQ(NetworkLobby::ServerTimeSeconds(), 1700000000);
    AdvanceWall(2.5);
    EXPECT_EQ(NetworkLobby::ServerTimeSeconds(), 1700000002);
    EXPECT_EQ(NetworkLobby::ServerTimeTicks(), NetworkLobby::ServerTime() * 10000);

    const std::int64_t before = NetworkLobby::ServerTime();
    AdvanceWall(3600);
    EXPECT_EQ(NetworkLobby::ServerTime() - before, 3'600'000) << "the clock moved an hour on";
    const std::int64_t atZone = NetworkLobby::ServerTime();
    engine::WallClock::SetTimeZoneOffset(120);
    EXPECT_EQ(NetworkLobby::ServerTime(), atZone) << "a zone change moves nothing";
}

TEST_F(ServerTimeTest, TextThatIsNotANumberChangesNothingAndIsNotRetried) {
    server.On(kTime, LoopbackReply::Ok("abc", "text/plain"));
    Fetch();
    ASSERT_TRUE(Settle(kTime, 1));
    // Ten seconds is well past the three-second delay used after a transport error, so a retry
    // would show up in the count.
    RunGameSeconds(10);
    EXPECT_FALSE(NetworkLobby::serverTimeFetched);
    EXPECT_EQ(server.Count(kTime), 1);
    // These go straight to the parser without a request. Trailing letters and a fraction are
    // refused, and the twenty-digit number does not fit in 64 bits.
    for (const char* text : {"", "12x", "99999999999999999999", "1.5"}) {
        NetworkLobby::SetServerTime(text);
        EXPECT_FALSE(NetworkLobby::serverTimeFetched) << text;
    }
}

// Replies at the ends of the 64-bit range: the offset, the time and its ticks stay at the
// end they head for instead of wrapping to the other.
TEST_F(ServerTimeTest, ExtremeServerTimesSaturate) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // With the wall clock at rest, the offset is the reply minus this value. For the lowest reply
    // that subtraction would pass the lower end, so the offset stays at kMin and the time reads
    // kMin + now.
    const std::int64_t now = NetworkLobby::NowMillSecs();
    struct Case {
        const char* reply;
        std::int64_t time, ticks;
    } cases[] = {
        {"9223372036854775807", kMax, kMax},
        {"-9223372036854775808", kMin + now, kMin},
        {"922337203685478", 922337203685478, kMax},
        {"-922337203685478", -922337203685478, kMin},
        {"1700000000123", 1700000000123, 17000000001230000},
    };
    // Ticks are milliseconds times 10,000. 922337203685478 gives 9223372036854780000, just above
    // the maximum of 9223372036854775807, so the ticks saturate while the time itself stays exact.
    // One millisecond less would still fit.
    for (const auto& c : cases) {
        NetworkLobby::SetServerTime(c.reply);
        ASSERT_TRUE(NetworkLobby::serverTimeFetched) << c.reply;
        EXPECT_EQ(NetworkLobby::ServerTime(), c.time) << c.reply;
        EXPECT_EQ(NetworkLobby::ServerTimeTicks(), c.ticks) << c.reply;
        EXPECT_EQ(NetworkLobby::LastServerTime(), std::atoll(c.reply)) << c.reply;
    }
    // After this reply the offset is the maximum minus the current time. Moving the clock another
    // hour would push the sum 3,600,000 past the end, so the addition has to saturate too.
    AdvanceWall(3600);
    NetworkLobby::SetServerTime("9223372036854775807");
    AdvanceWall(3600);
    EXPECT_EQ(NetworkLobby::ServerTime(), kMax) << "the local clock moving on does not wrap it";
}

TEST_F(ServerTimeTest, ATransportErrorRetriesAfterThreeSeconds) {
    server.On(kTime, LoopbackReply::Status(503));
    Fetch();
    ASSERT_TRUE(Settle(kTime, 1));
    RunGameSeconds(2.9);
    EXPECT_EQ(server.Count(kTime), 1);
    // The good reply is put in place before the delay ends. The waits add up to 3.1 seconds, just
    // past the retry, so the second request gets the number.
    server.On(kTime, LoopbackReply::Ok("1700000000000", "text/plain"));
    RunGameSeconds(0.2);
    ASSERT_TRUE(Settle(kTime, 2));
    RunFrames(2, 0.0);
    EXPECT_EQ(NetworkLobby::LastServerTime(), 1700000000000);
}

// With neither a reply nor a room client the time is 0. Once a client is registered its clock is
// used: a start of 5000 ms plus 2 seconds on the shared `now` gives 7 seconds.
TEST_F(ServerTimeTest, BeforeAReplyTheRoomServiceClockCounts) {
    EXPECT_EQ(NetworkLobby::ServerTime(), 0) << "no room service yet";
    double now = 0;
    platform::RoomHostOptions options;
    options.clockStartMs = 5000;
    platform::RoomHub hub(options, [&] { return now; });
    platform::RoomClient client(hub.Connector(), [&] { return now; });
    client.ConnectToRegion("eu");
    client.Service();
    platform::RoomClient::SetGame(&client);
    now = 2.0;
    EXPECT_EQ(NetworkLobby::ServerTime(), static_cast<std::int64_t>(client.ServerTime() * 1000.0));
    EXPECT_EQ(NetworkLobby::ServerTimeSeconds(), 7);
}

// Later means later to arrive, not later to be sent. The first request is held, the second sets
// 2000, and the release of the first then overwrites it with 1000.
TEST_F(ServerTimeTest, TheLaterOfTwoRepliesWins) {
    // Atomic, so the count stays right if the handler runs on a thread other than the test's.
    std::atomic<int> n{0};
    server.On(kTime, [&](const LoopbackRequest&) {
        return ++n == 1 ? LoopbackReply::Ok("1000", "text/plain").HeldBy("first")
                        : LoopbackReply::Ok("2000", "text/plain");
    });
    Fetch();
    // Settle would not work here: it waits until no request is pending, and the first one stays
    // pending until its gate opens.
    ASSERT_TRUE(server.WaitForCount(kTime, 1));
    Fetch();
    ASSERT_TRUE(StepUntil(*clock, [&] { return NetworkLobby::LastServerTime() == 2000; }));
    server.Open("first");
    ASSERT_TRUE(StepUntil(*clock, [&] { return NetworkLobby::LastServerTime() == 1000; }));
}

class CountryTest : public ServerTimeTest {
protected:
    void SetUp() override {
        ServerTimeTest::SetUp();
        auto* plates = engine::GameObject::Create("plates")->AddComponent<NumbersPlatesPrefabs>();
        // The lookup finds a plate by country code, so FR leads to Paris and DE to Berlin in the
        // tests below.
        plates->NumbersPlates = {{.cityName = "Paris", .countryCode = "FR"}, {.cityName = "Berlin", .countryCode = "DE"}};
    }
};

TEST_F(CountryTest, AStoredCountryAsksNothing) {
    EncryptedPlayerPrefs::SetString("Country", "DE");
    AskCountry();
    // Longer than the fifteen-second retry delay, so a postponed request would be counted as well.
    // The count without a path covers every request.
    RunGameSeconds(20);
    EXPECT_EQ(server.Count(), 0);
}

TEST_F(CountryTest, TheDefaultFlagAsksAndAUsableCodeIsApplied) {
    EncryptedPlayerPrefs::SetString("Country", ConfigFile::defaultFlag);
    // Only the first line is JSON. Parsing the whole body would fail on the second line, so the
    // test also shows that the rest is ignored.
    server.On(kCountry, LoopbackReply::Ok("{\"cc\":\"FR\",\"name\":\"France\"}\n{not json", "text/plain"));
    AskCountry();
    ASSERT_TRUE(Settle(kCountry, 1));
    RunFrames(2, 0.0);
    const auto request = server.RequestsTo(kCountry).at(0);
    ASSERT_EQ(request.fields.size(), 2u);
    EXPECT_EQ(request.fields[0], (std::pair<std::string, std::string>("version", "1")));
    EXPECT_EQ(request.fields[1].first, "bundle");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("Country"), "FR");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_areaplate"), "Paris");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_CountryCode"), "FR");
    EXPECT_EQ(ChatManager::MyCountry, "FR");
    EXPECT_EQ(ChatManager::RequestedChannels, std::vector<std::string>{"FR"});
    RunGameSeconds(20);
    EXPECT_EQ(server.Count(kCountry), 1);
}

// A reply that parses but holds no usable code still leaves a "Country" entry and logs the server
// problem; a body that is not JSON does neither. In no case is there a retry, a chat channel or a
// plate.
TEST_F(CountryTest, UnusableRepliesEndTheAttempt) {
    struct Case {
        const char* body;
        bool stored;
    } cases[] = {{"{\"cc\":\"\"}", true}, {"{\"cc\":\"ZD\"}", true}, {"<html>", false}};
    for (const auto& c : cases) {
        // A stored country stops the request, so the entry of the round before has to go. The log
        // is cleared for the same reason, while the server's count runs on and is compared with
        // `before`.
        EncryptedPlayerPrefs::DeleteKey("Country");
        log.Clear();
        const int before = server.Count(kCountry);
        server.On(kCountry, LoopbackReply::Ok(c.body, "text/plain"));
        AskCountry();
        ASSERT_TRUE(Settle(kCountry, before + 1)) << c.body;
        RunFrames(2, 0.0);
        EXPECT_EQ(EncryptedPlayerPrefs::HasKey("Country"), c.stored) << c.body;
        EXPECT_EQ(log.Contains("There is problem from server"), c.stored) << c.body;
        RunGameSeconds(20);
        EXPECT_EQ(server.Count(kCountry), before + 1) << c.body;
    }
    EXPECT_TRUE(ChatManager::RequestedChannels.empty());
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_areaplate"), "");
}

TEST_F(CountryTest, ATransportErrorRetriesAfterFifteenSeconds) {
    server.On(kCountry, LoopbackReply::Status(500));
    AskCountry();
    ASSERT_TRUE(Settle(kCountry, 1));
    // The checks stand on both sides of the fifteen-second delay: 14.8 seconds shows one request,
    // 15.2 seconds allows the second.
    RunGameSeconds(14.8);
    EXPECT_EQ(server.Count(kCountry), 1);
    server.On(kCountry, LoopbackReply::Ok("{\"cc\":\"DE\"}", "text/plain"));
    RunGameSeconds(0.4);
    ASSERT_TRUE(Settle(kCountry, 2));
    RunFrames(2, 0.0);
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("Country"), "DE");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_areaplate"), "Berlin");
}

} // namespace
