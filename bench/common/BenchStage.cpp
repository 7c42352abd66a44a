/*
 * Runs the engine for benchmarks on a clock moved by hand, 1/60 s a frame, and counts heap
 * allocations over those frames. Construction starts the engine, then redirects the server hosts
 * and registers content as the options ask; Shutdown stops the engine and reloads the server
 * settings if they were redirected. FrameAllocations takes its baseline when built, so build it
 * after any warm-up, pass each frame's starting total to Counted, and call Report last.
 */
#include "common/BenchStage.h"

#include <string>

#include "content/Content.h"
#include "core/ConfigFile.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "support/AllocationProbe.h"

namespace bench_common {

void PointServersNowhere() {
    std::string hosts;
    for (const auto& key : ConfigFile::ServerHostKeys()) hosts += (hosts.empty() ? "\"" : ",\"") + key + "\":\"127.0.0.1:9\"";
    ConfigFile::LoadServerSettings("{\"scheme\":\"http\",\"hosts\":{" + hosts + "}}");
}

BenchStage::BenchStage(StageOptions options)
    : clock(std::make_shared<engine::ManualClock>()), serversNowhere_(options.serversNowhere), running_(true) {
    engine::Screen::SetSize(1280, 720);
    engine::Engine::Init(clock);
    engine::RenderBackend::SetCurrent(nullptr);
    engine::RenderSystem::SetEnabled(options.drawn);
    if (options.serversNowhere) PointServersNowhere();
    if (options.content) content::RegisterAll();
}

BenchStage::~BenchStage() { Shutdown(); }

void BenchStage::Shutdown() {
    // Lets the destructor follow an explicit Shutdown without stopping the engine twice.
    if (!running_) return;
    running_ = false;
    engine::Engine::Shutdown();
    if (serversNowhere_) ConfigFile::ReloadServerSettings();
}

void BenchStage::Frame() {
    clock->Advance(1.0 / 60.0);
    engine::Engine::Step();
}

FrameAllocations::FrameAllocations() : before_(AllocationProbe::TotalAllocations()) {}

long long FrameAllocations::Now() const { return AllocationProbe::TotalAllocations(); }

void FrameAllocations::Counted(long long startOfFrame) {
    // Counts frames, not allocations: a frame that made 1 and a frame that made 1,000 each add
    // one.
    if (AllocationProbe::TotalAllocations() != startOfFrame) ++allocatingFrames_;
    ++frames_;
}

void FrameAllocations::Report(benchmark::State& state) const {
    const long long total = AllocationProbe::TotalAllocations() - before_;
    // With no frames counted the divisor is 1, which avoids dividing by zero.
    state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(frames_ ? frames_ : 1);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames_);
    state.counters["frames"] = static_cast<double>(frames_);
}

} // namespace bench_common
