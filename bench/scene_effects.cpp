// Scene and camera effects: ns per frame of the edge blur at 480 x 270 and 960 x 540 beside
// the engine's camera motion blur and a plain blit; ns per camera render of a combined
// 50-part object against its 50 separate meshes; heap allocations per frame after warm-up
// of the "EffectsTestScene", whole and with the engine's own image effects switched off
// (what the game's components add).
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"

#include <memory>
#include <string>

#include "content/EffectsTestScene.h"
#include "content/ParticleEffects.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "world/CombineSkinnedMeshes.h"
#include "world/MotionBlurEdge.h"

namespace {

// Times single image-effect calls and single camera renders, then counts heap allocations over
// whole engine frames. Every benchmark first builds a World, which starts the engine on a
// hand-driven clock and shuts it down when it leaves scope, so engine objects are made while one
// is alive. The blur and blit runs read the same test picture, and the two 50-part runs share one
// scene builder, which keeps their times comparable. The allocation run works by subtraction: it
// switches effects off in stages and counts the same number of frames at each stage.
constexpr double kFrame = 1.0 / 60.0;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    World() {
        engine::Engine::Init(clock);
        engine::Screen::SetSize(640, 360);
    }
    ~World() { engine::Engine::Shutdown(); }
    // The clock moves first, so the step that follows sees 1/60 s of new time however long the
    // previous frame took on the wall clock.
    void Frame() {
        clock->Advance(kFrame);
        engine::Engine::Step();
    }
};

void Picture(engine::RenderTexture& t) {
    auto& px = t.mutablePixels();
    // A repeatable pattern rather than a flat colour: red wraps every 256 pixels and green rises
    // by one every 8. Pixel 300 gets red 300 - 256 = 44 and green 300 >> 3 = 37.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = engine::Color32(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 3), 128, 255);
}

template <class Effect>
void RunEffect(benchmark::State& state) {
    World world;
    content::RegisterEffectShaders();
    // Integer 16:9 height: 480 gives 4320 / 16 = 270, and 960 gives 540.
    const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
    auto* effect = engine::GameObject::Create("Camera")->AddComponent<Effect>();
    engine::RenderTexture src(w, h), dst(w, h);
    Picture(src);
    // The branch is dropped at compile time for other effects, so they need no speedFactor member.
    if constexpr (std::is_same_v<Effect, MotionBlurEdge>) effect->speedFactor = 0.8f;
    // One untimed call, so that anything the effect sets up on first use stays out of the measured
    // loop.
    effect->OnImageEffect(&src, &dst);
    for (auto _ : state) {
        effect->OnImageEffect(&src, &dst);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
    state.counters["pixels"] = static_cast<double>(w) * h;
}

void BM_EdgeBlur(benchmark::State& state) { RunEffect<MotionBlurEdge>(state); }
void BM_CameraMotionBlur(benchmark::State& state) { RunEffect<engine::MotionBlur>(state); }
void BM_PlainBlit(benchmark::State& state) {
    World world;
    const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
    engine::RenderTexture src(w, h), dst(w, h);
    Picture(src);
    for (auto _ : state) {
        engine::Graphics::Blit(&src, &dst);
        benchmark::DoNotOptimize(dst.pixels().data());
    }
}
BENCHMARK(BM_EdgeBlur)->Arg(480)->Arg(960)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraMotionBlur)->Arg(480)->Arg(960)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBlit)->Arg(480)->Arg(960)->Unit(benchmark::kMicrosecond);

// 50 small boxes in a 10 x 5 wall, seen by one camera into a 320 x 180 target.
void RunParts(benchmark::State& state, bool combined) {
    World world;
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
    auto box = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    engine::GameObject* root = engine::GameObject::Create("Parts");
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* part = engine::GameObject::Create("Part" + std::to_string(i));
        part->transform()->SetParent(root->transform(), false);
        // The integer division i / 10 picks the row before the cast. Part 0 lands at (-4.5, -2)
        // and part 49 at (4.5, 2), so the wall is centred on the origin in front of the camera.
        part->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 2.0f, 0.0f));
        part->transform()->SetLocalScale(engine::Vector3(0.8f, 0.8f, 0.8f));
        part->AddComponent<engine::MeshFilter>()->sharedMesh = box;
        part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
    // By now all 50 parts hang under root. Both fields are set before world.Frame() below, the
    // only engine step this benchmark makes.
    if (combined) {
        auto* c = root->AddComponent<CombineSkinnedMeshes>();
        c->partMat = material;
        c->combineChildren = true;
    }
    engine::RenderTexture target(320, 180, 24);
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform()->SetPosition(engine::Vector3(0, 0, -12));
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->targetTexture = &target;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    world.Frame();
    // The loop calls Render itself and never steps the engine, so an iteration holds one camera
    // render and no other frame work.
    cam->SetEnabled(false);
    for (auto _ : state) {
        cam->Render();
        benchmark::DoNotOptimize(target.pixels().data());
    }
}
void BM_FiftyPartsCombined(benchmark::State& state) { RunParts(state, true); }
void BM_FiftyPartsSeparate(benchmark::State& state) { RunParts(state, false); }
BENCHMARK(BM_FiftyPartsCombined)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyPartsSeparate)->Unit(benchmark::kMicrosecond);

template <class T>
void DisableAll() {
    for (T* t : engine::FindObjectsOfType<T>()) t->SetEnabled(false);
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    World world;
    // Replaces the 640 x 360 set by World, and does so before the scene is loaded.
    engine::Screen::SetSize(320, 180);
    content::RegisterParticleEffects();
    content::RegisterEffectsTestScene();
    engine::SceneManager::LoadScene("EffectsTestScene");
    for (int i = 0; i < 120; ++i) world.Frame();
    // The timed frames also lengthen the warm-up: the first count starts after 120 + 30 frames.
    for (auto _ : state) world.Frame();
    constexpr int kCounted = 120;
    long long before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < kCounted; ++i) world.Frame();
    // The cast keeps fractions: 60 allocations over 120 frames report 0.5, where integer division
    // would give 0.
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;

    // The stages add up, as nothing is switched on again. This one leaves MotionBlurEdge running,
    // so the gap between the second and third counters is that effect's share.
    DisableAll<engine::MotionBlur>();
    DisableAll<engine::Glow>();
    DisableAll<engine::ColorCorrection>();
    DisableAll<engine::Bloom>();
    DisableAll<engine::SunShafts>();
    DisableAll<engine::Reflection2D>();
    // Half a second of frames lets the changed scene settle before the next count.
    for (int i = 0; i < 30; ++i) world.Frame();
    before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < kCounted; ++i) world.Frame();
    state.counters["allocs_per_frame_game_effects_only"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;

    DisableAll<MotionBlurEdge>();
    for (int i = 0; i < 30; ++i) world.Frame();
    before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < kCounted; ++i) world.Frame();
    state.counters["allocs_per_frame_no_image_effects"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}
// A fixed iteration count stops the library from rerunning the function to find one; each run
// loads the scene and steps 540 untimed frames.
BENCHMARK(BM_AllocationsPerFrame)->Iterations(30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
