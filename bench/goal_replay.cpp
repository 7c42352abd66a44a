// Goal replay costs: the window of a synthetic 10-minute 4-car log (also with 50 deleted cars
// and 50 removed players for the trimming's backward walks), a frame of a 4-car goal replay
// playing (time and heap allocations per frame), and the whole goal sequence in session
// seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/PhysicsLayers.h"
#include "content/ReplayContent.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "content/TestArena.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "support/AllocationProbe.h"

namespace {

// Builds action logs and a live four-car session, then times cutting a window out of a log,
// stepping frames while a replay session lives, and running from a goal to the end of its replay.
// At puts the records into a list, both for the synthetic log and for the motion recorded into the
// live session. Scene holds the engine's global state, and its time moves through Frames, which
// advances the manual clock and steps the engine together. The two replay benchmarks call
// RecordWindow first, since a replay shows the seconds before the session's current time.
constexpr double kStep = 0.02;
constexpr float kMatch = 600.0f;

// Appends a record of type T that lasts 0.2 s and returns it, so the caller fills its fields when
// it is already in the list. The list keeps the order of the calls; nothing is sorted by time
// here.
template <class T>
std::shared_ptr<T> At(ActionList& list, float time) {
    auto a = std::make_shared<T>();
    a->TimeStart = time;
    a->TimeEnd = time + 0.2f;
    list.push_back(a);
    return a;
}

// Ten minutes of four cars and a ball sampled every 0.2 s, a hit every 3 s; optionally
// `churn` extra cars created and deleted and as many players added and removed on the way.
ActionList SyntheticLog(int churn) {
    ActionList log;
    At<SessionInitializeAction>(log, 0);
    auto players = At<AddPlayersAction>(log, 0);
    for (int id = 1; id <= 4; ++id) players->players.push_back(std::make_shared<GameSessionPlayer>(false, id, "p"));
    for (int car = 1; car <= 4; ++car) At<CreateCarAction>(log, 0)->CarId = car;
    At<CreateBallAction>(log, 0);
    // 600 s in steps of 0.2 s gives 3,000 ticks.
    const int ticks = static_cast<int>(kMatch / 0.2f);
    // With churn = 50 this is 3000 / 51 = 58, so the extras appear at ticks 58, 116 and so on up
    // to 2,900 and all fifty fit. The last one is deleted at 581.2 s, before the measured window
    // opens at 590 s.
    const int churnEvery = churn > 0 ? ticks / (churn + 1) : ticks + 1;
    int made = 0;
    // Each tick adds four car samples and one ball sample. With 200 hits and 7 opening records the
    // plain log holds 15,207 records; each extra car adds 9 more, so 50 of them make 15,657.
    for (int tick = 1; tick <= ticks; ++tick) {
        const float t = static_cast<float>(tick) * 0.2f;
        for (int car = 1; car <= 4; ++car) {
            auto s = At<CarStateAction>(log, t);
            s->CarId = car;
            s->Position = {static_cast<float>(car), 0.5f, t * 0.1f};
        }
        At<BallStateAction>(log, t)->Position = {0, 2, t * 0.1f};
        // The hits go round the cars: tick 15 gives car 4, tick 30 car 3, tick 45 car 2 and tick
        // 60 car 1.
        if (tick % 15 == 0) At<BallHitAction>(log, t)->CarId = 1 + tick % 4;
        if (made < churn && tick % churnEvery == 0) {
            // Numbers from 100 up stay clear of the regular cars 1 to 4. The same number serves as
            // the extra's car and player id.
            const std::int32_t id = 100 + made;
            At<CreateCarAction>(log, t)->CarId = id;
            auto extra = At<AddPlayersAction>(log, t);
            extra->players.push_back(std::make_shared<GameSessionPlayer>(false, id, "x"));
            for (int k = 1; k <= 5; ++k) {
                // Five samples cover the second after the creation; the removal follows at 1.2 s,
                // once the last sample (1.0 s to 1.2 s) has ended.
                auto s = At<CarStateAction>(log, t + 0.2f * static_cast<float>(k));
                s->CarId = id;
            }
            At<DeleteCarAction>(log, t + 1.2f)->CarId = id;
            At<RemovePlayersAction>(log, t + 1.2f)->players = {id};
            ++made;
        }
    }
    return log;
}

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    GameSession* session = nullptr;

