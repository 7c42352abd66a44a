// The racing-line authoring operations: RedistributeNodes of a 2,000 m loop from 76 nodes to
// 1,000 (milliseconds), and GenerateSectors on the test track's line (microseconds).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace {

constexpr float kPi = 3.14159265f;

struct EngineRun {
    EngineRun() { engine::Engine::Init(std::make_shared<engine::ManualClock>()); }
    ~EngineRun() { engine::Engine::Shutdown(); }
};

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
    if (!line) {
        state.SkipWithError("no test track file");
        return;
    }
    line->ApplyChanges();
    for (auto _ : state) BaseRacingLine::GenerateSectors(line);
    state.counters["sectors"] = static_cast<double>(line->sectors().size());
}
BENCHMARK(BM_GenerateSectors)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
