// Session core costs: a recorded operation against a plain list append, a full-replay sweep
// of a synthetic ten-minute log forward and back, allocations per frame with 4 cars and a
// ball once warm, allocations per physics step with recording on, and one car sample.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "car/vehicle/CarControl.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/ObjectActions.h"
#include "session/arena/NetworkBall.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "replay/GameManager.h"
#include "replay/CarEventActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "support/AllocationProbe.h"

namespace {

// Measures what a game session costs to run and to record, from one logged operation up to whole
// frames with four cars and a ball. SessionScene builds the engine, arena and session in the order
// they depend on each other, and the benchmarks then drive the session through its public members.
// Time moves only through Frames, 0.02 s a step, so simulated time does not depend on machine
// speed. Benchmarks that append to the log in their timed loop empty or recycle it with the timer
// paused, which keeps memory bounded without charging the clean-up to the result.
constexpr double kStep = 0.02;

struct SessionScene {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    GameSession* session = nullptr;

    SessionScene() {
        engine::Engine::Init(clock);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kStep));
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::BuildTestArena();
        content::BuildSessionObjects();
        // A borrowed pointer: it is good only while this scene lives, since the destructor shuts
        // the engine down.
        session = GameSession::Instance.get();
        Frames(2);
    }
    ~SessionScene() {
        // The flag is static and outlives the scene. The sweep sets it to true, and without this
        // reset the next benchmark in the process would start in full replay.
        GameManager::IsFullReplay = false;
        engine::Engine::Shutdown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The advance equals the fixed delta time set in the constructor; changing one without
            // the other would break the one-physics-step-per-frame count that the per-step figures
            // rely on.
            clock->Advance(kStep);
            engine::Engine::Step();
        }
    }
};

