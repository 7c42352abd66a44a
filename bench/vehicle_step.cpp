// Physics steps per second at 0.02 s with 1, 4 and 16 test cars on the flat arena under
// scripted inputs, and heap allocations per step after warm-up; the assisted case adds the
// session, the test car's assists and presets, and switches a preset every second. The baseline steps the same
// number of plain Bullet boxes, each held up by four ray casts with spring forces, so the
// ratio shows what the game's vehicle costs above raw Bullet.
#include <benchmark/benchmark.h>

#include "support/AllocationProbe.h"
#include "support/DrivingScenes.h"
#include "support/SpringRayBaseline.h"

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "content/TestArena.h"
#include "engine/Engine.h"
#include "engine/Time.h"


namespace {

// Used both as the clock advance and as the physics step, so one call of a step function stands
// for one physics step.
constexpr double kStep = 0.02;

// The argument is the number of cars. Three phases follow one another: warm-up, timed steps, then
// a separate count of allocations.
void BM_VehicleStep(benchmark::State& state) {
    ArenaCars arena(static_cast<int>(state.range(0)));
    for (int i = 0; i < 300; ++i) arena.Step();
    for (auto _ : state) arena.Step();
    // kIsRate makes the library divide the number of iterations by the measured time.
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Counted over a fixed 500 steps after the timing, so the average covers the same number of
    // steps whatever iteration count the library picks.
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 500;
    for (int i = 0; i < kCounted; ++i) arena.Step();
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}
BENCHMARK(BM_VehicleStep)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Differs from BM_VehicleStep in the second constructor argument alone, so the gap between the two
// at the same car count is the cost of the assisted setup.
void BM_VehicleStepAssisted(benchmark::State& state) {
    ArenaCars arena(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 300; ++i) arena.Step();
    for (auto _ : state) arena.Step();
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 500;
    for (int i = 0; i < kCounted; ++i) arena.Step();
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}
BENCHMARK(BM_VehicleStepAssisted)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Contact dispatch: crates resting on the arena report their contact every step.
class ContactCounter : public engine::Behaviour {
public:
    long long stays = 0;
    // Adds up contact points rather than calls, so a crate standing on four points adds 4 per
    // step.
    void OnHitStay(const engine::Collision& c) override { stays += c.contactCount(); }
};

void BM_RestingContacts(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);
    // The fixed step is set to the same 0.02 s by which the clock advances, so an engine frame
    // carries one physics step.
    engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
    content::BuildTestArena();
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < state.range(0); ++i) {
        auto* g = engine::GameObject::Create("crate");
        // The centres are 3 units apart along x; the last of 16 crates is at x = 45.
        g->transform()->SetPosition(engine::Vector3(static_cast<float>(i) * 3.0f, 0.5f, 0));
        g->AddComponent<engine::BoxCollider>();
        g->AddComponent<engine::Rigidbody>()->SetMass(20.0f);
        counters.push_back(g->AddComponent<ContactCounter>());
    }
    const auto step = [&] {
        clock->Advance(kStep);
        engine::Engine::Step();
    };
    // Lets the crates come to rest before the timing.
    for (int i = 0; i < 300; ++i) step();
    for (auto _ : state) step();
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 500;
    for (int i = 0; i < kCounted; ++i) step();
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
    // The average for the first crate, not for the whole row. Its counter has run since the start,
    // so the divisor includes the 300 warm-up steps and the 500 counted ones: 300 + 500 = 800.
    state.counters["contacts_per_step"] = static_cast<double>(counters[0]->stays) / static_cast<double>(state.iterations() + 800);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_RestingContacts)->Arg(16)->Unit(benchmark::kMicrosecond);

// Plain Bullet: car-sized boxes, four downward rays each, a spring force at every hit.
struct Baseline {
    // The order of these members matters. The world keeps pointers to the four objects above it,
    // so they must be constructed before it and destroyed after it, which C++ does by order of
    // declaration.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents: the ground is 1 high and its centre at y = -0.5 puts its top at y
    // = 0. The car box measures 1.8 x 0.6 x 4.2.
    btBoxShape groundShape{btVector3(1000, 0.5f, 1000)};
    btBoxShape carShape{btVector3(0.9f, 0.3f, 2.1f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit Baseline(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&ground);
        btVector3 inertia;
        // One inertia serves all the bodies because they share the shape and the mass of 1500.
        carShape.calculateLocalInertia(1500.0f, inertia);
        // The smallest square grid that holds the count: side is 1, 2 and 4 for 1, 4 and 16
        // bodies. With side 4, body 5 stands at x = 30, z = 30, far enough from the others not to
        // touch them.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1500.0f, nullptr, &carShape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i % side) * 30.0f, 1.0f, static_cast<float>(i / side) * 30.0f));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            // Bullet would otherwise put a resting body to sleep and skip its work, and the
            // baseline would look too cheap.
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
        }
    }
    // The world does not own the bodies or the ground. They are declared after it and so destroyed
    // before it, and must be taken out first so that it holds no dangling pointers.
    ~Baseline() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }

    void Step() {
        // The spring forces have to be applied before the simulation and again for each step,
        // since Bullet clears the forces after stepping.
        for (auto& b : bodies) ApplySpringRays(world, *b);
        // With a maximum of 0 substeps Bullet advances by exactly the time given, in one step,
        // without collecting leftover time or interpolating.
        world.stepSimulation(static_cast<float>(kStep), 0, static_cast<float>(kStep));
    }
};

// Uses the same warm-up, counts and arguments as BM_VehicleStep, so results with the same argument
// can be divided by one another.
void BM_BulletBaseline(benchmark::State& state) {
    Baseline baseline(static_cast<int>(state.range(0)));
    for (int i = 0; i < 300; ++i) baseline.Step();
    for (auto _ : state) baseline.Step();
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 500;
    for (int i = 0; i < kCounted; ++i) baseline.Step();
    state.counters["allocs_per_step"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}
BENCHMARK(BM_BulletBaseline)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
