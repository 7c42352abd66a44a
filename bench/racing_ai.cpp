// Physics steps per second at 0.02 s with 1, 4 and 16 AI test cars spread along "TestTrack",
// beside the same counts of test cars under scripted inputs, each with the frame drawn on the
// CPU ("Drawn") and with drawing off ("Headless"); the drivers' own decision per car and step
// apart from the rest of the step, drawing off; nanoseconds per GetInput alone; heap
// allocations per step after warm-up.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"
#include "support/DrivingScenes.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ai/KDTree.h"
#include "ai/ProRacingAI.h"
#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "engine/Engine.h"

namespace {

void Run(benchmark::State& state, bool ai, bool drawn) {
    TrackCars track(static_cast<int>(state.range(0)), ai, drawn);
    for (int i = 0; i < 300; ++i) track.Step();
    for (auto _ : state) track.Step();
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 500;
    for (int i = 0; i < kCounted; ++i) track.Step();
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}

void BM_AICarsDrawn(benchmark::State& state) { Run(state, true, true); }
void BM_ScriptedCarsDrawn(benchmark::State& state) { Run(state, false, true); }
void BM_AICarsHeadless(benchmark::State& state) { Run(state, true, false); }
void BM_ScriptedCarsHeadless(benchmark::State& state) { Run(state, false, false); }
BENCHMARK(BM_AICarsDrawn)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptedCarsDrawn)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AICarsHeadless)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptedCarsHeadless)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Drawing off, measured in one run: microseconds per step with scripted cars and with
// computer drivers (the scripted cars meet the walls more often, so the difference is not the
// drivers' cost), and the drivers' own decision per car and step, timed on the sixteen live
// drivers where the last run left them.
double MicrosPerStep(TrackCars& track, int steps) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) track.Step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / steps;
}

double MicrosPerDecision(TrackCars& track) {
    constexpr int kRounds = 200;
    ProRacingAI::InputParameters p;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r)
        for (AI4UlvekVehiclePhysics* driver : track.drivers) driver->GetAI().GetInput(p);
    benchmark::DoNotOptimize(p);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
           (kRounds * static_cast<double>(track.drivers.size()));
}

void BM_DriverCostHeadless(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int kSteps = 500;
    // Alternating runs, the quickest of each kind kept: the machine may be shared.
    double scripted = 1e30, driven = 1e30, decision = 1e30;
    for (auto _ : state) {
        {
            TrackCars plain(count, false, false);
            for (int i = 0; i < 300; ++i) plain.Step();
            scripted = std::min(scripted, MicrosPerStep(plain, kSteps));
        }
        TrackCars ai(count, true, false);
        for (int i = 0; i < 300; ++i) ai.Step();
        driven = std::min(driven, MicrosPerStep(ai, kSteps));
        decision = std::min(decision, MicrosPerDecision(ai));
    }
    state.counters["scripted_us_per_step"] = scripted;
    state.counters["ai_us_per_step"] = driven;
    state.counters["driver_us_per_car_step"] = decision;
    state.counters["ai_physics_us_per_step"] = driven - decision * count;
}
BENCHMARK(BM_DriverCostHeadless)->Arg(16)->Iterations(4)->Unit(benchmark::kMillisecond);

// One driver's decision on its own, the car held where it is.
void BM_GetInput(benchmark::State& state) {
    TrackCars track(1, true, true);
    for (int i = 0; i < 300; ++i) track.Step();
    ProRacingAI& ai = track.drivers[0]->GetAI();
    ProRacingAI::InputParameters p;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        ai.GetInput(p);
        benchmark::DoNotOptimize(p);
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetInput)->Unit(benchmark::kNanosecond);

// The nearest-node search over the sampled line (about 600 nodes).
void BM_FindNearest(benchmark::State& state) {
    TrackCars track(1, true, true);
    ProRacingAI& ai = track.drivers[0]->GetAI();
    const auto& nodes = *ai.nodes();
    std::size_t i = 0;
    for (auto _ : state) {
        const engine::Vector3 p = nodes[i % nodes.size()].position + engine::Vector3(1.5f, 0.45f, -0.7f);
        benchmark::DoNotOptimize(ai.nodeTree()->FindNearest(p));
        i += 37;
    }
}
BENCHMARK(BM_FindNearest)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
