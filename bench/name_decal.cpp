// The player's name on the session car's body: one projection of a label picture (read-back,
// mask, cut of the body mesh, offset, rebuild), and the whole re-projection that a change of
// text or scale costs (the label rendered into its picture, then projected).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/NameDecalContent.h"
#include "content/SessionContent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/RenderTexture.h"
#include "paint/DecalLabelDynamic.h"
#include "paint/DecalLabelRenderer.h"
#include "support/AllocationProbe.h"

namespace {

// Both benchmarks build a world around one session car, take the decal label found among its
// children and time that label's AddDecalProjector. One passes in a picture filled by hand, which
// keeps the label renderer out of the figure; the other goes through RenderText, whose callback
// hands the rendered picture on to the label. Content is registered before the car's template is
// loaded, and the destructor shuts the engine down before another world starts it again.
struct NameDecalWorld {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    DecalLabelDynamic* label = nullptr;
    DecalLabelRenderer* renderer = nullptr;

    NameDecalWorld() {
        engine::Engine::Init(clock);
        content::RegisterSessionContent();
        renderer = content::BuildDecalLabelRenderer()->GetComponent<DecalLabelRenderer>();
        engine::GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
        label = car->GetComponentInChildren<DecalLabelDynamic>();
        // Three frames of 1/60 s pass here, so whatever the new objects do in them stays out of
        // the timed loops.
        for (int i = 0; i < 3; ++i) {
            clock->Advance(1.0 / 60.0);
            engine::Engine::Step();
        }
    }
    ~NameDecalWorld() { engine::Engine::Shutdown(); }
};

void BM_NameDecalProjection(benchmark::State& state) {
    NameDecalWorld w;
    engine::RenderTexture picture(160, 48, 24, engine::RenderTextureFormat::ARGB32);
    auto& px = picture.mutablePixels();
    // Seven white pixels, then fourteen black: i = 0 to 6 gives 0, i = 7 to 20 gives 1 or 2, and i
    // = 21 is white again. As 160 is no multiple of 21, the pattern shifts from row to row.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = (i / 7) % 3 ? engine::Color32(0, 0, 0, 255) : engine::Color32(255, 255, 255, 255);
    AllocationProbe probe;
    const auto before = AllocationProbe::TotalAllocations();
    for (auto _ : state) w.label->AddDecalProjector(picture);
    state.counters["allocs_per_projection"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NameDecalProjection)->Unit(benchmark::kMicrosecond);

void BM_NameDecalRenderAndProject(benchmark::State& state) {
    NameDecalWorld w;
    DecalLabelDynamic* label = w.label;
    for (auto _ : state)
        w.renderer->RenderText("Zara Quell", [label](engine::RenderTexture& t) { label->AddDecalProjector(t); });
}
BENCHMARK(BM_NameDecalRenderAndProject)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
