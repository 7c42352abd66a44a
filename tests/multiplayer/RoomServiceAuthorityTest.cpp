// The loopback room service as the authority: a scripted hostile peer speaking the wire
// beside honest game clients. Ownership, calls, streams, destroys and creation ids are the
// service's to allow; a frame that would stall it closes only its own connection.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "multiplayer/CallRules.h"
#include "multiplayer/NetworkInstantiate.h"
#include "platform/RoomServer.h"
#include "support/EngineFixture.h"
#include "support/RoomTestKit.h"

using namespace platform;

namespace {

constexpr std::int32_t kAll = 0, kOthers = 1;

// A table frame of n int keys, each with a null value: 6 bytes an entry.
std::vector<std::uint8_t> IntKeyTable(std::uint32_t n) {
    std::vector<std::uint8_t> t = {14};
    for (int i = 0; i < 4; ++i) t.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    for (std::uint32_t k = 0; k < n; ++k) {
        t.push_back(2);
        for (int i = 0; i < 4; ++i) t.push_back(static_cast<std::uint8_t>(k >> (8 * i)));
        t.push_back(0);
    }
    return t;
}

// A frame of that type whose fields are given encoded.
std::vector<std::uint8_t> Frame(RoomOp op, const std::vector<std::vector<std::uint8_t>>& fields) {
    std::vector<std::uint8_t> f = {0, 0, 0, 0, static_cast<std::uint8_t>(op), static_cast<std::uint8_t>(fields.size()), 0};
    for (const auto& field : fields) f.insert(f.end(), field.begin(), field.end());
    const auto size = static_cast<std::uint32_t>(f.size() - 4);
    for (int i = 0; i < 4; ++i) f[i] = static_cast<std::uint8_t>(size >> (8 * i));
    return f;
}

// One value's bytes on the wire.
std::vector<std::uint8_t> Field(const RoomValue& v) {
    auto f = EncodeRoomFrame(RoomMessage{RoomOp::Ping, {v}});
    return {f.begin() + 7, f.end()};
}

class RoomServiceAuthority : public EngineFixture {
protected:
    RoomServer server;
    std::vector<std::unique_ptr<RoomClient>> clients;
    std::vector<std::unique_ptr<RoomRecorder>> recs;
    WirePeer hostile;
    std::int32_t hostileActor = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(server.Start(0));
    }
    void TearDown() override {
        clients.clear();
        server.Stop();
        EngineFixture::TearDown();
    }
    RoomClient& Add(const std::string& nick) {
        return AddTcpClient(clients, recs, server.port(), [this] { return clock->Now(); }, nick);
    }
    // Frames of the manual clock, every client serviced, until done. The frames wait on
    // loopback I/O, so a generous wall-clock bound ends a wait that would never end.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            RunFrames(1, 0.02);
            for (auto& c : clients) c->Service();
            hostile.Poll();
            if (done()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    // The service has taken everything the hostile peer sent before: its ping is answered.
    bool HostileBarrier() {
        static std::int32_t stamp = 0;
        const std::int32_t mine = ++stamp;
        hostile.Send({RoomOp::Ping, {mine}});
        return Until([&] {
            for (const auto& m : hostile.Of(RoomOp::Pong))
                if (m.At<std::int32_t>(0) == mine) return true;
            return false;
        });
    }
    std::size_t Failures(RoomOp op) const {
        std::size_t n = 0;
        for (const auto& m : hostile.Of(RoomOp::Failed)) n += m.At<std::int32_t>(0) == static_cast<std::int32_t>(op);
        return n;
    }
    // The game (actor 1) made room "r", a second player (2) and the hostile peer joined it.
    void Meet() {
        auto& game = Add("game");
        auto& other = Add("other");
        ASSERT_TRUE(Until([&] { return game.IsConnectedAndReady() && other.IsConnectedAndReady(); }))
            << StateName(game.State()) << " " << StateName(other.State());
        game.CreateRoom("r", GameRoomOptions(8, {}));
        ASSERT_TRUE(Until([&] { return game.InRoom(); }));
        other.JoinRoom("r");
        ASSERT_TRUE(Until([&] { return other.InRoom(); }));
        ASSERT_TRUE(hostile.Connect(server.port()));
        hostile.HelloAndJoin("r");
        ASSERT_TRUE(Until([&] { return !hostile.Of(RoomOp::Joined).empty() && game.Players().size() == 3; }));
        hostileActor = hostile.Of(RoomOp::Joined).front().At<std::int32_t>(1);
        ASSERT_EQ(hostileActor, 3);
    }
};

// A car view: the game's call rules, handlers counting the calls that got through, and a
// stream the owner writes and the others count by sender.
struct CarView {
    RoomView view;
    int teleports = 0, pauses = 0, written = 0;
    std::map<std::int32_t, int> updatesBy;

