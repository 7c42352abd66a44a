// The soccer arena's costs: simulated seconds per wall second with four scripted cars and the
// ball at 0.02 s, offline and streaming the ball to three peers on an in-process hub; the
// ball's own frame and step; heap allocations per step and per stream message once warm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "car/vehicle/CarControl.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "support/AllocationProbe.h"

namespace {

// Every benchmark here builds its own Arena, which sets up the engine, pitch, session, four cars
// and one ball, and tears them down again when it goes. Frames drives that scene: it sets the car
// inputs, moves two clocks on by one step, steps the engine and, when online, pumps the room
// clients. RunArena times whole frames, while the two ball benchmarks call the ball's own methods
// and leave time standing after set-up. The engine and the session are reached through statics, so
// one Arena has to be gone before the next is built.
constexpr double kStep = 0.02;

struct Arena {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Network time in seconds, read by the hub and all clients through lambdas that capture this;
    // it is separate from the engine's clock.
    double net = 0.0;
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> me;
    std::vector<std::unique_ptr<platform::RoomClient>> peers;
    std::vector<std::unique_ptr<platform::RoomView>> listeners;
    GameSession* session = nullptr;
    std::vector<NetworkRigidbody*> cars;
    // Counts on across calls of Frames, so the steering wave runs through from warm-up to the
    // timed part without a jump.
    int frame = 0;

