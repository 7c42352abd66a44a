// The offline two-against-two match on "SoccerDrift": four computer-driven cars, the ball,
// recording, a 0.02 s step a frame, nothing drawn. The whole match from its start to game
// over (countdown, goal sequences and replays included) as match seconds per wall second and
// its heap allocations; 60 s of play after warm-up as microseconds and allocations per step;
// and, run alongside in alternating blocks, a plain-Bullet baseline of four boxes on four spring
// rays each plus a sphere, with the ratio of the two; and the drawn match: milliseconds per frame of
// the arena and its HUD drawn by the CPU rasteriser at 1280 x 720, the step included.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/Debug.h"
#include "engine/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "support/AllocationProbe.h"
#include "support/KeptRecords.h"
#include "support/SpringRayBaseline.h"
#include "support/SoccerMatch.h"

namespace {

constexpr double kStep = SoccerMatch::kStep;
constexpr int kSeed = 7;
constexpr int kMatchFrames = 40000;
constexpr int kWarmUp = 1000;      // 20 s into the match
constexpr int kCounted = 3000;     // 60 s

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// Plain Bullet: four car-sized boxes, four downward rays each with a spring force at every
// hit, and a 2 m ball of 30 kg.
struct Baseline {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(1000, 0.5f, 1000)};
    btBoxShape carShape{btVector3(0.9f, 0.3f, 2.1f)};
    btSphereShape ballShape{2.0f};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    Baseline() {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&ground);
        btVector3 inertia;
        carShape.calculateLocalInertia(1500.0f, inertia);
        for (int i = 0; i < 4; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1500.0f, nullptr, &carShape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(static_cast<float>(i % 2) * 30.0f, 1.0f, static_cast<float>(i / 2) * 30.0f));
            Add(info);
        }
        btVector3 ballInertia;
        ballShape.calculateLocalInertia(30.0f, ballInertia);
        btRigidBody::btRigidBodyConstructionInfo ball(30.0f, nullptr, &ballShape, ballInertia);
        ball.m_startWorldTransform.setOrigin(btVector3(15.0f, 2.0f, 15.0f));
        Add(ball);
        bodies.back()->setLinearVelocity(btVector3(3.0f, 0.0f, 1.0f));
    }
    ~Baseline() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
    void Add(const btRigidBody::btRigidBodyConstructionInfo& info) {
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
    }
    void Step() {
        for (std::size_t i = 0; i + 1 < bodies.size(); ++i) ApplySpringRays(world, *bodies[i]);
        world.stepSimulation(static_cast<float>(kStep), 0, static_cast<float>(kStep));
    }
};

// Starts the match and plays its warm-up headless; false (the benchmark skipped) without one.
bool StartWarmedUp(SoccerMatch& match, benchmark::State& state) {
    Debug::Enable = false;
    if (!match.Start()) {
        state.SkipWithError("no match");
        return false;
    }
    match.Step(kWarmUp);
    return true;
}

// The whole match, once per iteration.
void BM_Match2v2(benchmark::State& state) {
    double matchSeconds = 0.0, wall = 0.0, frames = 0.0, allocations = 0.0, goals = 0.0;
    for (auto _ : state) {
        SoccerMatch match(kSeed);
        Debug::Enable = false;
        const long long before = AllocationProbe::TotalAllocations();
        const auto start = Clock::now();
        if (!match.Start() || !match.RunToGameOver(kMatchFrames)) {
            state.SkipWithError("the match did not reach game over");
            return;
        }
        wall += Seconds(start);
        allocations += static_cast<double>(AllocationProbe::TotalAllocations() - before);
        matchSeconds += match.frames * kStep;
        frames += static_cast<double>(match.frames);
        goals += match.session->room->RedTeamScore + match.session->room->BlueTeamScore;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["match_s_per_wall_s"] = matchSeconds / wall;
    state.counters["us_per_step"] = wall * 1e6 / frames;
    state.counters["match_allocations"] = allocations / n;
    state.counters["goals"] = goals / n;
}
BENCHMARK(BM_Match2v2)->Iterations(2)->Unit(benchmark::kMillisecond);

// 60 s of play after 20 s of warm-up, against the Bullet baseline run alongside: blocks of
// play steps alternate with as many baseline steps, so both meet the same machine.
void BM_Match2v2Play(benchmark::State& state) {
    constexpr int kBlock = 100;
    SoccerMatch match(kSeed);
    if (!StartWarmedUp(match, state)) return;
    Baseline baseline;
    for (int i = 0; i < 300; ++i) baseline.Step();
    double playWall = 0.0, bulletWall = 0.0;
    long long bulletAllocations = 0;
    int bulletSteps = 0;
    const auto runBaseline = [&](int steps) {
        state.PauseTiming();
        const long long allocationsBefore = AllocationProbe::TotalAllocations();
        const auto from = Clock::now();
        for (int i = 0; i < steps; ++i) baseline.Step();
        bulletWall += Seconds(from);
        bulletAllocations += AllocationProbe::TotalAllocations() - allocationsBefore;
        bulletSteps += steps;
        state.ResumeTiming();
    };
    const KeptRecords records(*match.session);
    const long long before = AllocationProbe::TotalAllocations();
    int inBlock = 0;
    auto blockStart = Clock::now();
    for (auto _ : state) {
        match.Step();
        if (++inBlock < kBlock) continue;
        playWall += Seconds(blockStart);
        runBaseline(inBlock);
        inBlock = 0;
        blockStart = Clock::now();
    }
    if (inBlock > 0) {
        playWall += Seconds(blockStart);
        runBaseline(inBlock);
    }
    const double allocations = static_cast<double>(AllocationProbe::TotalAllocations() - before - bulletAllocations);
    const double steps = static_cast<double>(state.iterations());
    // Records the match log gains per step: motion samples come from pools; the clock, hit and
    // jump records are new values, two allocations each (the record and its list node), and
    // the profile's journal records one each, counted apart from the step's own.
    const double newRecordAllocations =
        2.0 * static_cast<double>(records.fresh()) + static_cast<double>(records.journal());
    const double micros = playWall * 1e6 / steps;
    const double bullet = bulletSteps ? bulletWall * 1e6 / bulletSteps : 0.0;
    state.counters["log_records_per_step"] = static_cast<double>(records.gained()) / steps;
    state.counters["new_record_allocs_per_step"] = newRecordAllocations / steps;
    state.counters["us_per_step"] = micros;
    state.counters["allocs_per_step"] = (allocations - newRecordAllocations) / steps;
    state.counters["bullet_us_per_step"] = bullet;
    state.counters["ratio_to_bullet"] = bullet > 0.0 ? micros / bullet : 0.0;
}
BENCHMARK(BM_Match2v2Play)->Iterations(kCounted)->Unit(benchmark::kMicrosecond);

// Frames of open play drawn at 1280 x 720 on the CPU, after 20 s of warm-up played headless.
void BM_Match2v2Drawn(benchmark::State& state) {
    SoccerMatch match(kSeed);
    if (!StartWarmedUp(match, state)) return;
    engine::Screen::SetSize(1280, 720);
    engine::RenderBackend::SetCurrent(nullptr);   // the CPU rasteriser
    engine::RenderSystem::SetEnabled(true);
    match.Step(10);
    const auto start = Clock::now();
    for (auto _ : state) match.Step();
    const double wall = Seconds(start);
    state.counters["ms_per_drawn_frame"] = wall * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Match2v2Drawn)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
