// The full replay's seek on the synthetic ten-minute two-against-two recording shown in a
// session scene with four test cars and the ball: 1,000 seeded random seeks both ways
// (median, 99th percentile and worst time, records visited, heap allocations per seek), and
// the cost of a frame playing at speeds -2, -0.2, 0.2, 1 and 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "content/DrivingScene.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "session/GameSession.h"
#include "support/AllocationProbe.h"
#include "support/SyntheticMatch.h"

namespace {

// Seconds per frame, used both as the engine's fixed time step and as the clock advance in Frames,
// so the two stay equal.
constexpr double kStep = 0.02;

struct ShownMatch {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    GameSession* session = nullptr;

    // Brings up a complete replay scene in dependency order: the engine first, then the
    // registrations, then the objects built from them, and only then the recording. One ShownMatch
    // owns the process-wide engine while it lives, so two must not overlap.
    ShownMatch() {
        engine::Engine::Init(clock);
        engine::RenderSystem::SetEnabled(false);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::RegisterDrivingSceneContent();
        content::BuildTestArena();
        content::BuildSessionObjects();
        session = GameSession::Instance.get();
        Frames(2);
        GameManager::Instance();
        const GameSessionData match = synthetic::BuildMatch();
        GameManager::IsFullReplay = true;
        match.SetTo(*session);
        // The limits come from the actions that SetTo has just put into the session, so these
        // lines must follow it. front() and back() need a recording with at least one action.
        GameManager::startTime = session->actions.front()->TimeStart;
        GameManager::lastTime = session->actions.back()->TimeEnd;
        session->currentTime = 0.0f;
        // Speed stays 0 after set-up. BM_RandomSeeks leaves it so, while BM_PlayFrame sets its own
        // value once the scene is ready.
        session->speed = 0.0f;
        GameManager::Seek(5.0f);   // set-up, cars and ball made
        Frames(3);
    }
    // Puts the static replay flag and the render switch back before the engine goes down, because
    // the next benchmark in this process builds its own ShownMatch.
    ~ShownMatch() {
        GameManager::IsFullReplay = false;
        engine::RenderSystem::SetEnabled(true);
        engine::Engine::Shutdown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kStep);
            engine::Engine::Step();
        }
    }
};

void BM_RandomSeeks(benchmark::State& state) {
    ShownMatch shown;
    // The fixed seed gives the same sequence of targets on each run with the same standard
    // library, so results can be compared.
    std::mt19937 random(2026);
    std::uniform_real_distribution<float> when(GameManager::startTime, GameManager::lastTime);
    std::vector<double> ns;
    double visits = 0.0;
    long long allocations = 0;
    for (auto _ : state) {
        // Cleared for each iteration because the counters below divide by a fixed 1,000 seeks.
        ns.clear();
        visits = 0.0;
        allocations = 0;
        for (int i = 0; i < 1000; ++i) {
            const float target = when(random);
            const long long before = AllocationProbe::TotalAllocations();
            const auto t0 = std::chrono::steady_clock::now();
            GameManager::Seek(target);
            const auto t1 = std::chrono::steady_clock::now();
            // The allocation difference is taken before push_back, so growth of the sample vector
            // is not charged to the seek.
            allocations += AllocationProbe::TotalAllocations() - before;
            ns.push_back(static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()));
            visits += static_cast<double>(GameManager::lastSeekVisits);
        }
    }
    std::sort(ns.begin(), ns.end());
    // With 1,000 samples in ascending order the median is index 500 and the 99th percentile index
    // 990; dividing by 1,000 turns nanoseconds into microseconds.
    state.counters["median_us"] = ns[ns.size() / 2] / 1000.0;
    state.counters["p99_us"] = ns[ns.size() * 99 / 100] / 1000.0;
    state.counters["worst_us"] = ns.back() / 1000.0;
    state.counters["visits_per_seek"] = visits / 1000.0;
    state.counters["allocs_per_seek"] = static_cast<double>(allocations) / 1000.0;
    state.counters["log_records"] = static_cast<double>(shown.session->actions.size());
}
// One iteration is already 1,000 seeks, so the reported milliseconds read as microseconds per
// seek: 5 ms in total means 5 us each.
BENCHMARK(BM_RandomSeeks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlayFrame(benchmark::State& state) {
    ShownMatch shown;
    // Arguments are integers, so speeds are passed in tenths: -2 becomes -0.2 and 20 becomes 2.
    const float speed = static_cast<float>(state.range(0)) / 10.0f;
    // Backward play starts one second before the end and forward play at 10, which leaves
    // recording ahead in the direction of play.
    GameManager::Seek(speed < 0.0f ? GameManager::lastTime - 1.0f : 10.0f);
    shown.session->speed = speed;
    for (auto _ : state) shown.Frames(1);
    state.counters["speed"] = speed;
}
BENCHMARK(BM_PlayFrame)->Arg(-20)->Arg(-2)->Arg(2)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