    CarView(RoomClient& client, std::int32_t id, ViewOwnership ownership) {
        view.viewId = id;
        view.ownerActor = 1;
        view.ownership = ownership;
        CallRules::Apply(view, CallRules::ViewKind::Car);
        view.On("teleportRPC", {}, [this](const CallInfo&, const RoomArray&) { ++teleports; });
        view.On("receivePause", {}, [this](const CallInfo&, const RoomArray&) { ++pauses; });
        view.Observe([this](RoomStream& s) {
            if (s.IsWriting()) s.SendNext(++written);
            else if (s.ReceiveNext<std::int32_t>()) ++updatesBy[s.Sender()];
        });
        client.RegisterView(&view);
    }
};

TEST_F(RoomServiceAuthority, OwnershipPassesOnlyByTheViewsOptionAndAForgedTakeOverEnablesNothing) {
    Meet();
    RoomClient& game = *clients[0];
    RoomClient& other = *clients[1];
    // 1001 the game's own car (fixed), 1002 by request, 1003 a computer car (take-over).
    CarView fixedG(game, 1001, ViewOwnership::Fixed), fixedO(other, 1001, ViewOwnership::Fixed);
    CarView requestG(game, 1002, ViewOwnership::Request), requestO(other, 1002, ViewOwnership::Request);
    CarView takeG(game, 1003, ViewOwnership::Takeover), takeO(other, 1003, ViewOwnership::Takeover);
    std::vector<std::int32_t> asked;
    game.answerOwnershipRequest = [&](const RoomView&, std::int32_t asking) {
        asked.push_back(asking);
        return asking == 2;
    };
    ASSERT_TRUE(Until([&] { return fixedO.updatesBy[1] > 3 && requestO.updatesBy[1] > 3 && takeO.updatesBy[1] > 3; }));

    auto changesOf = [&](std::int32_t view) {
        int n = 0;
        for (const auto& m : hostile.Of(RoomOp::OwnerChanged)) n += m.At<std::int32_t>(0) == view;
        return n;
    };
    struct Case {
        const char* name;
        std::int32_t view;
        bool byHostile;      // else the honest second player asks for itself
        std::int32_t to;
        bool granted;
    } cases[] = {
        {"a fixed view taken", 1001, true, 3, false},
        {"a fixed view handed on by a peer", 1001, true, 2, false},
        {"a request view the owner declines", 1002, true, 3, false},
        {"a take-over view handed on by a peer that does not own it", 1003, true, 2, false},
        {"a take-over view for a player not in the room", 1003, true, 9, false},
        {"a request view the owner grants", 1002, false, 2, true},
        {"a take-over view taken", 1003, false, 2, true},
    };
    for (const auto& c : cases) {
        const int changes = changesOf(c.view);
        const std::size_t refused = Failures(RoomOp::SetOwner);
        if (c.byHostile) {
            hostile.Send({RoomOp::SetOwner, {c.view, c.to}});
            ASSERT_TRUE(HostileBarrier()) << c.name;
        } else {
            other.RequestOwnership(c.view == 1002 ? requestO.view : takeO.view);
        }
        if (c.granted) {
            ASSERT_TRUE(Until([&] { return changesOf(c.view) == changes + 1; })) << c.name;
            continue;
        }
        EXPECT_EQ(changesOf(c.view), changes) << c.name;
        if (c.view == 1002) {
            EXPECT_TRUE(Until([&] { return !asked.empty() && asked.back() == 3; })) << c.name << ": the owner answers";
        } else {
            EXPECT_EQ(Failures(RoomOp::SetOwner), refused + 1) << c.name;
        }
    }
    EXPECT_EQ(requestO.view.ownerActor, 2);
    EXPECT_EQ(takeO.view.ownerActor, 2);
    EXPECT_EQ(fixedG.view.ownerActor, 1);
    EXPECT_TRUE(log.Contains("is fixed"));

    // What the take-over would have enabled: the owner's calls and stream on the game's car.
    const int before = fixedO.updatesBy[1];
    hostile.Send({RoomOp::Call,
                  {std::int32_t{1001}, std::string("teleportRPC"), kAll, std::int32_t{0},
                   RoomArray{RoomVector{90, 0, 90}, RoomRotation{}}, std::uint8_t{0}}});
    hostile.Send({RoomOp::Call,
                  {std::int32_t{1001}, std::string("receivePause"), kAll, std::int32_t{0}, RoomArray{}, std::uint8_t{0}}});
    hostile.Send({RoomOp::Stream, {std::int32_t{1001}, std::int32_t{1 << 20}, std::uint8_t{0},
                                   RoomArray{std::int32_t{-1}}, std::uint8_t{1}}});
    ASSERT_TRUE(HostileBarrier());
    // The second player's own stream reaches the game after what the service took before it.
    CarView mineO(other, 2001, ViewOwnership::Fixed), mineG(game, 2001, ViewOwnership::Fixed);
    mineO.view.ownerActor = mineG.view.ownerActor = 2;
    ASSERT_TRUE(Until([&] { return mineG.updatesBy[2] > 3 && fixedO.updatesBy[1] > before + 5; }));
    for (const CarView* v : {&fixedG, &fixedO}) {
        EXPECT_EQ(v->teleports, 0);
        EXPECT_EQ(v->pauses, 0);
    }
    EXPECT_EQ(fixedO.updatesBy.count(3), 0u) << "nothing streamed by the peer under the game's car";
    EXPECT_EQ(fixedO.updatesBy.size(), 1u);
}

TEST_F(RoomServiceAuthority, ForeignDestroysAndCreationsUnderForeignOrUsedIdsAreRefused) {
    engine::Resources::RegisterTemplate("Crate", [] { return engine::GameObject::Create("Crate"); });
    Meet();
    RoomClient& game = *clients[0];
    RoomClient& other = *clients[1];
    NetworkInstantiate::Install(game);
    NetworkInstantiate::Install(other);
    engine::GameObject* car = NetworkInstantiate::Create("Crate", {}, {}, 0, &game);
    engine::GameObject* theirs = NetworkInstantiate::Create("Crate", {}, {}, 0, &other);
    ASSERT_TRUE(car && theirs);
    ASSERT_TRUE(Until([&] { return NetworkInstantiate::Find(1001, &other) && NetworkInstantiate::Find(2001, &game); }));
    engine::GameObject* carThere = NetworkInstantiate::Find(1001, &other);
    const RoomArray pose{RoomVector{1, 2, 3}, RoomRotation{}};
    auto create = [&](std::int32_t view) {
        return RoomMessage{RoomOp::Create, {view, std::string("Crate"), std::uint8_t{0}, pose}};
    };
    struct Case {
        const char* name;
        RoomMessage frame;
        bool accepted;
    } cases[] = {
        {"destroy of the game's car", {RoomOp::Destroy, {std::int32_t{1001}}}, false},
        {"destroy of another player's object", {RoomOp::Destroy, {std::int32_t{2001}}}, false},
        {"destroy of a room object, by a peer not the master", {RoomOp::Destroy, {std::int32_t{7}}}, false},
        {"creation under the game's car id", create(1001), false},
        {"creation under another player's range", create(2005), false},
        {"creation under a scene id", create(1), false},
        {"creation under its own range's zero", create(3000), false},
        {"creation in its own range", create(3001), true},
        {"creation under its own id in use", create(3001), false},
        {"destroy of its own object", {RoomOp::Destroy, {std::int32_t{3001}}}, true},
    };
    for (const auto& c : cases) {
        const std::size_t refused = Failures(c.frame.op);
        hostile.Send(c.frame);
        ASSERT_TRUE(HostileBarrier()) << c.name;
        EXPECT_EQ(Failures(c.frame.op), refused + (c.accepted ? 0 : 1)) << c.name;
        // The peer's own object comes and goes on the game as on the service.
        if (c.accepted) {
            const bool made = c.frame.op == RoomOp::Create;
            EXPECT_TRUE(Until([&] { return (NetworkInstantiate::Find(3001, &game) != nullptr) == made; })) << c.name;
        }
    }
    RunFrames(2);
    EXPECT_EQ(NetworkInstantiate::Find(1001, &game), car);
    EXPECT_EQ(NetworkInstantiate::Find(1001, &other), carThere);
    EXPECT_EQ(NetworkInstantiate::Find(2001, &other), theirs);
    EXPECT_TRUE(NetworkInstantiate::Find(2001, &game));
    EXPECT_TRUE(log.Contains("outside the sender's ids"));
    EXPECT_TRUE(log.Contains("which is in use"));

    // An honest client's destroy of an object it does not own is ignored here and refused there.
    other.NetworkDestroy(1001);
    // The owner's own destroy passes everywhere.
    game.NetworkDestroy(2001);
    game.NetworkDestroy(1001);
    ASSERT_TRUE(Until([&] { return !NetworkInstantiate::Find(1001, &other); }));
    EXPECT_TRUE(NetworkInstantiate::Find(2001, &other));
    EXPECT_TRUE(log.Contains("which the sender does not own"));
    engine::Resources::RegisterTemplate("Crate", nullptr);
}

// A 1,020,008-byte frame of 170,000 table keys before any hello: the service refuses it at
// the count, closes that connection, and answers a bystander's ping at once.
TEST_F(RoomServiceAuthority, AHugeTableFrameClosesItsConnectionWhileABystanderIsAnswered) {
    auto& game = Add("game");
    ASSERT_TRUE(Until([&] { return game.IsConnectedAndReady(); }));
    WirePeer bystander;
    ASSERT_TRUE(bystander.Connect(server.port()));
    bystander.Send({RoomOp::Hello, {std::string("app"), std::string("23.0"), std::string("b"), std::string("eu")}});
    auto pongOf = [&](std::int32_t stamp) -> const RoomMessage* {
        for (const auto& m : bystander.received)
            if (m.op == RoomOp::Pong && m.At<std::int32_t>(0) == stamp) return &m;
        return nullptr;
    };
    const auto frame = Frame(RoomOp::Hello, {IntKeyTable(170'000)});
    ASSERT_EQ(frame.size(), 1'020'008u + 4);
    ASSERT_TRUE(hostile.Connect(server.port()));
    ASSERT_TRUE(Until([&] { return server.Connections() == 3; }));
    // All of the frame but its last byte; the bystander is answered once...
    hostile.SendBytes({frame.begin(), frame.end() - 1});
    bystander.Send({RoomOp::Ping, {std::int32_t{1}}});
    ASSERT_TRUE(Until([&] { bystander.Poll(); return pongOf(1) != nullptr; }));
    // ...and again right after the last byte lets the service decode the frame. The two
    // answers' service times bound how long the frame held the service's only thread.
    hostile.SendBytes({frame.back()});
    bystander.Send({RoomOp::Ping, {std::int32_t{2}}});
    ASSERT_TRUE(Until([&] { bystander.Poll(); return pongOf(2) != nullptr && hostile.Closed(); }));
    const auto held = static_cast<std::uint32_t>(pongOf(2)->At<std::int32_t>(1)) -
                      static_cast<std::uint32_t>(pongOf(1)->At<std::int32_t>(1));
    EXPECT_LE(held, 100u) << "service ms between the two answers";
    EXPECT_TRUE(Until([&] { return server.Connections() == 2; }));
    EXPECT_TRUE(log.Contains("beyond the limit"));
    EXPECT_TRUE(game.IsConnectedAndReady());
    EXPECT_FALSE(bystander.Closed());
}

// The same kind of table as a call argument, 60,000 keys: the service refuses the sender's
// frame and drops it; the game never gets the call and its frames go on with the room.
TEST_F(RoomServiceAuthority, AHugeTableCallArgumentIsRefusedBeforeItReachesTheGame) {
    Meet();
    RoomClient& game = *clients[0];
    RoomClient& other = *clients[1];
    int calls = 0;
    RoomView sceneG;
    sceneG.viewId = 1;
    sceneG.On("Hit", {}, [&](const CallInfo&, const RoomArray&) { ++calls; });
    game.RegisterView(&sceneG);
    CarView mineO(other, 2001, ViewOwnership::Fixed), mineG(game, 2001, ViewOwnership::Fixed);
    mineO.view.ownerActor = mineG.view.ownerActor = 2;
    ASSERT_TRUE(Until([&] { return mineG.updatesBy[2] > 2; }));
    std::vector<std::uint8_t> args = {13, 1, 0, 0, 0};   // an array of one table
    const auto table = IntKeyTable(60'000);
    args.insert(args.end(), table.begin(), table.end());
    const auto frame = Frame(RoomOp::Call, {Field(std::int32_t{1}), Field(std::string("Hit")), Field(kOthers),
                                            Field(std::int32_t{0}), args, Field(std::uint8_t{0})});
    EXPECT_GT(frame.size(), 350'000u);
    const int before = mineG.updatesBy[2];
    hostile.SendBytes(frame);
    ASSERT_TRUE(Until([&] { return hostile.Closed() && recs[0]->Has("player left 3"); }));
    ASSERT_TRUE(Until([&] { return mineG.updatesBy[2] > before + 5; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(game.InRoom());
    EXPECT_EQ(game.Players().size(), 2u);
}

} // namespace
