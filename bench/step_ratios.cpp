// The game's driving scenes against the arena's 16 test cars (bench/vehicle_step's
// BM_VehicleStep/16), drawing off, timed in one run: 16 computer cars on "TestTrack", and 16
// session cars through 50 level triggers. Rounds alternate the three scenes and keep the
// quickest of each, so all three meet the same machine; the ratios say what the track and the
// level cost over plain vehicle steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "support/DrivingScenes.h"

namespace {

constexpr int kWarmUp = 300;
constexpr int kTimed = 500;

template <class F>
double MicrosPer(int steps, F&& step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / steps;
}

void BM_StepRatios(benchmark::State& state) {
    double arena = 1e30, track = 1e30, level = 1e30;
    for (auto _ : state) {
        {
            ArenaCars scene(16);
            for (int i = 0; i < kWarmUp; ++i) scene.Step();
            arena = std::min(arena, MicrosPer(kTimed, [&] { scene.Step(); }));
        }
        {
            TrackCars scene(16, true, false);
            for (int i = 0; i < kWarmUp; ++i) scene.Step();
            track = std::min(track, MicrosPer(kTimed, [&] { scene.Step(); }));
        }
        {
            LevelCars scene(true, false);
            scene.Frames(kWarmUp);
            level = std::min(level, MicrosPer(kTimed, [&] { scene.Frames(1); }));
        }
    }
    state.counters["arena16_us_per_step"] = arena;
    state.counters["track_ai16_us_per_step"] = track;
    state.counters["level_triggers_us_per_step"] = level;
    state.counters["track_ratio"] = track / arena;
    state.counters["level_ratio"] = level / arena;
}
BENCHMARK(BM_StepRatios)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
