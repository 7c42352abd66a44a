// Soccer computer drivers: four driven cars and a ball at 0.02 s against the same cars under
// scripted inputs (the difference is the drivers' cost), one driver's frame alone, and heap
// allocations per frame once warm: counted after 12 s more of play past the kick-off, when the
// first ball hits have made the ball's own glow material, looked up the bounce clips and grown
// the contact lists (first uses, made once per scene).
#include <benchmark/benchmark.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"
#include "support/AllocationProbe.h"
#include "support/KeptRecords.h"
#include "support/SoccerDriversScene.h"

namespace {

constexpr double kStep = 0.02;
constexpr int kWarmUp = 600;

struct SoccerScene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    GameSession* session = nullptr;
    std::vector<NetworkRigidbody*> cars;

    explicit SoccerScene(bool drivers) {
        engine::Engine::Init(clock);
        BuildSoccerDriversArena(static_cast<float>(kStep));
        session = GameSession::Instance.get();
        Frames(2);
        cars = PlaceFourCarsAndBall(*session, drivers ? "AIcars/Jetfire" : "Dodge_Challenger", drivers);
        Frames(400);   // past the kick-off wait and the guard
    }
    ~SoccerScene() {
        GameManager::IsFullReplay = false;
        QualityManager::ResetForTests();
        engine::Engine::Shutdown();
    }
    void Script(int frame) {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (auto* c = cars[i]->gameObject()->GetComponent<CarControl>()) {
                c->motorInput = 1.0f;
                c->steerInput = (frame / 50 + static_cast<int>(i)) % 2 ? 0.5f : -0.5f;
            }
        }
    }
    void Frames(int n, bool script = false) {
        for (int i = 0; i < n; ++i) {
            if (script) Script(i);
            clock->Advance(kStep);
            engine::Engine::Step();
        }
    }
};

void Frame(benchmark::State& state, bool drivers) {
    SoccerScene scene(drivers);
    constexpr int kCounted = 500;
    scene.Frames(kWarmUp, !drivers);
    GameSession* s = scene.session;
    const KeptRecords records(*s);
    const long long before = AllocationProbe::TotalAllocations();
    scene.Frames(kCounted, !drivers);
    const long long allocations = AllocationProbe::TotalAllocations() - before;
    // Jumps and hits are recorded events: each makes its record and its log node (two
    // allocations, counted apart); motion samples come from the session's pools.
    const double newRecords = static_cast<double>(records.fresh());
    state.counters["allocs_per_frame"] = (static_cast<double>(allocations) - 2.0 * newRecords) / kCounted;
    state.counters["new_record_allocs_per_frame"] = 2.0 * newRecords / kCounted;
    state.counters["records_in_counted"] = static_cast<double>(records.gained());
    int frame = 0;
    for (auto _ : state) {
        if (!drivers) scene.Script(frame++);
        scene.clock->Advance(kStep);
        engine::Engine::Step();
    }
}

void BM_FourDriversAndBall(benchmark::State& state) { Frame(state, true); }
void BM_FourScriptedCarsAndBall(benchmark::State& state) { Frame(state, false); }
BENCHMARK(BM_FourDriversAndBall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourScriptedCarsAndBall)->Unit(benchmark::kMicrosecond);

// One driver's frame (analysis and stack step) on a frozen scene.
void BM_AICarFrame(benchmark::State& state) {
    SoccerScene scene(true);
    AICar* driver = scene.cars[0]->gameObject()->GetComponent<AICar>();
    driver->SetEnabled(false);
    for (int i = 0; i < 100; ++i) driver->OnFrame();
    const long long before = AllocationProbe::TotalAllocations();
    long long frames = 0;
    for (auto _ : state) {
        driver->OnFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_AICarFrame);

} // namespace

BENCHMARK_MAIN();
