// Routine frames and their scheduler states are kept and handed out again: routines started
// and ended every frame allocate nothing once warm, and a frame may end on another thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

class PooledStarter : public engine::Behaviour {
public:
    int nestedDone = 0;
    int immediateDone = 0;

    engine::Routine Inner(int frames) {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    }
    engine::Routine Nested() {
        co_await Inner(2);
        ++nestedDone;
    }
    engine::Routine Immediate() {
        ++immediateDone;
        co_return;
    }
    void OnFrame() override {
        StartRoutine(Nested());
        StartRoutine(Immediate());
    }
};

engine::Routine Unstarted(int* touched) {
    ++*touched;
    co_return;
}

using RoutinePoolTest = EngineFixture;

TEST_F(RoutinePoolTest, RoutinesStartedAndEndedEveryFrameAllocateNothingOnceWarm) {
    engine::RenderSystem::SetEnabled(false);
    auto* starter = engine::GameObject::Create("starter")->AddComponent<PooledStarter>();
    RunFrames(30);
    const long long before = AllocationProbe::TotalAllocations();
    RunFrames(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    // Each frame's nested routine ends two frames after it starts; the pool changed no result.
    EXPECT_EQ(starter->immediateDone, 330);
    EXPECT_EQ(starter->nestedDone, 328);
    engine::RenderSystem::SetEnabled(true);
}

TEST_F(RoutinePoolTest, AFrameMadeHereMayEndOnAnotherThreadAndTheReverse) {
    int touched = 0;
    engine::Routine here = Unstarted(&touched);
    std::thread([r = std::move(here)]() mutable { r = engine::Routine(); }).join();
    engine::Routine there;
    std::thread([&] { there = Unstarted(&touched); }).join();
    there = engine::Routine();
    EXPECT_EQ(touched, 0);   // never started, never run
    // Frames keep coming from the pool afterwards.
    auto* starter = engine::GameObject::Create("starter")->AddComponent<PooledStarter>();
    RunFrames(5);
    EXPECT_EQ(starter->immediateDone, 5);
}

} // namespace
