// The game's driving scenes against the arena's 16 test cars (bench/vehicle_step's
// BM_VehicleStep/16), drawing off, timed in one run: 16 computer cars on "TestTrack", and 16
// session cars through 50 level triggers. Rounds alternate the three scenes and keep the
// quickest of each, so all three meet the same machine; the ratios say what the track and the
// level cost over plain vehicle steps. Each step is also split where its physics steps end:
// the level's physics part holds the cars' physics, the world's step and the triggers; its
// frame part the session cars' frame behaviours (tyre models, sparks, dials, nitro).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/Engine.h"
#include "support/DrivingScenes.h"

namespace {

constexpr int kWarmUp = 300;
constexpr int kTimed = 500;

using Clock = std::chrono::steady_clock;

// Microseconds per step, whole and up to the end of its physics steps.
struct StepTimes {
    double whole = 1e30;
    double physics = 1e30;
};

template <class F>
void Time(int steps, F&& step, StepTimes& best) {
    Clock::time_point physicsEnd;
    const engine::EventToken mark = engine::Engine::AddHook(engine::EnginePhase::AfterFixedSteps, [&] { physicsEnd = Clock::now(); });
    double physics = 0.0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < steps; ++i) {
        const Clock::time_point begun = Clock::now();
        step();
        physics += std::chrono::duration<double, std::micro>(physicsEnd - begun).count();
    }
    const double whole = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / steps;
    best.whole = std::min(best.whole, whole);
    best.physics = std::min(best.physics, physics / steps);
}

void BM_StepRatios(benchmark::State& state) {
    StepTimes arena, track, level;
    for (auto _ : state) {
        {
            ArenaCars scene(16);
            for (int i = 0; i < kWarmUp; ++i) scene.Step();
            Time(kTimed, [&] { scene.Step(); }, arena);
        }
        {
            TrackCars scene(16, true, false);
            for (int i = 0; i < kWarmUp; ++i) scene.Step();
            Time(kTimed, [&] { scene.Step(); }, track);
        }
        {
            LevelCars scene(true, false);
            scene.Frames(kWarmUp);
            Time(kTimed, [&] { scene.Frames(1); }, level);
        }
    }
    state.counters["arena16_us_per_step"] = arena.whole;
    state.counters["arena16_physics_us_per_step"] = arena.physics;
    state.counters["track_ai16_us_per_step"] = track.whole;
    state.counters["level_triggers_us_per_step"] = level.whole;
    state.counters["level_physics_and_triggers_us_per_step"] = level.physics;
    state.counters["level_frame_behaviours_us_per_step"] = level.whole - level.physics;
    state.counters["track_ratio"] = track.whole / arena.whole;
    state.counters["level_ratio"] = level.whole / arena.whole;
    state.counters["level_physics_and_triggers_ratio"] = level.physics / arena.whole;
}
BENCHMARK(BM_StepRatios)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
