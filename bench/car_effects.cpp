// Car-mounted effects: ns per car per frame for test cars carrying the effects (sparks held
// at their cap, flames laying a piece a metre, a smoke show, a shake) against the same cars
// without them, for 1, 4 and 16 cars; µs for a camera frame drawing 101 queued sparks into
// a 640 x 360 CPU target against one drawing none; heap allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"

#include <memory>
#include <vector>

#include "car/vehicle/CarVisuals.h"
#include "content/CarEffects.h"
#include "content/ParticleEffects.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "world/CarSmoke.h"
#include "world/FlameCreator.h"
#include "world/Shake.h"
#include "world/sparkMesh.h"

namespace {

// A pass over the cars is a Push, which moves them and now and then starts a shake, followed by
// World::Frame, which advances the clock and steps the engine. MakeCars takes a flag for the
// effects and everything else stays the same, so the difference between paired runs is what the
// effects cost. BM_SparkDraws uses no cars and fills one spark queue by hand for a single camera.
// The World must be built before any object and outlive its use, since the cars are plain pointers
// to engine objects.
constexpr double kFrame = 1.0 / 60.0;
using engine::Vector3;

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    World() {
        engine::Engine::Init(clock);
        // A fixed seed gives random effects the same sequence in each run, which keeps the results
        // comparable.
        engine::Random::InitState(45);
        engine::Screen::SetSize(640, 360);
        content::RegisterParticleEffects();
        content::RegisterCarEffects();
        content::BuildTestArena();
    }
    ~World() { engine::Engine::Shutdown(); }
    void Frame() {
        clock->Advance(kFrame);
        engine::Engine::Step();
    }
};

struct Car {
    engine::GameObject* object = nullptr;
    // Stays null on a car without effects; Push tests for that.
    Shake* shake = nullptr;
};

// Kinematic test cars pushed 0.1 m a frame, so the physics step is the same with or without
// the effects.
std::vector<Car> MakeCars(int count, bool effects) {
    std::vector<Car> cars;
    for (int i = 0; i < count; ++i) {
        content::TestCarOptions options;
        options.visualsAndSound = true;
        options.effects = effects;
        Car car;
        // Cars stand 5 m apart along x and are pushed along z, so they never run into each other.
        car.object = content::BuildTestCar(Vector3(static_cast<float>(i) * 5.0f, 0.45f, 0.0f),
                                           engine::Quaternion::identity(), options);
        car.object->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        if (effects) {
            car.object->GetComponentInChildren<sparkMesh>()->emitionRate = 101;     // held at the cap
            car.object->GetComponent<FlameCreator>()->SetOnFire(true);
            car.object->AddComponent<CarSmoke>()->ApplySmoke(1e6f);
            // The shake gets a child object of its own, which keeps it off the car's transform
            // that Push writes every frame.
            engine::GameObject* rig = engine::GameObject::Create("ShakeRig");
            rig->transform()->SetParent(car.object->transform(), false);
            car.shake = rig->AddComponent<Shake>();
            car.shake->shakeTime = 0.2f;
        }
        cars.push_back(car);
    }
    return cars;
}

void Push(std::vector<Car>& cars, int frame) {
    for (Car& car : cars) {
        engine::Transform* t = car.object->transform();
        // At 60 frames a second this is 6 m/s, so a flame piece per metre falls due every ten
        // frames.
        t->SetPosition(t->position() + Vector3(0.0f, 0.0f, 0.1f));
        // Frames 0, 30, 60 and so on start a shake, that is, two per simulated second.
        if (car.shake && frame % 30 == 0) car.shake->DoShake(0.1f);
    }
}

void BM_CarFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool effects = state.range(1) != 0;
    World world;
    auto cars = MakeCars(count, effects);
    // The count carries on from the warm-up into the timed loop, so the rhythm of the shakes is
    // not broken.
    int frame = 0;
    for (int i = 0; i < 120; ++i) {
        Push(cars, frame++);
        world.Frame();
    }
    for (auto _ : state) {
        Push(cars, frame++);
        world.Frame();
    }
    // Seconds per car and frame.
    state.counters["per_car"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(effects ? "effects" : "no effects");
}
// The arguments are the car count and the effects flag, so {4, 1} and {4, 0} form a pair to
// compare. If a pass with 4 cars takes 200 µs, per_car reads 50 µs.
BENCHMARK(BM_CarFrame)
    ->Args({1, 1})->Args({4, 1})->Args({16, 1})->Args({1, 0})->Args({4, 0})->Args({16, 0})
    ->Unit(benchmark::kMicrosecond);

// One camera over 101 sparks (or none) scattered within its view.
void BM_SparkDraws(benchmark::State& state) {
    const bool sparks = state.range(0) != 0;
    World world;
    engine::RenderTexture target(640, 360, 24);
    auto* camObject = engine::GameObject::Create("Cam");
    // From 6 up and 6 back, pitched down by 45 degrees, the camera looks at the origin, close to
    // the middle of the spark grid.
    camObject->transform()->SetPosition(Vector3(0, 6, -6));
    camObject->transform()->SetRotation(engine::Quaternion::Euler(Vector3(45, 0, 0)));
    auto* cam = camObject->AddComponent<engine::Camera>();
    // The camera is given only a pointer, so the target must live through every frame drawn.
    cam->targetTexture = &target;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    auto* owner = engine::GameObject::Create("Sparks")->AddComponent<sparkMesh>();
    owner->mat = std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive"));
    // One frame before the loop keeps first-frame set-up out of the timing.
    world.Frame();
    for (auto _ : state) {
        // Refilling the queue is kept out of the timing, and doing it on every pass makes each
        // frame start from the same sparks.
        state.PauseTiming();
        owner->parts.clear();
        if (sparks)
            for (int i = 0; i < 101; ++i) {
                // The sparks form a grid of 11 columns, 0.4 apart: spark 100 falls in column 1 of
                // row 9, at x = -1.6 and z = 1.6.
                const float x = static_cast<float>(i % 11) * 0.4f - 2.0f, z = static_cast<float>(i / 11) * 0.4f - 2.0f;
                owner->parts.push_back({Vector3(x, 0, z), engine::Quaternion::identity(), Vector3(0.05f, 0.05f, 0.2f),
                                        1e6f, 0.0f, owner, 0.0f});
            }
        state.ResumeTiming();
        world.Frame();
    }
    // Taken after the last frame, so it shows the sparks still queued at that point.
    state.counters["draws"] = static_cast<double>(owner->parts.size());
}
BENCHMARK(BM_SparkDraws)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_AllocationsPerFrame(benchmark::State& state) {
    const bool effects = state.range(0) != 0;
    World world;
    auto cars = MakeCars(4, effects);
    int frame = 0;
    // Warm-up: the flame chains are copied and every store has grown.
    for (int i = 0; i < 300; ++i) {
        Push(cars, frame++);
        world.Frame();
    }
    constexpr int kCounted = 300;
    double perFrame = 0.0;
    for (auto _ : state) {
        const long long before = AllocationProbe::TotalAllocations();
        for (int i = 0; i < kCounted; ++i) {
            Push(cars, frame++);
            world.Frame();
        }
        perFrame = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    }
    state.counters["allocs_per_frame"] = perFrame;
    state.SetLabel(effects ? "4 cars, effects" : "4 cars, no effects");
}
// One iteration already holds the 300 counted frames, so it is not repeated, and the time reported
// is for all 300 together.
BENCHMARK(BM_AllocationsPerFrame)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
