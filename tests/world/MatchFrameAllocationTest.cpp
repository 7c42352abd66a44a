// The offline two-against-two match after warm-up: frames in which the computer drivers jump
// and the ball hits the walls allocate nothing but the records the match keeps.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "replay/CarEventActions.h"
#include "session/GameSession.h"
#include "session/arena/ArenaMarkers.h"
#include "support/AllocationProbe.h"
#include "support/KeptRecords.h"
#include "support/SoccerMatch.h"

namespace {

constexpr int kSeed = 7;
// Well into open play (about two minutes): every car has jumped and the ball has hit a wall
// before; the next 300 frames hold more jumps and wall hits.
constexpr int kWarmUp = 5500;
constexpr int kCounted = 300;

TEST(MatchFrameAllocationTest, JumpsAndWallHitsAfterWarmUpAllocateOnlyTheRecordsTheMatchKeeps) {
    const bool logging = Debug::Enable;
    {
        SoccerMatch match(kSeed);
        Debug::Enable = false;
        ASSERT_TRUE(match.Start());
        match.Step(kWarmUp);
        const std::vector<HitWallEffect*> walls = engine::FindObjectsOfType<HitWallEffect>();
        ASSERT_FALSE(walls.empty());
        const std::size_t logged = match.session->actions.size();
        const KeptRecords records(*match.session);

        int wallEffects = 0;
        std::vector<const engine::GameObject*> shown(walls.size(), nullptr);
        const long long before = AllocationProbe::TotalAllocations();
        for (int frame = 0; frame < kCounted; ++frame) {
            match.Step();
            for (std::size_t i = 0; i < walls.size(); ++i) {
                const engine::GameObject* now = walls[i]->effectObj.get();
                if (now && now != shown[i]) ++wallEffects;
                shown[i] = now;
            }
        }
        const long long allocations = AllocationProbe::TotalAllocations() - before;
        // A clock, hit or jump record and its log node are new values, two allocations each;
        // a record of the profile's journal one.
        const long long kept =
            2 * static_cast<long long>(records.fresh()) + static_cast<long long>(records.journal());
        EXPECT_EQ(allocations - kept, 0);

        int jumps = 0;
        for (auto it = std::next(match.session->actions.begin(), static_cast<std::ptrdiff_t>(logged));
             it != match.session->actions.end(); ++it)
            jumps += dynamic_cast<const JumpAction*>(it->get()) != nullptr;
        EXPECT_GT(jumps, 0) << "no jump in the counted frames";
        EXPECT_GT(wallEffects, 0) << "no wall hit in the counted frames";
    }
    Debug::Enable = logging;
}

} // namespace
