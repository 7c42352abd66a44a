// Developer tools: the cubemap maker's resampling of a 1024 x 1024 capture to a 256 x 256 face
// (time per target pixel), the recorder's conversion of a 1,024-frame stereo block (time per
// sample, heap allocations per block, target 0) and the frame-rate label's frame (allocations
// after warm-up, target 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "menus/CubemapMaker.h"
#include "menus/FPSNGUILabel.h"
#include "menus/RecordSpeaker.h"
#include "support/AllocationProbe.h"

namespace {

struct Engine {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    Engine() {
        // Switched off before Init, so messages logged during start-up are covered too.
        engine::Logger::SetConsoleEnabled(false);
        engine::Engine::Init(clock);
    }
    ~Engine() { engine::Engine::Shutdown(); }
};

void BM_CubemapScale(benchmark::State& state) {
    Engine e;
    engine::Texture2D source(1024, 1024);
    std::vector<engine::Color32> pixels(1024 * 1024);
    // Red is the low byte of the index and green the next byte, so pixel 257 is (1, 1, 0). Red
    // runs from 0 to 255 four times across a row, so neighbouring pixels differ.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = engine::Color32(std::uint8_t(i), std::uint8_t(i >> 8), 0, 255);
    source.SetPixels32(pixels);
    for (auto _ : state) benchmark::DoNotOptimize(CubemapMaker::Scale(source, 256, 256));
    // kIsRate divides the pixel count by the elapsed time and kInvert turns that over, giving time
    // per pixel. The value is in seconds, and the console output shows it with a suffix such as n.
    state.counters["ns_per_target_pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 256 * 256, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CubemapScale)->Unit(benchmark::kMillisecond);

void BM_RecorderBlock(benchmark::State& state) {
    Engine e;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_dev_tools_rec.wav";
    auto* recorder = engine::GameObject::Create("Ears")->AddComponent<RecordSpeaker>();
    recorder->StartWriting(file.string());
    std::vector<float> block(1024 * 2);
    // The amplitude of 1.2 puts some samples outside -1 to 1, so the conversion is also run on
    // input beyond full scale.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::sin(static_cast<float>(i) * 0.01f) * 1.2f;
    recorder->ConvertAndWrite(block);   // warm-up
    // Read after the warm-up block, so whatever the first call allocates is not counted.
    const long long before = AllocationProbe::ThreadAllocations();
    for (auto _ : state) recorder->ConvertAndWrite(block);
    state.counters["allocations_per_block"] =
        static_cast<double>(AllocationProbe::ThreadAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * block.size(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    recorder->WriteHeader();
    // The recorder goes before its file is removed, because some platforms refuse to delete a file
    // that is still open.
    engine::DestroyImmediate(recorder->gameObject());
    std::filesystem::remove(file);
}
BENCHMARK(BM_RecorderBlock);

void BM_FrameRateLabel(benchmark::State& state) {
    Engine e;
    engine::GameObject* go = engine::GameObject::Create("Fps");
    go->AddComponent<engine::UILabel>();
    auto* label = go->AddComponent<FPSNGUILabel>();
    // 120 frames of 1/60 s are two simulated seconds, run through whole engine steps before
    // counting starts.
    for (int i = 0; i < 120; ++i) {
        e.clock->Advance(1.0 / 60.0);
        engine::Engine::Step();
    }
    const long long before = AllocationProbe::ThreadAllocations();
    for (auto _ : state) {
        e.clock->Advance(1.0 / 60.0);
        // Called directly, so the label's own work is measured without the rest of an engine step;
        // the clock advance is included in the time.
        label->OnFrame();
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(AllocationProbe::ThreadAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameRateLabel);

} // namespace

BENCHMARK_MAIN();
