// Race HUD costs: one frame of a car's dial (two 20-segment bars, both counters, two needles)
// under changing values with the heap allocations per frame once warm, and one refresh of two
// three-row team boards; one CPU-rendered 1280 x 720 frame of the driving scene's HUD with the
// session car's dial, the world cameras off.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/BenchStage.h"
#include "content/Content.h"
#include "content/DrivingScene.h"
#include "content/HudLayout.h"
#include "content/SessionContent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/speedMeterGUI.h"
#include "replay/GameSessionPlayer.h"
#include "support/AllocationProbe.h"
#include "ui/UITextureDynamic.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    Scene() { engine::Engine::Init(clock); }
    ~Scene() { engine::Engine::Shutdown(); }
    void Frame() {
        clock->Advance(kStep);
        engine::Engine::Step();
    }
};

void BM_DialFrame(benchmark::State& state) {
    Scene scene;
    // The session car's dial on a bare holder: no body, so only the dial's own work runs.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    content::AddRaceCarDial(holder);
    auto* dial = holder->GetComponentInChildren<speedMeterGUI>(true);
    // Its corner camera would render a frame each step; the dial's own work is what is timed.
    holder->GetComponentInChildren<engine::Camera>(true)->SetEnabled(false);
    for (int i = 0; i < 120; ++i) {
        dial->rpmValue = i % 100;
        dial->speedValue = (i * 7) % 300;
        scene.Frame();
    }
    long long frames = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        dial->rpmValue = static_cast<int>(frames % 100);
        dial->speedValue = static_cast<int>((frames * 7) % 300);
        scene.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_DialFrame);

RankItem* Row(engine::GameObject* board, int i) {
    auto* object = engine::GameObject::Create("Row" + std::to_string(i));
    object->transform()->SetParent(board->transform(), false);
    auto* row = object->AddComponent<RankItem>();
    for (auto* label : {&row->nameLabel, &row->countLabel, &row->scoreLabel, &row->coinsLabel, &row->rankLabel}) {
        auto* child = engine::GameObject::Create("label");
        child->transform()->SetParent(object->transform(), false);
        *label = child->AddComponent<engine::UILabel>();
    }
    return row;
}

void BM_TwoBoardsRefresh(benchmark::State& state) {
    Scene scene;
    std::vector<RankBoard*> boards;
    std::vector<std::vector<std::shared_ptr<GameSessionPlayer>>> teams(2);
    for (int b = 0; b < 2; ++b) {
        auto* object = engine::GameObject::Create(b ? "Blue" : "Red");
        auto* board = object->AddComponent<RankBoard>();
        for (int i = 0; i < content::kScoreCardRows; ++i) board->rankRows.emplace_back(Row(object, i));
        boards.push_back(board);
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_shared<GameSessionPlayer>(b == 0 && i == 0, b * 10 + i, "Player" + std::to_string(i));
            teams[b].push_back(p);
        }
    }
    scene.Frame();
    int n = 0;
    for (auto _ : state) {
        for (int b = 0; b < 2; ++b) {
            teams[b][n % 3]->GoalCount++;
            boards[b]->RefreshBoardWithTeam(b ? "Blue Team" : "Red Team", teams[b], n);
        }
        ++n;
    }
}
BENCHMARK(BM_TwoBoardsRefresh);

void BM_HudFrameCpu1280(benchmark::State& state) {
    Scene scene;
    engine::Screen::SetSize(1280, 720);
    content::RegisterAll();
    content::BuildDrivingScene();
    engine::GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
    auto* dial = car->GetComponentInChildren<speedMeterGUI>(true);
    // Past the car's start-up (its lights come on after a delay).
    for (int i = 0; i < 300; ++i) scene.Frame();
    // Only the HUD camera and the dial's corner camera draw.
    for (engine::Camera* camera : engine::Camera::allCameras())
        if (camera->cullingMask & content::kWorldCullingMask) camera->SetEnabled(false);
    long long frames = 0;
    // One-off events (the music loading its next piece) show as a few frames that allocate.
    bench_common::CountFrames(state, [&] {
        dial->rpmValue = static_cast<int>(frames % 100);
        dial->speedValue = static_cast<int>((frames * 7) % 240);
        ++frames;
        scene.Frame();
    });
    state.counters["cameras"] = static_cast<double>(engine::Camera::allCamerasCount());
}
BENCHMARK(BM_HudFrameCpu1280)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
