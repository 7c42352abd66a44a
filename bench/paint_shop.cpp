// The open paint panels: 40 colour buttons over a 40-colour palette, each tinting its picture
// after every frame (rendering off): time and heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UITexture.h"
#include "garage/PaintButton.h"
#include "garage/PaintPalette.h"
#include "support/AllocationProbe.h"
#include "ui/UITextureDynamic.h"

namespace {

using namespace engine;

// Measures whole engine frames in a world holding one panel of paint buttons and a generated
// palette. The constructor registers the palette's factory first, then builds the buttons, which
// refer to their colours by name, and steps through the warm-up. The benchmark takes further steps
// of the same length and divides the allocations made in them by the frames run. The palette's
// registration is not part of the engine's world, so the destructor clears it separately.
constexpr int kColours = 40, kButtons = 40, kWarmUp = 120;

struct BenchPaintPanels {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    BenchPaintPanels() {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        Resources::RegisterAsset(PaintPalette::AssetName, [] {
            auto palette = std::make_shared<PaintPalette>();
            for (int i = 0; i < kColours; ++i) {
                // t runs from 0 to 39/40 = 0.975, so red rises as green falls and no two colours
                // are equal; colour 10 is (0.25, 0.75, 0.5).
                const float t = static_cast<float>(i) / kColours;
                palette->colors.push_back({"Colour " + std::to_string(i), Color(t, 1.0f - t, 0.5f, 1.0f)});
            }
            return palette;
        });
        PaintPalette::Forget();
        auto* panel = GameObject::Create("PrimaryPaint");
        for (int i = 0; i < kButtons; ++i) {
            auto* go = GameObject::Create("Swatch " + std::to_string(i));
            go->transform()->SetParent(panel->transform(), false);
            // Kept inactive until the children, the components and the colour name are there, so
            // the button is complete when it is switched on.
            go->SetActive(false);
            auto* icon = GameObject::Create("Icon");
            icon->transform()->SetParent(go->transform(), false);
            icon->AddComponent<UITexture>();
            icon->AddComponent<UITextureDynamic>();
            auto* selector = GameObject::Create("selector");
            selector->transform()->SetParent(go->transform(), false);
            // Button 0 gets "Colour 39" and button 39 "Colour 0", so with 40 of each every colour
            // is used once. The modulo keeps the index in range if there are more buttons than
            // colours.
            auto* button = go->AddComponent<PaintButton>();
            // The last colours are the worst case of the palette's lookup.
            button->colorName = "Colour " + std::to_string(kColours - 1 - i % kColours);
            go->SetActive(true);
        }
        for (int i = 0; i < kWarmUp; ++i) Step();
    }
    ~BenchPaintPanels() {
        Engine::Shutdown();
        // The engine is shut down first; then an empty factory replaces the one registered by the
        // constructor.
        Resources::RegisterAsset(PaintPalette::AssetName, {});
        PaintPalette::Forget();
    }

    void Step() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

void BM_PaintButtonsLateFrame(benchmark::State& state) {
    BenchPaintPanels panels;
    long long frames = 0;
    // Read after construction and warm-up, so their allocations do not count.
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        panels.Step();
        ++frames;
    }
    // With no frames run the divisor becomes 1, which avoids a division by zero.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["buttons"] = kButtons;
    state.counters["colours"] = kColours;
}
BENCHMARK(BM_PaintButtonsLateFrame)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
