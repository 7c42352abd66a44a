// Level objects' costs: physics steps per second at 0.02 s with 16 session cars driving
// through 50 level triggers (portals, grass, toggles, NOS spawners) beside the same cars
// without them, with the frame drawn on the CPU ("Drawn") and with drawing off ("Headless");
// what the triggers add per step, drawing off, measured in one run; one step split into physics,
// frame behaviours, drawing and the rest, drawn and not; one camera obstacle query
// among 100 obstacles; heap allocations per step once warm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "car/vehicle/CarControl.h"
#include "content/TestLevel.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "world/LevelTriggers.h"
#include "support/AllocationProbe.h"
#include "support/DrivingScenes.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kStep = 0.02;

void PhysicsSteps(benchmark::State& state, bool drawn) {
    LevelCars scene(state.range(0) != 0, drawn);
    scene.Frames(300);
    for (auto _ : state) scene.Frames(1);
    const long long before = AllocationProbe::TotalAllocations();
    const long long entered = LevelCars::entries;
    constexpr int kCounted = 500;
    scene.Frames(kCounted);
    // One frame holds exactly one physics step here.
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    state.counters["entries_per_step"] = static_cast<double>(LevelCars::entries - entered) / kCounted;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) ? "16 cars, 50 triggers" : "16 cars, no triggers");
}
void BM_PhysicsStepsDrawn(benchmark::State& state) { PhysicsSteps(state, true); }
void BM_PhysicsStepsHeadless(benchmark::State& state) { PhysicsSteps(state, false); }
BENCHMARK(BM_PhysicsStepsDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepsHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Drawing off, measured in one run: microseconds per step of the 16 cars without and with
// the 50 triggers, and what the triggers add (the difference).
double LevelMicrosPerStep(LevelCars& scene, int steps) {
    const auto start = std::chrono::steady_clock::now();
    scene.Frames(steps);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / steps;
}

void BM_TriggerCostHeadless(benchmark::State& state) {
    constexpr int kSteps = 500;
    // Alternating runs, the quickest of each kind kept (the machine may be shared).
    double plain = 1e30, triggered = 1e30;
    for (auto _ : state) {
        {
            LevelCars without(false, false);
            without.Frames(300);
            plain = std::min(plain, LevelMicrosPerStep(without, kSteps));
        }
        LevelCars with(true, false);
        with.Frames(300);
        triggered = std::min(triggered, LevelMicrosPerStep(with, kSteps));
    }
    state.counters["cars_us_per_step"] = plain;
    state.counters["with_triggers_us_per_step"] = triggered;
    state.counters["triggers_us_per_step"] = triggered - plain;
}
BENCHMARK(BM_TriggerCostHeadless)->Iterations(4)->Unit(benchmark::kMillisecond);

// One step split at the engine's phases, triggers on: the physics steps (the cars' physics-step
// behaviours, the world's step, the triggers and contacts), the frame behaviours, drawing (the
// render and immediate-mode passes; none with drawing off) and the rest of the frame.
void StepParts(benchmark::State& state, bool drawn) {
    LevelCars scene(true, drawn);
    scene.Frames(300);
    using Clock = std::chrono::steady_clock;
    Clock::time_point afterPhysics, afterBehaviours, afterDrawing;
    const engine::EventToken marks[] = {
        engine::Engine::AddHook(engine::EnginePhase::AfterFixedSteps, [&] { afterPhysics = Clock::now(); }),
        engine::Engine::AddHook(engine::EnginePhase::LateFrame, [&] { afterBehaviours = Clock::now(); }),
        engine::Engine::AddHook(engine::EnginePhase::EndOfFrame, [&] { afterDrawing = Clock::now(); })};
    double physics = 0.0, behaviours = 0.0, drawing = 0.0, rest = 0.0;
    long long steps = 0;
    auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    for (auto _ : state) {
        for (CarControl* car : scene.cars) {
            car->motorInput = 0.6f;
            car->steerInput = 0.4f;
        }
        scene.clock->Advance(kStep);
        const Clock::time_point start = Clock::now();
        engine::Engine::Step();
        const Clock::time_point end = Clock::now();
        physics += us(afterPhysics - start);
        behaviours += us(afterBehaviours - afterPhysics);
        drawing += us(afterDrawing - afterBehaviours);
        rest += us(end - afterDrawing);
        ++steps;
    }
    const double n = static_cast<double>(std::max(1LL, steps));
    state.counters["physics_us_per_step"] = physics / n;
    state.counters["behaviours_us_per_step"] = behaviours / n;
    state.counters["drawing_us_per_step"] = drawing / n;
    state.counters["rest_us_per_step"] = rest / n;
    state.SetLabel("16 cars, 50 triggers");
}
void BM_StepPartsDrawn(benchmark::State& state) { StepParts(state, true); }
void BM_StepPartsHeadless(benchmark::State& state) { StepParts(state, false); }
BENCHMARK(BM_StepPartsDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPartsHeadless)->Unit(benchmark::kMicrosecond);

void BM_AvoidObst(benchmark::State& state) {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);
    content::RegisterLevelLayers();
    const int layers[] = {14, 18, 22, 9};
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::Create("Obstacle");
        g->SetLayer(layers[i % 4]);
        g->transform()->SetPosition(Vector3(-50.0f + 10.0f * static_cast<float>(i % 10), 2.0f, -50.0f + 10.0f * static_cast<float>(i / 10)));
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f, 4.0f, 2.0f));
    }
    GameObject::Create("CameraOffset")->AddComponent<KeepInBounds>();
    clock->Advance(kStep);
    engine::Engine::Step();
    int n = 0;
    for (auto _ : state) {
        const float x = -45.0f + static_cast<float>(n++ % 90);
        benchmark::DoNotOptimize(KeepInBounds::AvoidObst(Vector3(x, 2.0f, 60.0f), Vector3(x * 0.5f, 1.0f, -55.0f)));
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_AvoidObst)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
