/*
 * Runs a room server and its TCP clients in one process over real loopback sockets, checking
 * delivery, value kinds, bad input, timing and a refused connection. The fixture starts the server
 * before each test, and the tests never step it themselves. Clients made through Add are serviced
 * inside Until, which repeats until a condition holds or its time runs out, so a test sends
 * something and then waits for the effect to show on the other side. Meet brings two clients into
 * one room and has to succeed before a test relies on actor numbers or shared properties.
 */
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_THREAD__)
// The socket library's memory fences are not seen by the thread sanitizer; its locks are.
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "support/RoomTestKit.h"
#include "engine/Time.h"
#include "platform/RoomServer.h"
#include "support/LogCapture.h"

using namespace platform;
namespace asio = boost::asio;

namespace {

class RoomLoopbackTest : public ::testing::Test {
protected:
    LogCapture log;
    RoomServer server;
    engine::SystemClock clock;
    // The tests index both vectors by order of Add, so recs[1] records the second client. A client
    // that leaves is reset in place, not erased, which keeps those indexes valid.
    std::vector<std::unique_ptr<RoomClient>> clients;
    std::vector<std::unique_ptr<RoomRecorder>> recs;

    // Port 0 lets the system pick a free port, so the tests read the real one from server.port().
    // A failed start is fatal here and the test body does not run.
    void SetUp() override { ASSERT_TRUE(server.Start(0)); }
    // Clients are destroyed while the server is still up. Stop also has to accept a second call,
    // since the refused-connection test has stopped the server already.
    void TearDown() override {
        clients.clear();
        server.Stop();
    }

