// The particle system: particles updated per second (emission and animation) for one
// emitter at the hard cap of 16,250 and for 500 stream emitters at their cap of 20; ns per
// particle drawn per camera into a 640 x 360 CPU target for Billboard, Stretch and
// SortedBillboard (the store in the order emission leaves it, the sort's worst case); and
// heap allocations per frame after warm-up of the "ParticleTest" scene, draws included.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/ParticleEffects.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"
#include "world/particles/ParticleRenderer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Halvori4::EllipsoidParticleEmitter;
using Halvori4::ParticleAnimator;
using Halvori4::ParticleRenderer;
using Halvori4::ParticleRenderMode;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    World() {
        engine::Engine::Init(clock);
        engine::Random::InitState(7);
        engine::Screen::SetSize(640, 360);
    }
    ~World() { engine::Engine::Shutdown(); }
    void Frame() {
        clock->Advance(kFrame);
        engine::Engine::Step();
    }
};

// A world-space ellipsoid emitter with an animator (and a renderer) whose particles live long.
EllipsoidParticleEmitter* MakeEmitter(engine::Vector3 at, float rate, bool renderer) {
    auto* go = engine::GameObject::Create("Emitter");
    go->transform()->SetPosition(at);
    auto* e = go->AddComponent<EllipsoidParticleEmitter>();
    e->minSize = 0.05f;
    e->maxSize = 0.1f;
    e->minEnergy = e->maxEnergy = 1000.0f;
    e->minEmission = e->maxEmission = rate;
    e->rndVelocity = engine::Vector3(0.2f, 0.2f, 0.2f);
    e->useWorldSpace = true;
    e->m_Ellipsoid = engine::Vector3(2, 1, 2);
    auto* a = go->AddComponent<ParticleAnimator>();
    a->doesAnimateColor = true;
    a->colorAnimation0 = a->colorAnimation1 = a->colorAnimation2 = a->colorAnimation3 = a->colorAnimation4 =
        engine::Color32(255, 200, 100, 255);
    a->sizeGrow = 0.01f;
    a->damping = 0.99f;
    a->rndForce = engine::Vector3(0.1f, 0.1f, 0.1f);
    if (renderer) {
        auto* r = go->AddComponent<ParticleRenderer>();
        r->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive")));
        r->maxParticleSize = 0.5f;
        r->velocityScale = 0.1f;
        r->lengthScale = 1.0f;
    }
    return e;
}

// One emission and animation step by hand for every emitter.
void Step(const std::vector<EllipsoidParticleEmitter*>& emitters) {
    const float dt = static_cast<float>(kFrame);
    for (auto* e : emitters) {
        e->TimedEmit(dt);
        e->animator->UpdateAnimator(e->particles, e->privateInfo, dt);
    }
}

void BM_UpdateParticles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<EllipsoidParticleEmitter*> emitters;
    const bool full = count == 1;
    for (int i = 0; i < count; ++i) emitters.push_back(MakeEmitter(engine::Vector3(i % 25, 0, i / 25), 100.0f, false));
    world.Frame();
    if (full) {
        emitters[0]->Emit(Halvori4::ParticleEmitter::kMaxParticleCount, 60.0f);
        emitters[0]->minEmission = emitters[0]->maxEmission = 1e6f;
    }
    for (int i = 0; i < 60; ++i) Step(emitters);
    std::size_t held = 0;
    for (auto _ : state) {
        Step(emitters);
        held = 0;
        for (auto* e : emitters) held += e->particles.size();
    }
    state.counters["particles"] = static_cast<double>(held);
    state.counters["particles_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(held), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateParticles)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

// 2,000 particles about 12 units in front of a camera rendering into 640 x 360 (its clear is
// in the figure too).
void BM_DrawPerParticle(benchmark::State& state) {
    const auto mode = static_cast<ParticleRenderMode>(state.range(0));
    World world;
    engine::RenderTexture target(640, 360, 24);
    auto* camObject = engine::GameObject::Create("Cam");
    camObject->transform()->SetPosition(engine::Vector3(0, 1, -12));
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->targetTexture = &target;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    EllipsoidParticleEmitter* e = MakeEmitter(engine::Vector3::zero(), 0.0f, true);
    auto* r = e->GetComponent<ParticleRenderer>();
    r->stretchParticles = mode;
    world.Frame();
    e->Emit(2000, 60.0f);
    Step({e});
    const auto n = static_cast<double>(e->particles.size());
    for (auto _ : state) {
        if (mode == ParticleRenderMode::SortedBillboard) {
            state.PauseTiming();
            // Emission reverses the head of the sorted store: the sort's worst case.
            std::reverse(e->particles.begin(), e->particles.end());
            state.ResumeTiming();
        }
        cam->Render();
    }
    state.counters["particles"] = n;
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawPerParticle)
    ->Arg(static_cast<int>(ParticleRenderMode::Billboard))
    ->Arg(static_cast<int>(ParticleRenderMode::Stretch))
    ->Arg(static_cast<int>(ParticleRenderMode::SortedBillboard))
    ->Unit(benchmark::kMicrosecond);

// The test scene (six emitters, one per mode, and a camera on the 640 x 360 screen) frame by
// frame: the whole frame, the frame without the particle draws, and emission and animation
// by hand.
void BM_AllocationsPerFrame(benchmark::State& state) {
    World world;
    content::RegisterParticleEffects();
    engine::SceneManager::LoadScene("ParticleTest");
    for (int i = 0; i < 600; ++i) world.Frame();
    for (auto _ : state) world.Frame();
    long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 600;
    for (int i = 0; i < kCounted; ++i) world.Frame();
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;

    // The same frames without the particle renderers: what the engine's frame costs alone.
    std::vector<EllipsoidParticleEmitter*> emitters;
    for (auto* e : engine::FindObjectsOfType<EllipsoidParticleEmitter>()) emitters.push_back(e);
    for (auto* e : emitters) e->GetComponent<ParticleRenderer>()->SetEnabled(false);
    for (int i = 0; i < 60; ++i) world.Frame();
    before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < kCounted; ++i) world.Frame();
    state.counters["allocs_per_frame_without_particle_draws"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    // Emission and animation by hand.
    before = AllocationProbe::TotalAllocations();
    for (int i = 0; i < kCounted; ++i) Step(emitters);
    state.counters["update_allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    std::size_t held = 0;
    for (auto* e : emitters) held += e->particles.size();
    state.counters["particles"] = static_cast<double>(held);
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(60)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