void BM_RecordedOperation(benchmark::State& state) {
    SessionScene scene;
    int n = 0;
    for (auto _ : state) {
        scene.session->SetTime(100.0f);
        // Emptying the log every 4096 calls bounds its length.
        if (++n == 4096) {
            state.PauseTiming();
            scene.session->actions.clear();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordedOperation);

// The baseline for BM_RecordedOperation: same record type, same value and same 4096 limit, so the
// difference between the two is what SetTime adds around the append.
void BM_PlainListAppend(benchmark::State& state) {
    ActionList list;
    int n = 0;
    for (auto _ : state) {
        auto action = std::make_shared<SetTimeAction>();
        action->TimeLeft = 100.0f;
        list.push_back(std::move(action));
        if (++n == 4096) {
            state.PauseTiming();
            list.clear();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainListAppend);

// Four cars and the ball sampled every 0.2 s for ten minutes, a nitro pair and a clock
// record every second.
ActionList TenMinuteLog() {
    ActionList list;
    // About 3000 rounds of five records. The float sum of 0.2 drifts slightly, so the exact number
    // comes from the list's size and not from a constant.
    for (float t = 0.0f; t < 600.0f; t += 0.2f) {
        for (int car = 0; car < 4; ++car) {
            auto s = std::make_shared<CarStateAction>();
            s->CarId = -1 - car;
            s->TimeStart = t;
            s->TimeEnd = t + 0.2f;
            list.push_back(s);
        }
        auto b = std::make_shared<BallStateAction>();
        b->TimeStart = t;
        b->TimeEnd = t + 0.2f;
        list.push_back(b);
    }
    // These 600 records go after all the samples, so the list is grouped by kind and not sorted by
    // time. TimeLeft counts down from 600 at t = 0 to 1 at t = 599.
    for (float t = 0.0f; t < 600.0f; t += 1.0f) {
        auto c = std::make_shared<SetTimeAction>();
        c->TimeStart = c->TimeEnd = t;
        c->TimeLeft = 600.0f - t;
        list.push_back(c);
    }
    return list;
}

void BM_SweepTenMinutes(benchmark::State& state) {
    SessionScene scene;
    GameManager::IsFullReplay = true;
    // Replaces the whole log, so records made while the scene was set up do not count in the
    // sweep.
    scene.session->actions = TenMinuteLog();
    const auto records = static_cast<std::int64_t>(scene.session->actions.size());
    GameSession* s = scene.session;
    for (auto _ : state) {
        // currentTime is set to the target before the records are visited, because each Seek
        // receives it as an argument as well as the session itself.
        s->currentTime = 600.0f;
        for (const auto& a : s->actions) a->Seek(s, true, s->currentTime);
        s->currentTime = 0.0f;
        // The way back walks the list from its end, so records are visited in the opposite order
        // to the forward pass.
        for (auto it = s->actions.rbegin(); it != s->actions.rend(); ++it) (*it)->Seek(s, false, s->currentTime);
    }
    state.SetItemsProcessed(state.iterations() * records * 2);   // records visited, both ways
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_SweepTenMinutes)->Unit(benchmark::kMillisecond);

void BM_SessionFrameFourCarsAndBall(benchmark::State& state) {
    SessionScene scene;
    GameSession* s = scene.session;
    for (int i = 0; i < 4; ++i) {
        // Ids run from -1 to -4, and the cars stand 30 units apart along x.
        s->CreateCar(0, -1 - i, i == 0, "Dodge_Challenger", {30.0f * static_cast<float>(i), 0.5f, 0.0f}, {}, false, "");
    }
    s->CreateBall(0, 0, true);
    s->logicStarted = true;
    scene.Frames(300);
    // Allocations are counted after this loop, in frames of their own, so the benchmark library's
    // work is not included.
    for (auto _ : state) scene.Frames(1);
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 500;
    scene.Frames(kCounted);
    // One frame holds exactly one physics step here.
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationProbe::TotalAllocations() - before) / kCounted;
}
BENCHMARK(BM_SessionFrameFourCarsAndBall)->Unit(benchmark::kMicrosecond);

// Recording on: four driving cars and a rolling ball sampled every 0.2 s from the pools.
void BM_RecordingStepFourCarsAndBall(benchmark::State& state) {
    SessionScene scene;
    GameSession* s = scene.session;
    std::vector<CarControl*> controls;
    for (int i = 0; i < 4; ++i) {
        auto created = s->CreateCar(0, -1 - i, false, "Dodge_Challenger", {30.0f * static_cast<float>(i), 0.5f, 0.0f}, {},
                                    false, "");
        controls.push_back(created->rigid->gameObject()->GetComponent<CarControl>());
    }
    s->CreateBall(0, 0, true);
    s->logicStarted = true;
    // Full throttle with some steering, and a push on the ball if there is one. It runs once,
    // before the warm-up.
    auto drive = [&] {
        for (CarControl* c : controls) {
            c->motorInput = 1.0f;
            c->steerInput = 0.3f;
        }
        if (s->myBall && s->myBall->rigidbody) s->myBall->rigidbody->SetVelocity({0.0f, 0.0f, 3.0f});
    };
    drive();
    scene.Frames(100);
    for (auto _ : state) scene.Frames(1);
    // Taken just before the counted frames; the fall in the two pool sizes over those 500 steps
    // gives the number of samples recorded.
    const std::size_t poolBefore = s->freeCarActions.size() + s->freeBallActions.size();
    const long long before = AllocationProbe::TotalAllocations();
    constexpr int kCounted = 500;
    scene.Frames(kCounted);
    const long long allocations = AllocationProbe::TotalAllocations() - before;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / kCounted;
    state.counters["samples"] = static_cast<double>(poolBefore - s->freeCarActions.size() - s->freeBallActions.size());
}
BENCHMARK(BM_RecordingStepFourCarsAndBall)->Unit(benchmark::kMicrosecond);

// One car sample: the 0.1 test, a record from the pool, filled and appended.
void BM_RecordCarSample(benchmark::State& state) {
    SessionScene scene;
    GameSession* s = scene.session;
    auto created = s->CreateCar(0, -1, false, "Dodge_Challenger", {0.0f, 0.5f, 0.0f}, {}, false, "");
    NetworkRigidbody* car = created->rigid.get();
    s->logicStarted = true;
    engine::Transform* transform = car->transform();
    float x = 0.0f;
    for (auto _ : state) {
        // Every call sees a new position, 0.5 further on, which is more than the 0.1 test. After
        // 500.5 the car returns to 0, which keeps the coordinates small.
        x = x > 500.0f ? 0.0f : x + 0.5f;
        transform->SetPosition({x, 0.5f, 0.0f});
        s->recordCarState(car);
        // The pool has run dry, so its records are taken back from the log with the timer paused.
        if (s->freeCarActions.empty()) {
            state.PauseTiming();
            for (auto it = s->actions.begin(); it != s->actions.end();) {
                if ((*it)->TypeId == 3) {
                    // The next position is saved first: after the splice, it points into the pool,
                    // and going on from there would walk the wrong list. Splicing relinks the
                    // node, so nothing is copied or allocated.
                    auto next = std::next(it);
                    s->freeCarActions.splice(s->freeCarActions.end(), s->actions, it);
                    it = next;
                } else {
                    ++it;
                }
            }
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordCarSample);

} // namespace

BENCHMARK_MAIN();
