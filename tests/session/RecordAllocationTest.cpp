// Recorded events once warm: a clock record every frame costs the record and its node in the
// log and nothing more (its apply routine's frames and state come from the routine pool and go
// back to it when the routine ends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "SessionFixture.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "support/AllocationProbe.h"

namespace {

class RecordAllocationTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        engine::RenderSystem::SetEnabled(false);
        AddPlayer(1, FootballTeam::Red);
        AddPlayer(2, FootballTeam::Blue);
        MakeCar(1, 11, true, {0, 0.5f, 0});
        other = MakeCar(2, 12, false, {10, 0.5f, 0});
        session->SetMyPlayer(1);
        session->logicStarted = true;
        Step(100);   // the cars settle on the ground
    }
    void TearDown() override {
        engine::RenderSystem::SetEnabled(true);
        SessionFixture::TearDown();
    }
    std::size_t Pooled() const { return session->freeCarActions.size() + session->freeBallActions.size(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->SetTime(90.0f - static_cast<float>(++frame) * 0.02f);
            Step();
        }
    }
    NetworkRigidbody* other = nullptr;
    int frame = 0;
};

TEST_F(RecordAllocationTest, ClockRecordsCostTheirRecordAndLogNodeOnly) {
    ASSERT_TRUE(other);
    Frames(100);   // warm: the routine pool and the kept lists have grown

    const std::size_t logBefore = session->actions.size();
    const std::size_t poolBefore = Pooled();
    const long long before = AllocationProbe::TotalAllocations();
    Frames(300);
    const long long allocations = AllocationProbe::TotalAllocations() - before;
    const std::size_t gained = session->actions.size() - logBefore;
    const std::size_t fromPools = poolBefore - std::min(poolBefore, Pooled());
    ASSERT_GE(gained, 300u);   // a clock record a frame
    EXPECT_EQ(allocations - 2 * static_cast<long long>(gained - fromPools), 0);
}

} // namespace
