// The canvas pass over a screen of 300 images, 60 texts and 12 layout rows (4 of them
// reversed): placement, layout, size hooks, the draw list and the CPU render at
// 1280 x 720, static and with the screen resized every frame; a pointer raycast over it;
// and one frame of 200 running tweeners. Allocations are counted per iteration after
// warm-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICpuRenderer.h"
#include "engine/ui/UIDrawList.h"
#include "inhouse/InhouseTweens.h"
#include "inhouse/RightHorizontalLayoutGroup.h"
#include "support/AllocationProbe.h"

namespace {

using namespace engine;

// CanvasScreen builds rows of images and labels under one canvas, and its Pass lays them out,
// collects a draw list and renders that into a texture the screen owns. Three benchmarks share the
// scene: one repeats the pass, one changes the screen size before each pass, and one only casts a
// pointer into the finished layout. The tweener benchmark builds a scene of its own and steps the
// engine instead. Rect makes the objects for both scenes, so the engine must be initialised before
// it is called.
RectTransform* Rect(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return rt;
}

struct CanvasScreen {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Texture2D target{1280, 720};
    UIDrawList list;
    EventSystem* events = nullptr;

    CanvasScreen() {
        // The screen size is global and BM_CanvasPassResized can leave it at 1270, so each new
        // scene sets it again.
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        for (int r = 0; r < 12; ++r) {
            // Row centres run from y = 300 down to -305 in steps of 55, which leaves 5 units
            // between rows 50 high and keeps them all within 720.
            auto* row = Rect(canvas->gameObject(), "Row" + std::to_string(r), {1200, 50}, {0, 300.0f - 55.0f * r});
            row->anchorMin = Vector2(0.0f, 0.5f);
            row->anchorMax = Vector2(1.0f, 0.5f);
            // With the anchors at the parent's left and right edges, the width is now relative:
            // 1280 - 80 = 1200. The rows therefore follow a change of screen width, which the
            // resized benchmark relies on.
            row->sizeDelta = Vector2(-80, 50);
            // The cast to the common base is needed because the two branches would otherwise have
            // unrelated pointer types.
            HorizontalOrVerticalLayoutGroup* g = r < 4 ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                             row->gameObject()->AddComponent<QVStandardExt::HUD::RightHorizontalLayoutGroup>())
                                                       : row->gameObject()->AddComponent<HorizontalLayoutGroup>();
            g->SetSpacing(4);
            g->SetPadding({6, 6, 4, 4});
            for (int i = 0; i < 30; ++i) {
                auto* child = Rect(row->gameObject(), "Item" + std::to_string(i), {1, 1}, {});
                auto* e = child->gameObject()->AddComponent<LayoutElement>();
                e->SetMinWidth(20);
                // Preferred widths and gaps come to 30 * 36 + 29 * 4 = 1196, which the padding
                // pushes past the row's 1200, while the minimum widths need only 716 with gaps.
                // The row has to settle between the two.
                e->SetPreferredWidth(36);
                e->SetFlexibleWidth(i % 3 == 0 ? 1.0f : -1.0f);
                // Items 5, 11, 17, 23 and 29 of a row become labels and the other 25 images.
                if (i % 6 == 5) {
                    auto* t = child->gameObject()->AddComponent<CanvasText>();
                    t->text = "Label " + std::to_string(r * 30 + i);
                    t->fontSize = 14;
                } else {
                    auto* img = child->gameObject()->AddComponent<CanvasImage>();
                    // Every fourth item is half transparent, so the renderer has blending to do as
                    // well as opaque fills.
                    img->color = Color(0.2f + 0.03f * i, 0.5f, 0.8f, i % 4 == 0 ? 0.5f : 1.0f);
                }
            }
        }
        // Passes before timing let the layout settle and the kept draw list grow to its size.
        Pass();
        Pass();
    }
    ~CanvasScreen() { Engine::Shutdown(); }

    void Pass() {
        // The order matters: the list is built from the placed rectangles, and the renderer draws
        // only what the list holds.
        CanvasSystem::UpdateCanvases();
        CanvasSystem::BuildDrawList(list);
        UICpuRenderer::Render(list, target);
    }
};

void BM_CanvasPassStatic(benchmark::State& state) {
    CanvasScreen screen;
    AllocationProbe probe;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) screen.Pass();
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["quads"] = screen.list.quadCount();
}
BENCHMARK(BM_CanvasPassStatic)->Unit(benchmark::kMillisecond);

void BM_CanvasPassResized(benchmark::State& state) {
    CanvasScreen screen;
    int frame = 0;
    for (auto _ : state) {
        // Odd passes use 1270 and even ones 1280. The scene starts at 1280, so even the first pass
        // meets a new size and no pass can reuse the previous widths.
        Screen::SetSize((++frame & 1) ? 1270 : 1280, 720);
        screen.Pass();
    }
}
BENCHMARK(BM_CanvasPassResized)->Unit(benchmark::kMillisecond);

void BM_RaycastAll(benchmark::State& state) {
    CanvasScreen screen;
    std::vector<RaycastResult> hits;
    // The pointer's y is 385, the centre line of row 5, which uses the plain layout group; x lies
    // 20 to the right of the screen's middle.
    const PointerEvent e{-1, Vector2(660, 360 + 300 - 55 * 5)};
    for (auto _ : state) {
        screen.events->RaycastAll(e, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

void BM_Tweeners200(benchmark::State& state) {
    auto clock = std::make_shared<ManualClock>();
    Engine::Init(clock);
    RenderSystem::SetEnabled(false);
    auto* root = GameObject::Create("Root");
    root->AddComponent<RectTransform>();
    // Durations run from 1.00 to 2.99 s, so the tweeners drift out of step, and the ping-pong
    // style keeps them all running however long the timed loop lasts.
    for (int i = 0; i < 200; ++i) {
        auto* rt = Rect(root, "T" + std::to_string(i), {10, 10}, {});
        auto* tw = QVStandardExt::TweenAnchoredPosition::Begin(rt->gameObject(), 1.0f + 0.01f * i, Vector2(100, 50));
        tw->style = QVStandardExt::UITweener::Style::PingPong;
        tw->method = QVStandardExt::UITweener::Method::EaseInOut;
    }
    for (int i = 0; i < 3; ++i) {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
    AllocationProbe probe;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        // Without this advance the manual clock would stand still and the tweeners would have no
        // time to cover.
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(state.iterations());
    Engine::Shutdown();
}
BENCHMARK(BM_Tweeners200)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
