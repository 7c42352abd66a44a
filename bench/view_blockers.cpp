// The camera's view tests: one round of 200 view blockers each testing its one ray toward the
// car; one director camera step with a wall in reach (the stick's move slides along it, the
// body is pulled after it); heap allocations per frame of the 200 blockers and the director
// camera once warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/FadableOnBlockView.h"
#include "support/AllocationProbe.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kBlockers = 200;
constexpr int kWallLayer = 9;

// Owns one engine session that holds both subjects, the blockers and the director's camera. Its
// pointers refer to objects of that session and end with it.
struct Scene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<FadableOnBlockView*> blockers;
    Director* director = nullptr;
    GameObject* car = nullptr;

    Scene() {
        // Console output during the frames would add its own time to the results.
        engine::Logger::SetConsoleEnabled(false);
        engine::Engine::Init(clock);
        // The wall below is put on this layer by number while the name is registered here, so both
        // must use kWallLayer.
        engine::LayerMask::SetLayerName(kWallLayer, "wall");
        GameObject* eye = GameObject::Create("Eye");
        eye->transform()->SetPosition(Vector3(0.0f, 2.0f, -30.0f));
        car = GameObject::Create("Car");
        car->transform()->SetPosition(Vector3(0.0f, 0.5f, 0.0f));
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
        material->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        for (int i = 0; i < kBlockers; ++i) {
            // Twenty columns 3 apart, from x = -30 to 27, and ten rows from z = -27 to 0. Blocker
            // 10 stands at (0, 1, -27), between the eye at z = -30 and the car at z = 0, and so do
            // others of that column.
            GameObject* block = GameObject::Create("Blocker");
            // A ring of pillars; a few of them stand between the camera and the car.
            block->transform()->SetPosition(Vector3(static_cast<float>(i % 20) * 3.0f - 30.0f, 1.0f, static_cast<float>(i / 20) * 3.0f - 27.0f));
            block->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.0f, 2.0f, 1.0f));
            block->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            auto* fader = block->AddComponent<FadableOnBlockView>();
            // Each blocker gets its two ends of the view before the first frame runs, as the test
            // needs both.
            fader->_camera = eye->transform();
            fader->_playerCar = car->transform();
            blockers.push_back(fader);
        }
        // The director's camera: its body and stick beside a wall, moving toward it.
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(kWallLayer);
        // The wall is 0.5 thick, so its near face is at x = 5.75. The body at x = 4.5 with a
        // radius of 1 reaches to 5.5, which leaves a gap of 0.25.
        wall->transform()->SetPosition(Vector3(6.0f, 1.0f, 0.0f));
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f, 6.0f, 40.0f));
        GameObject* body = GameObject::Create("DirectorObj");
        body->transform()->SetPosition(Vector3(4.5f, 1.5f, -4.0f));
        auto* rb = body->AddComponent<engine::Rigidbody>();
        // Without gravity the body stays at its height although nothing is under it.
        rb->SetUseGravity(false);
        rb->SetDrag(10.0f);
        body->AddComponent<engine::SphereCollider>()->SetRadius(1.0f);
        GameObject* stick = GameObject::Create("SelfieStickObject");
        // The stick starts where the body is, so the first step does not begin with a pull between
        // the two.
        stick->transform()->SetPosition(body->transform()->position());
        director = GameObject::Create("Director")->AddComponent<Director>();
        director->targetCam = body->transform();
        director->rig = rb;
        director->SelfieStickObject = stick->transform();
        // Points mostly into the wall, with a small part along z that is left for sliding once the
        // wall stops the rest.
        director->moveVector = Vector3(1.0f, 0.0f, 0.3f);
        director->camRight = Vector3::right();
        // Passes the positions set above to the physics, so that ray and sweep tests find the
        // colliders there even before a frame has run.
        engine::Physics::SyncTransforms();
    }
    ~Scene() { engine::Engine::Shutdown(); }

    // Runs whole engine frames of 0.02 s, unlike the benchmarks that call a single method
    // directly.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(0.02);
            engine::Engine::Step();
        }
    }
};

void BM_BlockerRound(benchmark::State& state) {
    Scene scene;
    scene.Frames(10);
    for (auto _ : state) {
        // The test is called directly on each blocker, so the time holds the ray tests and no
        // other engine work.
        for (FadableOnBlockView* b : scene.blockers) b->CheckBlockView();
    }
    // One further round is enough here, because the counter is given per round and not per
    // blocker.
    const long long before = AllocationProbe::TotalAllocations();
    for (FadableOnBlockView* b : scene.blockers) b->CheckBlockView();
    state.counters["allocs_per_round"] = static_cast<double>(AllocationProbe::TotalAllocations() - before);
    int blocking = 0;
    // Adds up the results of the last round as 0 or 1. A total of 0 would mean that no ray was
    // blocked and the scene missed its purpose.
    for (FadableOnBlockView* b : scene.blockers) blocking += b->blockView();
    state.counters["blocking"] = blocking;
    state.SetLabel("200 blockers, one ray each");
}
BENCHMARK(BM_BlockerRound)->Unit(benchmark::kMicrosecond);

void BM_DirectorCameraStep(benchmark::State& state) {
    Scene scene;
    scene.Frames(5);
    engine::Transform* stick = scene.director->SelfieStickObject.get();
    // Taken after the five warm-up frames, so it is the place the stick has reached by then and
    // not the one it was created at.
    const Vector3 home = stick->position();
    int n = 0;
    for (auto _ : state) {
        scene.director->CameraStep(0.02f);
        // Without this the sideways part of the move would carry the stick along the wall and past
        // its end at z = 20. 64 steps are 1.28 s of movement between two resets.
        if (++n % 64 == 0) stick->SetPosition(home);   // keep the wall in reach
    }
    const long long before = AllocationProbe::TotalAllocations();
    // The stick is not reset during these 100 steps, so SetPosition adds nothing to the count.
    for (int i = 0; i < 100; ++i) scene.director->CameraStep(0.02f);
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / 100.0;
    state.SetLabel("a wall in reach");
}
BENCHMARK(BM_DirectorCameraStep)->Unit(benchmark::kNanosecond);

void BM_AllocationsPerFrame(benchmark::State& state) {
    Scene scene;
    // Four seconds of frames, so that buffers which grow at the start have reached their size
    // before the counting.
    scene.Frames(200);
    for (auto _ : state) scene.Frames(1);
    constexpr int kCounted = 300;
    const long long before = AllocationProbe::TotalAllocations();
    // Counted apart from the timed loop, over 300 frames, so allocations that happen once in a
    // while are averaged in.
    scene.Frames(kCounted);
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}
BENCHMARK(BM_AllocationsPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
