// Frame-loop cost: 10,000 behaviours with trivial OnFrame work, and 10,000 routines that
// wait one frame. Heap allocations per frame are counted with a replaced global allocator.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Time.h"


namespace {

class Spinner : public engine::Behaviour {
public:
    float angle = 0.0f;
    // Scaled by the frame time, so a frame of 1/60 s adds 1.5.
    void OnFrame() override { angle += engine::Time::deltaTime() * 90.0f; }
};

class Waiter : public engine::Behaviour {
public:
    long long resumes = 0;
    // Never finishes: it counts one resume, suspends until the next frame and goes round again, so
    // every started routine gives the engine one resume to do in each frame.
    engine::Routine Loop() {
        for (;;) {
            ++resumes;
            co_await engine::NextFrame();
        }
    }
};

constexpr int kCount = 10000;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    World() { engine::Engine::Init(clock); }
    ~World() { engine::Engine::Shutdown(); }
    void Frame() {
        // The clock moves first, so that the step sees a new time.
        clock->Advance(1.0 / 60.0);
        engine::Engine::Step();
    }
};

// Runs its own frames outside the timed loop, so counting does not disturb the timing. frames must
// be above 0. The division drops the remainder: 250 allocations over 100 frames are reported as 2.
long long AllocationsPerFrame(World& world, int frames) {
    const long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < frames; ++i) world.Frame();
    return (AllocationProbe::TotalAllocations() - before) / frames;
}

void BM_BehaviourUpdates(benchmark::State& state) {
    World world;
    engine::Time::SetFixedDeltaTime(1000.0f);   // frames only, no fixed steps
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("s")->AddComponent<Spinner>();
    // Ten untimed frames, so that work done only in the first frames is not measured.
    for (int i = 0; i < 10; ++i) world.Frame();
    for (auto _ : state) world.Frame();
    // Elapsed time divided by behaviours times frames: with 10,000 behaviours, a frame of 1 ms
    // comes out as 100 ns each.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(kCount) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationsPerFrame(world, 100));
}
BENCHMARK(BM_BehaviourUpdates)->Unit(benchmark::kMicrosecond);

void BM_RoutineResumes(benchmark::State& state) {
    World world;
    engine::Time::SetFixedDeltaTime(1000.0f);
    std::vector<Waiter*> waiters;
    // All the waiters share one object, whereas each Spinner has its own, so the cost of many
    // objects stays out of this figure.
    auto* holder = engine::GameObject::Create("holder");
    for (int i = 0; i < kCount; ++i) {
        auto* w = holder->AddComponent<Waiter>();
        waiters.push_back(w);
    }
    world.Frame();
    // Each waiter runs one routine, so a frame holds kCount resumes, which is what ns_per_resume
    // divides by.
    for (auto* w : waiters) w->StartRoutine(w->Loop());
    for (int i = 0; i < 10; ++i) world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(kCount) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationsPerFrame(world, 100));
}
BENCHMARK(BM_RoutineResumes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
