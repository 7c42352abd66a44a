// Four computer drivers after the ball in the test arena, with the session recording: once the
// first hits have happened, frames allocate nothing but the hit and jump records they keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/AICarsContent.h"
#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "content/TestArena.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

constexpr double kDriverStep = 0.02;

class SoccerDriversAllocationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QualityManager::SetMeasuredForTests(150);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kDriverStep));
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::RegisterAICarsContent();
        content::BuildTestArena();
        content::BuildSessionObjects();
        content::BuildSoccerArenaGoals();
        session = GameSession::Instance.get();
        RunFrames(2, kDriverStep);
        const engine::Vector3 spots[] = {{-15, 0.5f, -40}, {15, 0.5f, -60}, {-15, 0.5f, 40}, {15, 0.5f, 60}};
        for (int i = 0; i < 4; ++i) {
            auto p = std::make_shared<GameSessionPlayer>(false, i + 1, "P" + std::to_string(i + 1));
            p->team = i < 2 ? FootballTeam::Red : FootballTeam::Blue;
            session->AddPlayers({p});
            auto rot = engine::Quaternion::Euler(engine::Vector3(0, i < 2 ? 0.0f : 180.0f, 0));
            session->CreateCar(i + 1, i + 1, true, "AIcars/Jetfire", spots[i], rot, true, "");
        }
        session->CreateBall(1, 100, true);
        session->goCounterDone = true;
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
    const std::size_t records = session->actions.size();
    const std::size_t pooled = session->freeCarActions.size() + session->freeBallActions.size();

    const long long before = AllocationProbe::TotalAllocations();
    RunFrames(300, kDriverStep);
    const long long allocations = AllocationProbe::TotalAllocations() - before;
    // Motion samples come from the session's pools; a hit or jump record and its log node
    // are new values, two allocations each.
    const std::size_t gained = session->actions.size() - records;
    const std::size_t fromPools = pooled - std::min(pooled, session->freeCarActions.size() + session->freeBallActions.size());
    const long long kept = 2 * static_cast<long long>(gained - std::min(gained, fromPools));
    EXPECT_EQ(allocations - kept, 0);
    EXPECT_GT(gained, 0u);   // the drivers really played
}

} // namespace