    RoomClient& Add(const std::string& nick) {
        return AddTcpClient(clients, recs, server.port(), [this] { return clock.Now(); }, nick);
    }
    // Services every client until the condition holds; a bounded wait on loopback I/O.
    bool Until(const std::function<bool()>& done, double seconds = 10.0) {
        // The steady clock keeps the bound unaffected by changes to the system time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            // The slot is null once a test has reset that client.
            for (auto& c : clients)
                if (c) c->Service();
            if (done()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    // The steps depend on each other: the room must exist before b can join it by name, and a must
    // count two players before a test sends to the others. Creating first also makes a actor 1.
    // Any step that times out returns false.
    bool Meet(RoomClient& a, RoomClient& b) {
        if (!Until([&] { return a.IsConnectedAndReady() && b.IsConnectedAndReady(); })) return false;
        a.CreateRoom("r", GameRoomOptions(4, {}));
        if (!Until([&] { return a.InRoom(); })) return false;
        b.JoinRoom("r");
        return Until([&] { return b.InRoom() && a.Players().size() == 2; });
    }
};

TEST_F(RoomLoopbackTest, TwoClientsMeetCallWriteAndStreamInOrder) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    ASSERT_TRUE(Meet(a, b));

    RoomView va, vb;
    // Each client registers its own view object. The shared id pairs them across the connection,
    // and both name ann, actor 1, as owner.
    va.viewId = vb.viewId = 1001;
    va.ownerActor = vb.ownerActor = 1;
    std::vector<std::string> calls;
    vb.On("Hello", {KindOf<std::string>()}, [&](const CallInfo& i, const RoomArray& args) {
        calls.push_back(*args[0].Get<std::string>() + " from " + std::to_string(i.sender));
    });
    int sent = 0;
    std::vector<std::int32_t> got;
    // Each pass writes at most one number, 1 first and 100 last, and after that nothing, so the
    // receiver's list stops growing at 100.
    va.Observe([&](RoomStream& s) {
        if (sent < 100) s.SendNext(++sent);
    });
    vb.Observe([&](RoomStream& s) {
        if (auto v = s.ReceiveNext<std::int32_t>()) got.push_back(*v);
    });
    a.RegisterView(&va);
    b.RegisterView(&vb);
    // With one number per pass, a hundred passes must fit into Until's ten seconds, hence the high
    // rate.
    a.serializationRate = 1000;

    a.Call(va, "Hello", RoomClient::Target::Others, {std::string("hi")});
    a.SetRoomProperties({{std::string("GameTime"), std::int32_t{120}}});
    // The call, the property and the stream are awaited together, so the test assumes no order
    // among the three.
    ASSERT_TRUE(Until([&] { return got.size() == 100 && !calls.empty() && b.RoomProperties().Contains("GameTime"); }));
    EXPECT_EQ(calls, std::vector<std::string>{"hi from 1"});
    EXPECT_EQ(PropertyOr<std::int32_t>(b.RoomProperties(), "GameTime", -1), 120);
    // Order and completeness in one check: got[0] must be 1 and got[99] must be 100.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], static_cast<std::int32_t>(i + 1));
    EXPECT_GT(a.ServerTimestamp(), 0);

    // A client that drops its connection is gone for the other.
    clients[0].reset();
    // The reference a dangles from here on; only bob and his recorder may be used. Bob must also
    // take over as master once actor 1 is gone.
    ASSERT_TRUE(Until([&] { return recs[1]->Has("player left 1") && b.IsMasterClient(); }));
}

TEST_F(RoomLoopbackTest, EveryKindKeepsItsKindAndNullDeletes) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    ASSERT_TRUE(Meet(a, b));
    const PropertyTable all{{std::string("text"), std::string("x")},   {std::string("GameTime"), std::int32_t{120}},
                            {std::string("byte"), std::uint8_t{7}},     {std::string("flag"), true},
                            {std::string("version"), 23.5},             {std::string("rank"), 2.5f},
                            {std::string("ServerTime"), std::int64_t{-1}}, {std::string("Image"), std::vector<std::uint8_t>{9}}};
    a.SetPlayerProperties(a.LocalPlayer().actor, all);
    // Player(1) is tested before it is dereferenced, and equal counts mean the whole table has
    // arrived before it is compared.
    ASSERT_TRUE(Until([&] { return b.Player(1) && b.Player(1)->customProperties.Count() == all.Count(); }));
    EXPECT_EQ(b.Player(1)->customProperties, all);
    // The stored value is a 64-bit -1. Asking for 32 bits must give the fallback 5, not a
    // converted -1, so kinds are matched exactly.
    EXPECT_EQ(PropertyOr<std::int32_t>(b.Player(1)->customProperties, "ServerTime", 5), 5);
    a.SetPlayerProperties(a.LocalPlayer().actor, {{std::string("text"), std::monostate{}}});
    ASSERT_TRUE(Until([&] { return recs[1]->Has("player 1 text null by 1"); }));
    EXPECT_FALSE(b.Player(1)->customProperties.Contains("text"));
}

TEST_F(RoomLoopbackTest, BadFramesCloseOnlyTheirConnection) {
    auto& a = Add("ann");
    auto& b = Add("bob");
    ASSERT_TRUE(Meet(a, b));
    // Each row begins with a four-byte length, low byte first. In the second row 8, 0, 0, 0
    // announces the eight bytes after it, and the last four of those claim a string of 2147483647
    // bytes with none left to read.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0xff, 0xff, 0xff, 0x7f, 1},                // oversized
        {8, 0, 0, 0, 1, 1, 0, 1, 0xff, 0xff, 0xff, 0x7f},   // a string past its frame
        {4, 0, 0, 0, 1, 1, 0, 99},                  // an unknown kind
        {5, 0, 0, 0, 77},                           // truncated, then the socket closes
    };
    for (const auto& bytes : bad) {
        asio::io_context io;
        asio::ip::tcp::socket raw(io);
        raw.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port())});
        // Two clients plus the raw socket make three. Without this wait, the later wait for two
        // could pass before the server had even accepted the socket.
        ASSERT_TRUE(Until([&] { return server.Connections() == 3; }));
        asio::write(raw, asio::buffer(bytes));
        if (bytes.size() == 5) raw.close();
        ASSERT_TRUE(Until([&] { return server.Connections() == 2; })) << "that connection alone closes";
    }
    EXPECT_TRUE(a.InRoom());
    EXPECT_TRUE(b.InRoom());
    // Still being in the room is only local state; a property that travels from a to b shows that
    // the server still relays.
    a.SetRoomProperties({{std::string("k"), true}});
    ASSERT_TRUE(Until([&] { return b.RoomProperties().Contains("k"); }));
    EXPECT_TRUE(log.Contains("bad frame"));
}