    Scene() {
        engine::Engine::Init(clock);
        engine::RenderSystem::SetEnabled(false);
        // The fixed step equals the amount Frames advances the clock by, so 50 frames make one
        // second of session time.
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        // Layers and content are registered before the Build calls, and those come before
        // GameSession::Instance is read below.
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::RegisterSoccerArena();
        content::BuildTestArena();
        content::BuildSessionObjects();
        content::BuildSoccerArenaGoals(false);
        content::BuildReplayObjects();
        engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
        session = GameSession::Instance.get();
        Frames(2);
        std::vector<std::shared_ptr<GameSessionPlayer>> players;
        for (int id = 1; id <= 4; ++id) {
            auto p = std::make_shared<GameSessionPlayer>(false, id, "p" + std::to_string(id));
            // Odd ids play Red and even ids Blue, two a side.
            p->team = id % 2 ? FootballTeam::Red : FootballTeam::Blue;
            players.push_back(p);
        }
        session->AddPlayers(players);
        session->SetMyPlayer(1);
        for (int id = 1; id <= 4; ++id) {
            // Player 1 drives car 11, player 2 car 12 and so on. RecordWindow uses the same 10 + n
            // ids and the same x positions (5, 10, 15, 20), so both must change together.
            session->CreateCar(id, 10 + id, id == 1, "Dodge_Challenger",
                               {static_cast<float>(id * 5), 0.5f, 30.0f}, engine::Quaternion::identity(), false, "paint");
        }
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        session->mode = GameSession::Mode::SingleFree;
        session->logicStarted = true;
        Frames(2);
    }
    ~Scene() {
        // The rendering switch is static and outlives the scene, so it is turned back on for
        // whatever runs next in the process.
        engine::RenderSystem::SetEnabled(true);
        engine::Engine::Shutdown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kStep);
            engine::Engine::Step();
        }
    }
    // 12 s of motion samples of the four cars and the ball behind the session's clock.
    void RecordWindow() {
        const float now = session->currentTime;
        for (int tick = 0; tick < 60; ++tick) {
            // Tick 0 lies 12 s behind the session's clock and tick 59 lies 0.2 s behind it, so the
            // last sample ends at the current time. That makes 60 ticks of five records, 300 in
            // all.
            const float t = now - 12.0f + static_cast<float>(tick) * 0.2f;
            for (int car = 1; car <= 4; ++car) {
                auto s = At<CarStateAction>(session->actions, t);
                s->CarId = 10 + car;
                s->Position = {static_cast<float>(car * 5), 0.5f, 30.0f - static_cast<float>(tick) * 0.3f};
                s->Rotation = engine::Quaternion::identity();
            }
            auto b = At<BallStateAction>(session->actions, t);
            b->Position = {0, 2, 20.0f - static_cast<float>(tick) * 0.3f};
            b->Rotation = engine::Quaternion::identity();
        }
    }
};

void BM_GetReplayActions(benchmark::State& state) {
    Scene scene;
    // Replaces what the scene's setup has recorded, so the log's size depends on the churn
    // argument alone.
    scene.session->actions = SyntheticLog(static_cast<int>(state.range(0)));
    std::size_t records = 0;
    for (auto _ : state) {
        // The window covers the last ten seconds of the match and reaches 2 s past its final tick
        // at 600 s.
        ActionList window = scene.session->GetReplayActions(kMatch - 10.0f, kMatch + 2.0f);
        records = window.size();
        benchmark::DoNotOptimize(window);
    }
    state.counters["log_records"] = static_cast<double>(scene.session->actions.size());
    state.counters["window_records"] = static_cast<double>(records);
}
BENCHMARK(BM_GetReplayActions)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_GoalReplayFrame(benchmark::State& state) {
    Scene scene;
    GameSession* s = scene.session;
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The motion samples go; the players, cars and ball they move stay recorded.
        s->actions.remove_if([](const ActionPtr& a) { return a->TypeId == 2 || a->TypeId == 3; });
        // Has to follow the removal above; otherwise the samples of earlier passes would pile up
        // and later passes would replay more records.
        scene.RecordWindow();
        GameSession* replay = s->CreateReplaySession(s->currentTime - 12.0f, s->currentTime);
        s->StartRoutine(s->PlayReplay(replay, s->currentTime - 12.0f, s->currentTime, s->currentTime - 4.0f, 11));
        // 120 frames are 2.4 s of session time, enough to get past those 2 s.
        scene.Frames(120);   // warm: clones made, their lights started (2 s), samples under way
        // The reference turns false once the replay session is destroyed; the loops below use that
        // to see the end of the replay.
        engine::Ref<GameSession> held(replay);
        state.ResumeTiming();
        const long long before = AllocationProbe::TotalAllocations();
        int n = 0;
        // Times at most 200 frames (4 s of session time), fewer if the replay ends first. That is
        // why n, not 200, is added to frames.
        for (; n < 200 && held; ++n) scene.Frames(1);
        allocations += AllocationProbe::TotalAllocations() - before;
        frames += n;
        state.PauseTiming();
        while (held) scene.Frames(1);
        // The rest of the replay runs untimed, and two more frames pass before the next one is set
        // up.
        scene.Frames(2);
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
// The count is fixed because each pass needs a long untimed warm-up and run-out; left to itself,
// the library could choose many more passes.
BENCHMARK(BM_GoalReplayFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WholeGoalSequence(benchmark::State& state) {
    Scene scene;
    GameSession* s = scene.session;
    double sessionSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.RecordWindow();
        state.ResumeTiming();
        const float began = s->currentTime;
        s->GotFootballGoal(1, 2, 0, 1.0f, 0, false, false);
        // One counter guards both waits: first for preventPauseBeforeReplay to rise, at most 5,000
        // frames (100 s of session time), then for it to fall. If it never rises, the second loop
        // ends at once and the benchmark still finishes.
        int guard = 0;
        while (!s->preventPauseBeforeReplay && guard++ < 5000) scene.Frames(1);
        while (s->preventPauseBeforeReplay && guard++ < 20000) scene.Frames(1);
        sessionSeconds += static_cast<double>(s->currentTime - began);
    }
    // Session time divided by measured time: 15 s of session run in 0.5 s would show as 30.
    state.counters["session_s_per_wall_s"] = benchmark::Counter(sessionSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeGoalSequence)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
