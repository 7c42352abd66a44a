// Follow-the-line costs, drawing off: a rebuild of a 200-way-point ribbon and scored flame
// band, of four 50-point trails, and one check step of the follower on a 200-way-point path,
// each with its heap allocations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "race_view/challenges/PathMeshFlame.h"
#include "race_view/challenges/PlayerFollowPath.h"
#include "race_view/challenges/WayPointsPath.h"
#include "race_view/challenges/WayPointsPathMesh.h"
#include "support/AllocationProbe.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Measures mesh building and path following along one gently winding line. Scene hangs the way
// points under a path object; each benchmark then adds its own component, lets a frame or two pass
// and calls the component's method directly, so no engine frame runs inside the timed loops. The
// allocation probe is read right before and after that call, which leaves the moving of points or
// car out of the allocation count, though not out of the time. Report turns the sums into a figure
// per call.
constexpr int kWayPoints = 200;

// Each way point lies 2 units further along z, and x swings 6 units to either side, with a full
// wave about every 126 points. For i = 10 that gives x = 6 sin 0.5, about 2.88, and z = 20.
// Fractions of i are allowed and give places between two points.
Vector3 Along(float i) { return Vector3(6.0f * std::sin(i * 0.05f), 0.0f, 2.0f * i); }

struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    GameObject* path = nullptr;
    Scene() {
        engine::Engine::Init(clock);
        engine::RenderSystem::SetEnabled(false);
        path = GameObject::Create("Path");
        for (int i = 0; i < kWayPoints; ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i));
            p->transform()->SetParent(path->transform(), false);
            p->transform()->SetPosition(Along(static_cast<float>(i)));
        }
        // Added once all the points are children, so the component finds the whole path in order
        // from the start.
        path->AddComponent<wayPointsPath>();
    }
    ~Scene() {
        // The drawing switch is shared by the process, so it is turned back on for whatever runs
        // next.
        engine::RenderSystem::SetEnabled(true);
        engine::Engine::Shutdown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60.0);
            engine::Engine::Step();
        }
    }
};

void Report(benchmark::State& state, long long allocations, long long runs) {
    state.counters["allocs_per_run"] = runs ? static_cast<double>(allocations) / static_cast<double>(runs) : 0.0;
}

void BM_RibbonRebuild(benchmark::State& state) {
    Scene scene;
    auto* ribbon = scene.path->AddComponent<wayPointsPathMesh>();
    scene.Frames(2);
    engine::Transform* last = scene.path->transform()->GetChild(kWayPoints - 1);
    long long allocations = 0, runs = 0;
    float nudge = 0.0f;
    for (auto _ : state) {
        nudge = nudge > 0.5f ? 0.0f : nudge + 0.01f;   // the path's length changes: a rebuild
        // The nudge is added to the point's fixed base and not to its last position, so the point
        // never drifts more than about 0.51 units, yet differs from the previous pass each time.
        last->SetPosition(Along(static_cast<float>(kWayPoints - 1)) + Vector3(0.0f, 0.0f, nudge));
        const long long before = AllocationProbe::TotalAllocations();
        ribbon->generateMesh();
        allocations += AllocationProbe::TotalAllocations() - before;
        ++runs;
    }
    Report(state, allocations, runs);
}
BENCHMARK(BM_RibbonRebuild)->Unit(benchmark::kMicrosecond);

void BM_ScoredBandRebuild(benchmark::State& state) {
    Scene scene;
    GameObject* flame = GameObject::Create("Flame");
    auto* band = flame->AddComponent<wayPPMeshFlame>();
    band->wpp = scene.path->GetComponent<wayPointsPath>();
    band->checkScore = false;   // rebuilt on every call
    scene.Frames(2);
    long long allocations = 0, runs = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        band->generateMesh();
        allocations += AllocationProbe::TotalAllocations() - before;
        ++runs;
    }
    Report(state, allocations, runs);
}
BENCHMARK(BM_ScoredBandRebuild)->Unit(benchmark::kMicrosecond);

void BM_FourTrailsRebuild(benchmark::State& state) {
    Scene scene;
    auto* trail = GameObject::Create("Trail")->AddComponent<PlayerPathMeshFlame>();
    trail->life = 1e6f;
    // The manual clock stands still after this frame, so the trail points do not age while the
    // loop runs.
    scene.Frames(1);
    // Four trails side by side, at x offsets 0, 3, 6 and 9, with 50 points each; all 200 are in
    // place before timing starts.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i) trail->FireItUp(t, Along(static_cast<float>(i)) + Vector3(3.0f * static_cast<float>(t), 0.0f, 0.0f));
    long long allocations = 0, runs = 0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        trail->generateMesh();
        allocations += AllocationProbe::TotalAllocations() - before;
        ++runs;
    }
    Report(state, allocations, runs);
}
BENCHMARK(BM_FourTrailsRebuild)->Unit(benchmark::kMicrosecond);

void BM_PathCheckFrame(benchmark::State& state) {
    Scene scene;
    GameObject* car = GameObject::Create("Car");
    auto* follow = GameObject::Create("Follow")->AddComponent<playerFollowPath>();
    follow->paths = {engine::Ref<GameObject>(scene.path)};
    follow->failDistance = 1e6f;   // never reset: every step scores
    scene.Frames(2);
    // The car is handed over after the first frames, when the follower already has its path.
    follow->setPlayerTransform(car);
    long long allocations = 0, runs = 0;
    float along = 0.0f;
    for (auto _ : state) {
        // The value counts units along z, two per way point, hence the half passed to Along below.
        // A step of 0.25 is an eighth of a gap: after 8 steps it is 2, and Along(1) puts the car
        // at z = 2. Past 396, which is point 198 of 0 to 199, the car goes back to the start.
        along += 0.25f;
        if (along > 2.0f * static_cast<float>(kWayPoints - 2)) along = 0.0f;
        car->transform()->SetPosition(Along(along * 0.5f) + Vector3(0.3f, 0.0f, 0.0f));
        const long long before = AllocationProbe::TotalAllocations();
        follow->pathCheck();
        allocations += AllocationProbe::TotalAllocations() - before;
        ++runs;
        // If a check leaves the follower disabled, it is enabled and reset to the path again, and
        // the car starts over, so later passes still measure an active follower. The pause keeps
        // this out of the time, and the allocations were counted before it.
        if (!follow->isEnabled) {
            state.PauseTiming();
            follow->setEnabled(true);
            follow->resetPPath(scene.path->GetComponent<wayPointsPath>());
            along = 0.0f;
            state.ResumeTiming();
        }
    }
    Report(state, allocations, runs);
}
BENCHMARK(BM_PathCheckFrame)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
