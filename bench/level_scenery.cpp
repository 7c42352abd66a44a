// Level scenery's costs, drawing off: microseconds per physics step while an exploder probes
// (150 rays a step, bouncing) among 50 boxes; nanoseconds per frame of 100 crowd managers,
// 100 audio-driven modifiers and one eagle in flight; heap allocations per step and per frame
// once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "platform/AudioVisualizer.h"
#include "support/AllocationProbe.h"
#include "world/Eagle.h"
#include "world/Exploder.h"
#include "world/ReactiveScenery.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Seconds the clock advances per frame. The per-step counters divide by frames, so they rely on a
// frame holding exactly one physics step.
constexpr double kStep = 0.02;

// Fixture for a world without drawing. The fixed random seed makes runs repeatable, and the
// destructor turns the static drawing switch on again for whatever runs next in the process.
struct SceneryWorld {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    SceneryWorld() {
        engine::Engine::Init(clock);
        engine::Random::InitState(7);
        engine::RenderSystem::SetEnabled(false);
    }
    ~SceneryWorld() {
        engine::RenderSystem::SetEnabled(true);
        engine::Engine::Shutdown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, as a Step without elapsed time would have no physics step to
            // run.
            clock->Advance(kStep);
            engine::Engine::Step();
        }
    }
};

// Lays out the floor, the boxes and the exploder. The floor is 1 thick and centred at -0.5, so its
// top lies at height 0 and the unit boxes centred at 0.5 stand on it.
void BuildProbeField() {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 1, 200));
    for (int i = 0; i < 50; ++i) {
        GameObject* box = GameObject::Create("Box" + std::to_string(i));
        // Ten columns by five rows, 3 apart and centred on the origin: i = 37 is column 7, row 3,
        // which gives x = 21 - 13.5 = 7.5 and z = 9 - 6 = 3.
        box->transform()->SetPosition(Vector3(static_cast<float>(i % 10) * 3.0f - 13.5f, 0.5f, static_cast<float>(i / 10) * 3.0f - 6.0f));
        box->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 1, 1));
        box->AddComponent<engine::Rigidbody>()->SetMass(1e6f);   // heavy: the field stays put while probed
    }
    GameObject* bomb = GameObject::Create("Exploder");
    // Midway between the boxes at x = -1.5 and x = 1.5 of the middle row, 1 from the near face of
    // each, and below their tops.
    bomb->transform()->SetPosition(Vector3(0, 0.3f, 0));
    auto* exploder = bomb->AddComponent<Exploder>();
    exploder->explosionTime = 0.0f;
    exploder->explodeDuration = 1e9f;   // probing every step
}

void BM_ExploderStepHeadless(benchmark::State& state) {
    SceneryWorld world;
    BuildProbeField();
    // Lets the boxes settle and buffers grow before timing starts.
    world.Frames(50);
    for (auto _ : state) world.Frames(1);
    // Allocations are counted over a fixed number of further steps, so the result does not depend
    // on how many iterations the timing took.
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 200;
    world.Frames(kCounted);
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("150 probes a step among 50 boxes");
}
BENCHMARK(BM_ExploderStepHeadless)->Unit(benchmark::kMicrosecond);

// Builds the three kinds of scenery in one scene, so the frame time covers them together.
// Everything is configured before the first frame runs.
void BuildReactiveField() {
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::Create("Crowd" + std::to_string(i));
        auto* crowd = g->AddComponent<reactionManager>();
        // Three thresholds per crowd, each with a banner of its own, which the sweep of
        // controlValue in BM_ReactiveFrameHeadless passes in turn.
        for (int level : {30, 60, 90}) {
            GameObject* banner = GameObject::Create("Banner");
            banner->transform()->SetParent(g->transform(), false);
            crowd->rectionObjects.push_back({level, {banner}});
        }
    }
    GameObject* speaker = GameObject::Create("Speaker");
    auto* music = speaker->AddComponent<engine::AudioSource>();
    music->clip = engine::AudioClip::Tone("music", 110.0f, 8.0f, 22050, 0.4f);
    // Looped so that the modifiers still have sound to follow in a long run.
    music->loop = true;
    // One clip is shared by all hundred animations.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName("pump");
    clip->SetLength(1.0f);
    for (int i = 0; i < 100; ++i) {
        GameObject* cone = GameObject::Create("Cone");
        cone->transform()->SetParent(speaker->transform(), false);
        cone->AddComponent<engine::Animation>()->AddClip(clip, "pump");
        // Must equal the name the clip was added under on the line above.
        cone->AddComponent<platform::VisualizerStateModifier>()->stateName = "pump";
    }
    GameObject* bird = GameObject::Create("Eagle");
    auto* eagle = bird->AddComponent<Eagle>();
    eagle->speed = 0.5f;   // a long flight
    eagle->FlyingPoints.emplace_back(GameObject::Create("Fly")->transform());
    eagle->FlyingPoints.back()->SetPosition(Vector3(100, 60, 100));
    eagle->LandPoints.emplace_back(GameObject::Create("Land")->transform());
    eagle->LandPoints.back()->SetPosition(Vector3(200, 0, 0));
}

void BM_ReactiveFrameHeadless(benchmark::State& state) {
    SceneryWorld world;
    BuildReactiveField();
    // Gives the new components their first frames before the eagle is told to take off.
    world.Frames(2);
    auto* eagle = engine::FindObjectOfType<Eagle>();
    eagle->TakeOff();
    // Searched once here, so that the lookup is not part of the frame time.
    const auto crowds = engine::FindObjectsOfType<reactionManager>();
    int value = 0;
    const auto frame = [&] {
        // Steps of 7 modulo 120 run 7, 14, ... 119, 6, 13 and so on. As 7 and 120 share no factor,
        // all 120 values come up before one repeats, and each sweep crosses 30, 60 and 90 and then
        // falls back.
        value = (value + 7) % 120;
        for (auto* c : crowds) c->controlValue = value;
        world.Frames(1);
    };
    for (int i = 0; i < 50; ++i) frame();
    for (auto _ : state) frame();
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 200;
    for (int i = 0; i < kCounted; ++i) frame();
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    // Read after the last counted frame: 0 means the spline was gone by then, so the figures may
    // not cover a flying eagle throughout.
    state.counters["eagle_flying"] = eagle->waySpline ? 1.0 : 0.0;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("100 crowds, 100 modifiers, one eagle");
}
BENCHMARK(BM_ReactiveFrameHeadless)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