    explicit Arena(bool online) {
        engine::Engine::Init(clock);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::RegisterSoccerArena();
        content::BuildSoccerPitch(false, true);
        content::BuildSessionObjects();
        content::BuildSoccerArenaGoals(false);
        session = GameSession::Instance.get();
        int myId = 1;
        // Connecting comes before any player exists, because the actor number the room assigns
        // becomes the id of player 0, the owner of car 0 and part of the ball's view number.
        // Offline the id stays 1; the other players are 101, 102 and 103.
        if (online) myId = Connect();
        for (int i = 0; i < 4; ++i) {
            auto p = std::make_shared<GameSessionPlayer>(i == 0, i == 0 ? myId : 100 + i, "P" + std::to_string(i));
            p->team = i % 2 ? FootballTeam::Blue : FootballTeam::Red;
            session->AddPlayers({p});
        }
        session->SetMyPlayer(myId);
        for (int i = 0; i < 4; ++i) {
            // The cars stand at x = -30, -10, 10 and 30; even ones (Red) at z = -30, odd ones
            // (Blue) at z = 30 with the opposite heading.
            const float x = -30.0f + 20.0f * static_cast<float>(i);
            auto create = session->CreateCar(i == 0 ? myId : 100 + i, 7 + i, i == 0, "Dodge_Challenger",
                                             {x, 0.5f, i % 2 ? 30.0f : -30.0f},
                                             engine::Quaternion::Euler(0, i % 2 ? 180.0f : 0.0f, 0), false, "paint");
            cars.push_back(create->rigid.get());
        }
        // Online this is the same number Connect gives the peers' views, so actor 1 yields 1001 on
        // both sides. The two formulas must change together.
        session->CreateBall(myId, online ? myId * 1000 + 1 : 0, true);
        session->gameType = online ? GameSession::GameType::Multiplayer : GameSession::GameType::Single;
        session->mode = online ? GameSession::Mode::Multiplayer : GameSession::Mode::SingleAI;
        Frames(50);
    }
    ~Arena() {
        // The global pointer refers to me, so it is cleared before me is destroyed; the clients
        // then go before the hub they are connected to.
        platform::RoomClient::SetGame(nullptr);
        listeners.clear();
        peers.clear();
        me.reset();
        hub.reset();
        GameManager::IsFullReplay = false;
        NetworkBall::Reset();
        engine::Engine::Shutdown();
    }
    int Connect() {
        hub = std::make_unique<platform::RoomHub>(platform::RoomHostOptions{}, [this] { return net; });
        me = std::make_unique<platform::RoomClient>(hub->Connector(), [this] { return net; });
        me->ConnectToRegion("eu");
        // Each request is pumped before the next one builds on it: the room has to exist before a
        // peer can join it.
        Service();
        me->CreateRoom("r", {});
        Service();
        for (int i = 0; i < 3; ++i) {
            peers.push_back(std::make_unique<platform::RoomClient>(hub->Connector(), [this] { return net; }));
            peers.back()->ConnectToRegion("eu");
            Service();
            peers.back()->JoinRoom("r");
            Service();
        }
        platform::RoomClient::SetGame(me.get());
        const int actor = me->LocalPlayer().actor;
        for (auto& peer : peers) {
            auto view = std::make_unique<platform::RoomView>();
            view->viewId = actor * 1000 + 1;
            view->ownerActor = actor;
            // An empty observer drops what arrives, so the peers add the cost of receiving but run
            // no ball of their own.
            view->Observe([](platform::RoomStream&) {});
            peer->RegisterView(view.get());
            listeners.push_back(std::move(view));
        }
        return actor;
    }
    void Service() {
        // Since me is served before the peers, whatever a peer sends in one round can reach me
        // only in the next; repeating the round lets request and answer get through in one call.
        for (int i = 0; i < 3; ++i) {
            if (me) me->Service();
            for (auto& p : peers) p->Service();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Time is computed from the frame count and not summed up, so rounding errors do not
            // build up. The car index shifts the sine's phase, which makes the cars steer
            // differently, within -0.6 to 0.6.
            const float t = static_cast<float>(++frame) * static_cast<float>(kStep);
            for (std::size_t c = 0; c < cars.size(); ++c) {
                if (!cars[c] || !cars[c]->carControl) continue;
                cars[c]->carControl->motorInput = 0.8f;
                cars[c]->carControl->steerInput = 0.6f * std::sin(t * 0.7f + static_cast<float>(c));
            }
            net += kStep;
            clock->Advance(kStep);
            engine::Engine::Step();
            if (me) Service();
        }
    }
};

void RunArena(benchmark::State& state, bool online) {
    Arena arena(online);
    arena.Frames(400);   // warm: pools, streams, the contact lists at their most
    // Allocations are counted over a fixed 250 frames ahead of the timed loop, so the figure does
    // not depend on how many iterations the library picks.
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 250;
    arena.Frames(kCounted);
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    for (auto _ : state) arena.Frames(1);
    // The library divides this by the measured time: 1000 iterations simulate 20 s, and if they
    // took 0.5 s the counter shows 40.
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
}

void BM_ArenaOffline(benchmark::State& state) { RunArena(state, false); }
BENCHMARK(BM_ArenaOffline)->Unit(benchmark::kMicrosecond);

void BM_ArenaStreamingToThreePeers(benchmark::State& state) { RunArena(state, true); }
BENCHMARK(BM_ArenaStreamingToThreePeers)->Unit(benchmark::kMicrosecond);

void BM_NetworkBallFrameAndStep(benchmark::State& state) {
    Arena arena(false);
    engine::Behaviour* ball = arena.session->myBall.get();
    for (auto _ : state) {
        // Both calls bypass Engine::Step, so no clock moves and no other object's work is in the
        // timing.
        ball->OnFrame();
        ball->OnPhysicsStep();
    }
}
BENCHMARK(BM_NetworkBallFrameAndStep);

void BM_BallStreamMessage(benchmark::State& state) {
    Arena arena(false);
    NetworkBall* ball = arena.session->myBall.get();
    NetworkBall::lastHitBallTime = 1;
    platform::RoomStream written(true);
    ball->SerializeState(written);
    // One message is captured up front, and every pass reads these same items again.
    const platform::RoomArray items = written.Items();
    long long allocations = 0;
    long long messages = 0;
    for (auto _ : state) {
        platform::RoomStream out(true);
        ball->SerializeState(out);
        platform::RoomStream in(items, 2);
        // Read only after the input stream is built, so the count covers the ball's reading alone;
        // the benchmark's time still includes writing a message and building both streams.
        const long long before = AllocationProbe::TotalAllocations();
        ball->SerializeState(in);
        allocations += AllocationProbe::TotalAllocations() - before;
        ++messages;
        benchmark::DoNotOptimize(out);
    }
    state.counters["allocs_per_read"] = messages ? static_cast<double>(allocations) / static_cast<double>(messages) : 0.0;
}
BENCHMARK(BM_BallStreamMessage);

} // namespace

BENCHMARK_MAIN();
