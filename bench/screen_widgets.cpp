// A frame of the screen widgets that run every frame: 100 typewriter labels revealing their
// text, 100 countdown labels ticking once a second and 100 objects turning towards the main
// camera. "Frame": ns per engine frame with all 300 running, the typewriters revealing.
// "QuietFrame": every typewriter fully shown, so only the countdowns' once-a-second ticks
// change a text; allocs_per_frame is heap allocations per frame after warm-up (target 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "support/AllocationProbe.h"
#include "ui/CountDownTimer.h"
#include "ui/LookAtCamera.h"
#include "ui/UILabelAnimated.h"

namespace {

using namespace engine;

constexpr int kEach = 100;
constexpr double kFrame = 1.0 / 60.0;

struct Widgets {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    // cps: the typewriter speed (high: every label fully shown after the first frames).
    explicit Widgets(int cps) {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>();
        camGo->transform()->SetPosition({0, 2, -10});
        for (int i = 0; i < kEach; ++i) {
            auto* typed = GameObject::Create("Typed");
            typed->SetActive(false);
            typed->AddComponent<UILabel>();
            auto* animated = typed->AddComponent<UILabelAnimated>();
            animated->CPS = cps;
            animated->Text("Drift through the last corner to win " + std::to_string(i));
            typed->SetActive(true);

            auto* timerGo = GameObject::Create("Countdown");
            auto* label = timerGo->AddComponent<UILabel>();
            CountDownTimer::Init(timerGo, label, 86'400'000LL * (i + 1), nullptr, nullptr);

            auto* facing = GameObject::Create("Facing");
            facing->transform()->SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
            facing->AddComponent<LookAtCamera>();
        }
        Step(3);
    }
    ~Widgets() { Engine::Shutdown(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(kFrame);
            Engine::Step();
        }
    }
};

void Report(benchmark::State& state, long long frames, long long allocations, double seconds) {
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["ns_per_frame"] = seconds * 1e9 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

// Revealing at 20 characters a second: the texts change most frames.
void BM_Frame(benchmark::State& state) {
    Widgets w(20);
    const long long before = AllocationProbe::TotalAllocations();
    const auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state) {
        w.Step(1);
        ++frames;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Report(state, frames, AllocationProbe::TotalAllocations() - before, took.count());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Every label whole and no countdown tick: nothing shown changes.
void BM_QuietFrame(benchmark::State& state) {
    Widgets w(100000);
    w.Step(30);   // warm-up, and the countdowns' first tick passes at 1 s
    long long frames = 0, allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        const auto start = std::chrono::steady_clock::now();
        w.Step(50);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += AllocationProbe::TotalAllocations() - before;
        frames += 50;
    }
    Report(state, frames, allocations, seconds);
}
BENCHMARK(BM_QuietFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
