// Car visuals and sound per car and frame with 1, 4 and 16 test cars drifting under scripted
// inputs (the components are called by hand after each engine frame, so physics is not in
// the figure); a skid-mark rebuild with the whole ring in use; and heap allocations per frame
// after warm-up, with the one-shot sounds (each makes an object) counted apart.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"

#include <cmath>
#include <memory>
#include <vector>

#include "car/vehicle/CarSound.h"
#include "car/vehicle/CarVisuals.h"
#include "car/vehicle/Skidmarks.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "menus/Settings.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Arena {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<UlvekCarControl*> cars;
    std::vector<CarVisuals*> visuals;
    std::vector<CarSound*> sounds;
    int frame = 0;

    Arena(int count, bool withOneShots) {
        engine::Engine::Init(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Random::InitState(3);
        Settings::SFXVolume = 1.0f;
        content::TestArenaOptions arena;
        arena.skidMarks = true;
        content::BuildTestArena(arena);
        content::TestCarOptions options;
        options.visualsAndSound = true;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            const engine::Vector3 at(static_cast<float>(i % side) * 40.0f, 0.5f, static_cast<float>(i / side) * 40.0f);
            engine::GameObject* car = content::BuildTestCar(at, engine::Quaternion::identity(), options);
            cars.push_back(car->GetComponent<UlvekCarControl>());
            visuals.push_back(car->GetComponent<CarVisuals>());
            sounds.push_back(car->GetComponent<CarSound>());
            if (!withOneShots) {
                sounds.back()->WheelBumpAudio = nullptr;
                sounds.back()->BodyImpactAudio = nullptr;
                sounds.back()->BodyScratchAudio = nullptr;
            }
        }
    }
    ~Arena() { engine::Engine::Shutdown(); }

    // Throttle and full lock with handbrake bursts: the rear wheels slide and mark.
    void Script() {
        for (auto* c : cars) {
            c->motorInput = frame % 300 < 220 ? 1.0f : 0.3f;
            c->steerInput = frame < 120 ? 0.0f : std::sin(static_cast<float>(frame) * 0.0125f);
            c->handbrakeInput = frame % 150 > 125 ? 1.0f : 0.0f;
        }
        ++frame;
    }
    void Frame() {
        Script();
        clock->Advance(kFrame);
        engine::Engine::Step();
    }
    void SetManual(bool manual) {
        for (auto* v : visuals) v->SetEnabled(!manual);
        for (auto* s : sounds) s->SetEnabled(!manual);
    }
    int OneShots() const {
        int n = 0;
        for (auto* s : sounds) n += s->oneShotsStarted();
        return n;
    }
};

void BM_VisualsAndSoundPerCar(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Arena arena(count, true);
    for (int i = 0; i < 300; ++i) arena.Frame();
    arena.SetManual(true);
    for (auto _ : state) {
        state.PauseTiming();
        arena.Frame();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            arena.visuals[static_cast<std::size_t>(i)]->OnFrame();
            arena.sounds[static_cast<std::size_t>(i)]->OnFrame();
        }
    }
    state.counters["ns_per_car_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VisualsAndSoundPerCar)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Allocations per frame of the whole frame (physics included) after warm-up, without and
// with the one-shot clips; the one-shots started per frame are reported beside them.
void BM_AllocationsPerFrame(benchmark::State& state) {
    const bool oneShots = state.range(1) != 0;
    Arena arena(static_cast<int>(state.range(0)), oneShots);
    for (int i = 0; i < 600; ++i) arena.Frame();
    for (auto _ : state) arena.Frame();
    const long long before = AllocationProbe::TotalAllocations();
    const int shotsBefore = arena.OneShots();
    constexpr int kCounted = 600;
    for (int i = 0; i < kCounted; ++i) arena.Frame();
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    state.counters["one_shots_per_frame"] = static_cast<double>(arena.OneShots() - shotsBefore) / kCounted;
}
BENCHMARK(BM_AllocationsPerFrame)->Args({4, 0})->Args({4, 1})->Iterations(50)->Unit(benchmark::kMicrosecond);

// The same frames with the cars' visuals and sound off, to tell the vehicle's own allocations.
void BM_AllocationsPerFrameWithoutVisuals(benchmark::State& state) {
    Arena arena(4, false);
    arena.SetManual(true);
    for (int i = 0; i < 600; ++i) arena.Frame();
    for (auto _ : state) arena.Frame();
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 600;
    for (int i = 0; i < kCounted; ++i) arena.Frame();
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}
BENCHMARK(BM_AllocationsPerFrameWithoutVisuals)->Iterations(50)->Unit(benchmark::kMicrosecond);

// What one one-shot sound costs in allocations (its object, components and bookkeeping).
void BM_OneShotAllocations(benchmark::State& state) {
    Arena arena(1, true);
    for (int i = 0; i < 60; ++i) arena.Frame();
    CarSound* sound = arena.sounds[0];
    long long allocations = 0, shots = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        sound->PlayOneTime(sound->WheelBumpAudio, engine::Vector3(0, 0, 0), 0.5f);
        allocations += AllocationProbe::TotalAllocations() - before;
        ++shots;
        if (shots % 64 == 0) {
            state.PauseTiming();
            arena.Frame();   // lets finished ones go
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_one_shot"] = static_cast<double>(allocations) / static_cast<double>(shots);
}
BENCHMARK(BM_OneShotAllocations)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_SkidmarkRebuildFullRing(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);
    auto* g = engine::GameObject::Create("Skidmarks");
    g->AddComponent<engine::MeshFilter>();
    auto* marks = g->AddComponent<Skidmarks>();
    int last = -1;
    for (int i = 0; i < 1100; ++i) {
        const float a = static_cast<float>(i) * 0.01f;
        last = marks->AddSkidMark(engine::Vector3(std::sin(a) * 30.0f, 0, std::cos(a) * 30.0f), engine::Vector3(0, 1, 0), 0.8f, 0.275f,
                                  i % 200 == 0 ? -1 : last);
    }
    for (auto _ : state) {
        marks->Rebuild();
        benchmark::DoNotOptimize(marks->quadCount());
    }
    state.counters["quads"] = marks->quadCount();
    engine::Engine::Shutdown();
}
BENCHMARK(BM_SkidmarkRebuildFullRing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
