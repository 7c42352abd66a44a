// Four computer drivers lapping "TestTrack", drawing off: once warm, their physics steps
// allocate nothing.
#include <vector>

#include "ai/BaseRacingLine.h"
#include "support/AllocationProbe.h"
#include "TrackFixture.h"

namespace {

using TrackFrameAllocationTest = TrackFixture;

TEST_F(TrackFrameAllocationTest, FourDriversStepWithoutAllocatingOnceWarm) {
    auto* line = engine::GameObject::Find("RacingLine")->GetComponent<BaseRacingLine>();
    ASSERT_NE(line, nullptr);
    std::vector<AICar> cars;
    for (int i = 0; i < 4; ++i) {
        const RacingLineNode n = line->GetNode(static_cast<float>(i) / 4.0f);
        cars.push_back(SpawnAt(n.position + engine::Vector3(0, 0.5f, 0), n.rotation));
    }
    Steps(900);   // warm-up: starts, first lookups, the drivers under way and their pools grown
    const engine::Vector3 before = cars.front().position();

    const long long allocations = AllocationProbe::TotalAllocations();
    Steps(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - allocations, 0);
    EXPECT_GT((cars.front().position() - before).magnitude(), 10.0f);   // really driving
}

} // namespace
