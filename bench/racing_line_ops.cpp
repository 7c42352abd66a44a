// The racing-line authoring operations: RedistributeNodes of a 2,000 m loop from 76 nodes to
// 1,000 (milliseconds), GenerateSectors on the test track's line (microseconds), and one
// sector tuning trial on "SectorTuning" (the AI car lapping under the tool's checks and the
// checkpoint timing; compare BM_VehicleStep/1): a frame at 1 and at 10 physics steps (the
// tool's default speed), its panel drawn once a frame, with steps per second and heap
// allocations per physics step after warm-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "support/AllocationProbe.h"

#include <filesystem>

#include "ai/BaseMachineLearning.h"
#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "content/TestTrack.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float kPi = 3.14159265f;

// Ties the engine's lifetime to the benchmark's scope, so the early return in BM_GenerateSectors
// still shuts the engine down. Declare it before anything that creates game objects.
struct EngineRun {
    EngineRun() { engine::Engine::Init(std::make_shared<engine::ManualClock>()); }
    ~EngineRun() { engine::Engine::Shutdown(); }
};

// Places the nodes at equal angles on a circle in the XZ plane whose circumference is the given
// length. The last node does not repeat the first: with 76 nodes over 2030 m they lie about 26.7 m
// apart along the arc, and node 75 stops one such gap short of node 0. A count of zero gives an
// empty list.
std::vector<RacingLineNode> LoopNodes(float length, int count) {
    std::vector<RacingLineNode> nodes;
    const float radius = length / (2.0f * kPi);
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        RacingLineNode n;
        n.position = engine::Vector3(radius * std::sin(a), 0.0f, radius * std::cos(a));
        nodes.push_back(n);
    }
    return nodes;
}

void BM_RedistributeNodes(benchmark::State& state) {
    EngineRun run;
    auto* line = engine::GameObject::Create("Loop")->AddComponent<RacingLine>();
    const std::vector<RacingLineNode> nodes = LoopNodes(2030.0f, 76);
    for (auto _ : state) {
        // Redistribution changes the line itself, so the 76-node input is put back before each
        // pass; otherwise later passes would start from the previous result. The pause keeps that
        // reset out of the measured time.
        state.PauseTiming();
        line->SetNodes(nodes);
        line->ApplyChanges();
        state.ResumeTiming();
        BaseRacingLine::RedistributeNodes(line);
    }
    state.counters["nodes"] = static_cast<double>(line->nodes().size());
}
BENCHMARK(BM_RedistributeNodes)->Unit(benchmark::kMillisecond);

void BM_GenerateSectors(benchmark::State& state) {
    EngineRun run;
    std::ifstream in(engine::Application::dataPath() + "/resources/TestTrack.json");
    std::stringstream text;
    text << in.rdbuf();
    RacingLine* line = BaseRacingLine::FromJson(text.str(), engine::GameObject::Create("TestTrack"));
    // The return is needed as well as the error, since the code below dereferences the line.
    if (!line) {
        state.SkipWithError("no test track file");
        return;
    }
    line->ApplyChanges();
    // The line is not reset between passes, so passes after the first run on one that has already
    // been through sector generation.
    for (auto _ : state) BaseRacingLine::GenerateSectors(line);
    state.counters["sectors"] = static_cast<double>(line->sectors().size());
}
BENCHMARK(BM_GenerateSectors)->Unit(benchmark::kMicrosecond);

void BM_TuningTrialStep(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);
    engine::RenderSystem::SetEnabled(false);
    engine::Time::SetFixedDeltaTime(0.02f);
    content::RegisterTestTrackScene();
    engine::SceneManager::LoadScene("SectorTuning");
    // The clock moves by exactly one fixed time step before the engine runs, so the simulated time
    // per frame does not depend on how fast the machine is.
    auto step = [&] {
        clock->Advance(0.02);
        engine::Engine::Step();
    };
    step();
    step();
    auto* tool = engine::FindObjectOfType<BaseMachineLearning>();
    // The trial saves to a temporary file, which keeps the source track file untouched.
    const std::string save = (std::filesystem::temp_directory_path() / "racing_line_ops_tuned.json").string();
    tool->openFile = engine::Application::dataPath() + "/resources/TestTrack.json";
    tool->saveFile = save;
    const int perFrame = static_cast<int>(state.range(0));
    tool->simulationSpeedMultiplier = static_cast<float>(perFrame);   // physics steps a frame
    // A failed start does not return early, because the engine shutdown, the drawing switch and
    // the file removal at the end must happen on both paths.
    if (!tool->StartTrial()) {
        state.SkipWithError("the trial did not start");
    } else {
        // Dividing by the steps per frame keeps the warm-up equal in physics steps: 3000 frames at
        // 1, 300 frames at 10.
        for (int i = 0; i < 3000 / perFrame; ++i) step();   // the 1 s wait, the start and the first metres
        for (auto _ : state) step();
        // An iteration is a frame, so the rate is scaled to physics steps: 150 frames at 10 count
        // as 1500.
        state.counters["steps_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * perFrame, benchmark::Counter::kIsRate);
        // Allocations are counted in a separate pass outside the timed loop. At 10 steps a frame
        // it runs 500 frames and divides by 5000 steps.
        const long long before = AllocationProbe::TotalAllocations();
        const int counted = 5000 / perFrame;
        for (int i = 0; i < counted; ++i) step();
        state.counters["allocs_per_step"] =
            static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(counted * perFrame);
    }
    engine::Engine::Shutdown();
    engine::RenderSystem::SetEnabled(true);
    // The error code overloads keep a failed removal from throwing; the result is deliberately
    // dropped.
    std::error_code ignored;
    std::filesystem::remove(save, ignored);
    std::filesystem::remove(save + ".BAK", ignored);
}
// The fixed iteration count stops the library from calling the function repeatedly to find one,
// which would repeat the long warm-up each time.
BENCHMARK(BM_TuningTrialStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->Iterations(150);

} // namespace

BENCHMARK_MAIN();
