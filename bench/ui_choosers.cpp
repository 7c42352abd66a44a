// The choosers' widgets, drawing off, one engine frame per iteration.
// "DotStripIdle": a page strip of dots over a 50-item carousel, nothing changing (the
// highlight check); "EndlessRow": a 200-item endless row under a camera drifting 7 units a
// frame (wraps and shifts back), reported per item; "PressFeedback": a listener over 20
// pictures pressed every half second (the "_pressed" swap and the fade). Each reports heap
// allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIDraggableCamera.h"
#include "engine/ui/UIGrid.h"
#include "support/AllocationProbe.h"
#include "ui/EndLessList.h"
#include "ui/EventListener.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

using namespace engine;

// A null parent makes a root object. The position and scale are set after parenting, so they are
// relative to the parent.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 pos = {}, Vector3 scale = Vector3::one()) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go;
}

// Starts the engine with a hand-driven clock and shuts it down again. Benchmarks declare it first,
// because their objects need a running engine. The clock is a member and so outlasts the Shutdown
// call.
struct Frames {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Frames() {
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        // Small stand-alone textures for the pictures, which name their files without the folder:
        // "card" and "dot". The "_pressed" one is what a press swaps in.
        for (const char* name : {"theme1/HD/card", "theme1/HD/card_pressed", "theme1/HD/dot", "theme1/HD/dot_lit"})
            Resources::RegisterAsset(name, [] { return std::make_shared<Texture2D>(4, 4); });
    }
    ~Frames() { Engine::Shutdown(); }
    void Step() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

// Iterations of one frame each; reports allocations per frame.
template <class Each>
void Measure(benchmark::State& state, Frames& frames, Each each) {
    // 240 untimed frames, four seconds of engine time, let first-time allocations happen before
    // the count starts.
    for (int i = 0; i < 240; ++i) {
        each();
        frames.Step();
    }
    const long long before = AllocationProbe::TotalAllocations();
    long long n = 0;
    for (auto _ : state) {
        each();
        frames.Step();
        ++n;
    }
    // An average over the timed frames, including whatever each allocates; the guard covers a loop
    // that ran no iterations.
    state.counters["allocs_per_frame"] = n ? static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(n) : 0.0;
}

// The collider and the click handler sit on the root and the picture on a child. The root has no
// parent.
GameObject* DotTemplate(const std::string& name, const std::string& file) {
    auto* root = Child(nullptr, name);
    root->AddComponent<UIBoxCollider>();
    root->AddComponent<PaggingButtonClick>();
    Child(root, "Picture")->AddComponent<UITextureDynamic>()->SetFile(file);
    return root;
}

void BM_DotStripIdle(benchmark::State& state) {
    Frames frames;
    Resources::RegisterTemplate("bench/dot", [] { return DotTemplate("bench/dot", "dot"); });
    Resources::RegisterTemplate("bench/dot_lit", [] { return DotTemplate("bench/dot_lit", "dot_lit"); });
    auto* root = Child(nullptr, "Root");
    auto* go = Child(root, "Carousel");
    // The carousel stays inactive until its grid, selection and 50 items are in place, so it is
    // never active half built.
    go->SetActive(false);
    go->AddComponent<UIGrid>()->cellWidth = 100.0f;
    auto* carousel = go->AddComponent<UIGridSelected>();
    carousel->name = "bench";
    for (int i = 0; i < 50; ++i) Child(go, "Item" + std::to_string(i));
    go->SetActive(true);
    auto* stripGo = Child(root, "Strip");
    stripGo->SetActive(false);
    auto* strip = stripGo->AddComponent<UIGridPaging>();
    strip->target = carousel;
    strip->offset = {40.0f, 0.0f};
    // Locked and unlocked pages share one template, so only the selected dot differs from the
    // others.
    strip->page_icon = strip->page_icon_locked = Resources::LoadTemplate("bench/dot");
    strip->page_selected = strip->page_selected_locked = Resources::LoadTemplate("bench/dot_lit");
    // Activated last, with its target and templates set and the carousel already active.
    stripGo->SetActive(true);
    // The empty step leaves everything unchanged, so the time is that of a frame with nothing to
    // update.
    Measure(state, frames, [] {});
    // Read after the frames have run; it tells how many dots the time per frame stands for.
    state.counters["dots"] = static_cast<double>(strip->pages.size());
}
BENCHMARK(BM_DotStripIdle)->Unit(benchmark::kNanosecond);

void BM_EndlessRow(benchmark::State& state) {
    constexpr int kItems = 200;
    Frames frames;
    auto* camGo = Child(nullptr, "RowCamera");
    camGo->AddComponent<Camera>();
    auto* drag = camGo->AddComponent<UIDraggableCamera>();
    drag->dragEffect = UIDraggableCamera::DragEffect::None;
    drag->restrictWithinBounds = false;
    auto* rowGo = Child(nullptr, "Row");
    rowGo->SetActive(false);
    // Items stand 10 units apart from x = 0 to 1990, so the row repeats every 2,000 units. At 7
    // units a frame the camera crosses that length in about 286 frames.
    for (int i = 0; i < kItems; ++i) Child(rowGo, "Item", {10.0f * static_cast<float>(i), 0, 0});
    auto* row = rowGo->AddComponent<EndLessList>();
    row->draggableCamera = drag;
    rowGo->SetActive(true);
    Transform* cam = camGo->transform();
    Measure(state, frames, [cam] { cam->SetPosition(cam->position() + Vector3(7, 0, 0)); });
    // The rate flag divides the item count by the elapsed time and the invert flag turns that into
    // seconds per item, which the console shows with a unit prefix. 200,000 items in 0.002 s come
    // to 10 ns each.
    state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * kItems,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EndlessRow)->Unit(benchmark::kNanosecond);

void BM_PressFeedback(benchmark::State& state) {
    Frames frames;
    auto* button = Child(nullptr, "Button");
    button->SetActive(false);
    for (int i = 0; i < 20; ++i) Child(button, "Picture" + std::to_string(i))->AddComponent<UITextureDynamic>()->SetFile("card");
    auto* listener = button->AddComponent<EventListener>();
    // Keeps the click sound out of the measured frames.
    listener->playSoundOnClick = false;
    button->SetActive(true);
    // Lives outside the step and is captured by reference, so the count runs on from the warm-up
    // into the timed frames. The warm-up sends 8 presses, and the first timed frame, number 240,
    // is a press again.
    int frame = 0;
    // A press as the toolkit delivers it, every 30 frames (the fade lasts 0.5 s).
    Measure(state, frames, [&frame, button] {
        // Only presses are sent, with no release between them; 30 frames at 1/60 s make the half
        // second.
        if (frame++ % 30 == 0) button->SendMessage("OnPress", Value(true), SendMessageOptions::DontRequireReceiver);
    });
}
BENCHMARK(BM_PressFeedback)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