TEST_F(RoomLoopbackTest, RandomBytesNeverTakeTheServiceDown) {
    auto& a = Add("ann");
    ASSERT_TRUE(Until([&] { return a.IsConnectedAndReady(); }));
    // The fixed seed gives the same junk on each run, so a failure can be repeated. Lengths run
    // from 64 to 575 bytes.
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        asio::io_context io;
        asio::ip::tcp::socket raw(io);
        raw.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port())});
        std::vector<std::uint8_t> junk(64 + random() % 512);
        for (auto& b : junk) b = static_cast<std::uint8_t>(random());
        // The server may close the socket during the write. The overload with an error code
        // reports that instead of throwing and ending the test.
        boost::system::error_code ignored;
        asio::write(raw, asio::buffer(junk), ignored);
        raw.close();
    }
    ASSERT_TRUE(Until([&] { return server.Connections() == 1; }));
    // A reply to a new request shows that the service still works for a client connected
    // throughout.
    a.JoinLobby();
    EXPECT_TRUE(Until([&] { return a.InLobby(); }));
}

// A fast-forward loop on a manual clock spins far faster than the service answers; waiting
// for the pong before each clock step keeps the round trip at the one or two frames it took.
TEST_F(RoomLoopbackTest, AFastForwardLoopWaitsForThePongBeforeItsClockMoves) {
    engine::ManualClock manual;
    RoomClient c(TcpRoomConnector("127.0.0.1", server.port()), [&] { return manual.Now(); });
    c.appId = "app";
    c.appVersion = "23.0";
    // One frame of the loop. The wait comes first so that a pong already on its way is in before
    // the clock moves; Service then handles it one step later, not many.
    auto frame = [&](double dt) {
        c.WaitForPong(5.0);
        manual.Advance(dt);
        c.Service();
    };
    // One or two frames, give or take the millisecond the ping's stamp drops.
    auto oneOrTwoFrames = [](int ms, double dt) {
        // For 1/30 s this accepts 32 to 34 ms or 66 to 68 ms; for 50 ms, 49 to 51 or 99 to 101.
        return std::abs(ms - dt * 1000.0) <= 1.5 || std::abs(ms - dt * 2000.0) <= 1.5;
    };
    c.ConnectToRegion("eu");   // the connect's own ping
    // Zero means no round trip has been measured yet; 200 frames bound the wait.
    for (int i = 0; i < 200 && c.RoundTripTime() == 0; ++i) frame(1.0 / 30.0);
    EXPECT_TRUE(oneOrTwoFrames(c.RoundTripTime(), 1.0 / 30.0)) << c.RoundTripTime();

    // The jump precedes the Service that sends the ping, so the extra second is not part of the
    // round trip.
    manual.Advance(1.0);
    c.Service();   // the service's ping, a second of clock later; answered on 50 ms frames
    for (int i = 0; i < 5; ++i) frame(0.05);
    EXPECT_TRUE(oneOrTwoFrames(c.RoundTripTime(), 0.05)) << c.RoundTripTime();
    EXPECT_TRUE(c.IsConnectedAndReady());
}

TEST_F(RoomLoopbackTest, ARefusedConnectionIsReported) {
    // The port is read while the server runs, then given up, so the client dials a loopback port
    // with no listener.
    const int port = server.port();
    server.Stop();
    RoomClient c(TcpRoomConnector("127.0.0.1", port), [this] { return clock.Now(); });
    RoomRecorder rec;
    // Attached before connecting, so the refusal cannot be reported before anyone records it.
    rec.AttachTo(c);
    c.ConnectToRegion("eu");
    c.Service();
    EXPECT_TRUE(rec.Has("disconnected ConnectionRefused"));
}

} // namespace
