// Four computer drivers after the ball in the test arena, with the session recording: once the
// first hits have happened, frames allocate nothing but the hit and jump records they keep.
#include <gtest/gtest.h>


#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"
#include "support/KeptRecords.h"
#include "support/SoccerDriversScene.h"

namespace {

constexpr double kDriverStep = 0.02;

class SoccerDriversAllocationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BuildSoccerDriversArena(static_cast<float>(kDriverStep));
        session = GameSession::Instance.get();
        RunFrames(2, kDriverStep);
        PlaceFourCarsAndBall(*session, "AIcars/Jetfire", true);
    }
    void TearDown() override {
        GameManager::IsFullReplay = false;
        QualityManager::ResetForTests();
        EngineFixture::TearDown();
    }
    GameSession* session = nullptr;
};

TEST_F(SoccerDriversAllocationTest, FramesAfterTheFirstHitsAllocateOnlyTheRecordsTheyKeep) {
    ASSERT_NE(session, nullptr);
    RunFrames(1000, kDriverStep);   // the kick-off wait, then the first hits, bounces and colours
    const KeptRecords records(*session);

    const long long before = AllocationProbe::TotalAllocations();
    RunFrames(300, kDriverStep);
    const long long allocations = AllocationProbe::TotalAllocations() - before;
    // Motion samples come from the session's pools; a hit or jump record and its log node
    // are new values, two allocations each.
    const long long kept = 2 * static_cast<long long>(records.fresh());
    EXPECT_EQ(allocations - kept, 0);
    EXPECT_GT(records.gained(), 0u);   // the drivers really played
}

} // namespace
