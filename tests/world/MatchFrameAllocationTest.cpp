// The offline two-against-two match after warm-up: frames in which the drivers jump and the
// ball hits the walls allocate nothing but the records the match keeps.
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
constexpr int kCounted = 300;

struct Window {
    long long allocations = 0;   // less the records the match keeps
    int jumps = 0;
    int wallEffects = 0;
    std::size_t journal = 0;     // records the profile queued (the driven car's landings)
};

// Plays kCounted frames and counts what the step itself allocates and what happened.
Window Count(SoccerMatch& match, const std::vector<HitWallEffect*>& walls) {
    Window w;
    const std::size_t logged = match.session->actions.size();
    const KeptRecords records(*match.session);
    std::vector<const engine::GameObject*> shown(walls.size(), nullptr);
    const long long before = AllocationProbe::TotalAllocations();
    for (int frame = 0; frame < kCounted; ++frame) {
        match.Step();
        for (std::size_t i = 0; i < walls.size(); ++i) {
            const engine::GameObject* now = walls[i]->effectObj.get();
            if (now && now != shown[i]) ++w.wallEffects;
            shown[i] = now;
        }
    }
    const long long allocations = AllocationProbe::TotalAllocations() - before;
    // A clock, hit or jump record and its log node are new values, two allocations each;
    // a record of the profile's journal one.
    w.journal = records.journal();
    w.allocations = allocations - 2 * static_cast<long long>(records.fresh()) - static_cast<long long>(records.journal());
    for (auto it = std::next(match.session->actions.begin(), static_cast<std::ptrdiff_t>(logged));
         it != match.session->actions.end(); ++it)
        w.jumps += dynamic_cast<const JumpAction*>(it->get()) != nullptr;
    return w;
}

// Two spans of open play: the match's first jumps (the driven car's own landing, its camera
// shake, a burst of sparks), then, about two minutes in, jumps, a car's first air blast and
// the ball hitting the walls.
TEST(MatchFrameAllocationTest, JumpsAndWallHitsAfterWarmUpAllocateOnlyTheRecordsTheMatchKeeps) {
    const bool logging = Debug::Enable;
    {
        SoccerMatch match(kSeed);
        Debug::Enable = false;
        ASSERT_TRUE(match.Start());
        const std::vector<HitWallEffect*> walls = engine::FindObjectsOfType<HitWallEffect>();
        ASSERT_FALSE(walls.empty());
        match.Step(2500);
        const Window first = Count(match, walls);
        EXPECT_EQ(first.allocations, 0);
        EXPECT_GT(first.jumps, 0) << "no jump in the first span";
        EXPECT_GT(first.journal, 0u) << "the driven car did not land in the first span";
        match.Step(5500 - 2500 - kCounted);
        const Window later = Count(match, walls);
        EXPECT_EQ(later.allocations, 0);
        EXPECT_GT(later.jumps, 0) << "no jump in the later span";
        EXPECT_GT(later.wallEffects, 0) << "no wall hit in the later span";
    }
    Debug::Enable = logging;
}

} // namespace
