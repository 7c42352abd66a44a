// The garage's paint editor on the real garage content (rendering off): time and heap
// allocations per editor frame with 50 placed decals, one selected and no repaint due; and a
// frame of the move handle's drag, which repaints the car at factor 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/BenchStage.h"
#include "content/Content.h"
#include "content/DecalPictures.h"
#include "content/DialogTemplates.h"
#include "content/GarageInterface.h"
#include "content/GarageScene.h"
#include "core/ConfigFile.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"
#include "paint/CreatedDecalButtonNGUI.h"
#include "paint/ProjectorNGUI.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "startup/QualityManager.h"
#include "support/AllocationProbe.h"
#include "ui/UIGridSelected.h"

namespace {

using namespace engine;

constexpr int kDecals = 50;

struct BenchEditor {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    BenchEditor() {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        bench_common::PointServersNowhere();
        QualityManager::SetDeviceQuality(150);   // the garage paints at factor 1
        content::RegisterAll();
        SceneRegistry::Add("MainmenuBenchEditor", [] {
            UIGridSelected* grid = content::BuildGarageScene();
            content::BuildSceneGuiManager();
            content::BuildGarageInterface(grid);
        });
        SceneManager::LoadScene("MainmenuBenchEditor");
        SceneManager::ProcessPendingLoads();
        Run(3.0);
    }
    ~BenchEditor() { Engine::Shutdown(); }

    static ProjectorNGUI* Editor() { return ProjectorNGUI::Instance.get(); }

    void Step() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) Step();
    }

    // Into editing with the decal tab's toggle as the last one, 50 decals placed, the first selected.
    bool Edit() {
        ProjectorNGUI* editor = Editor();
        TextureProjector* car = TextureProjector::Instance.get();
        if (!editor || !car) return false;
        // The car arrives with its decals; entering makes a button for each.
        const std::string file = content::DecalCategories().front().files.front();
        for (int i = 0; i < kDecals; ++i) {
            auto decal = car->AddDecal(file, false, 0.1f, 15.0f, false, 0);
            // Spread over the car's back and top, projected downwards and forwards.
            const float x = -0.8f + 1.6f * static_cast<float>(i % 10) / 9.0f;
            decal->SetPosition({x, 6.0f, -1.5f + 0.6f * static_cast<float>(i / 10)});
            decal->SetRotation(engine::Quaternion::LookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}));
            decal->localScale = {0.4f, 0.4f, 17.0f};
        }
        car->Active = nullptr;
        ProjectorNGUI::EnableEdit = true;
        editor->CustomizeClicked();
        Run(2.0);
        if (!editor->doEdit || !editor->projector) return false;
        editor->ToggleDecalPaint();
        Run(1.0);
        if (editor->allCreatedDecals.empty()) return false;
        editor->SetActive(editor->allCreatedDecals.front().get());
        Run(3.0);   // the camera flight ends; the handle keeps following the decal
        return static_cast<int>(editor->projector->Decals.size()) == kDecals;
    }
};

void BM_EditorFrameWithSelectedDecal(benchmark::State& state) {
    BenchEditor bench;
    if (!bench.Edit()) {
        state.SkipWithError("the editor did not start editing");
        return;
    }
    for (int i = 0; i < 60; ++i) bench.Step();
    long long frames = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        bench.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["decal_buttons"] = static_cast<double>(BenchEditor::Editor()->allCreatedDecals.size());
}
BENCHMARK(BM_EditorFrameWithSelectedDecal)->Unit(benchmark::kNanosecond);

// The same garage before editing: what the scene's other components take per frame.
void BM_GarageFrameBeforeEditing(benchmark::State& state) {
    BenchEditor bench;
    for (int i = 0; i < 60; ++i) bench.Step();
    long long frames = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        bench.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_GarageFrameBeforeEditing)->Unit(benchmark::kNanosecond);

void BM_EditorDragFrame(benchmark::State& state) {
    BenchEditor bench;
    if (!bench.Edit()) {
        state.SkipWithError("the editor did not start editing");
        return;
    }
    float direction = 1.0f;
    int n = 0;
    for (auto _ : state) {
        if (++n % 20 == 0) direction = -direction;   // back and forth over the car
        BenchEditor::Editor()->GizmoMoveDrag({4.0f * direction, 0.0f});
        bench.Step();
    }
    state.counters["factor"] = 1.0;
}
BENCHMARK(BM_EditorDragFrame)->Unit(benchmark::kMillisecond);

// Forty paint buttons over a forty-colour palette belong to the paint shop's content, which is
// built elsewhere; their case joins this file with it.

} // namespace

BENCHMARK_MAIN();
