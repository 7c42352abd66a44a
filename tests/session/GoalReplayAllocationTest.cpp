// A goal replay of four cars and the ball playing its samples: once warm, its frames allocate
// nothing (each sample starts a routine, whose frame and state come from the routine pool).
#include <gtest/gtest.h>

#include <memory>

#include "SessionFixture.h"
#include "content/ReplayContent.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/StateActions.h"
#include "support/AllocationProbe.h"

namespace {

class GoalReplayAllocationTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        engine::RenderSystem::SetEnabled(false);
        content::RegisterReplayContent();
        content::BuildSoccerArenaGoals(false);
        content::BuildReplayObjects();
        engine::GameObject::Create("MainCamera")->AddComponent<engine::Camera>();
        for (int id = 1; id <= 4; ++id) {
            AddPlayer(id, id % 2 ? FootballTeam::Red : FootballTeam::Blue);
            MakeCar(id, 10 + id, id == 1, {static_cast<float>(id * 5), 0.5f, 30.0f});
        }
        session->SetMyPlayer(1);
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        session->mode = GameSession::Mode::SingleFree;
        session->logicStarted = true;
        Step(650);   // 13 s: the window below starts after the cars were made
    }
    void TearDown() override {
        engine::RenderSystem::SetEnabled(true);
        SessionFixture::TearDown();
    }
    // 12 s of samples behind the clock: the cars drive down the pitch, the ball ahead of them.
    void RecordWindow() {
        const float now = session->currentTime;
        for (int tick = 0; tick < 60; ++tick) {
            const float t = now - 12.0f + static_cast<float>(tick) * 0.2f;
            for (int car = 1; car <= 4; ++car) {
                auto s = std::make_shared<CarStateAction>();
                s->TimeStart = t;
                s->TimeEnd = t + 0.2f;
                s->CarId = 10 + car;
                s->Position = {static_cast<float>(car * 5), 0.5f, 30.0f - static_cast<float>(tick) * 0.3f};
                session->actions.push_back(s);
            }
            auto b = std::make_shared<BallStateAction>();
            b->TimeStart = t;
            b->TimeEnd = t + 0.2f;
            b->Position = {0, 2, 20.0f - static_cast<float>(tick) * 0.3f};
            session->actions.push_back(b);
        }
    }
};

TEST_F(GoalReplayAllocationTest, FramesOfAPlayingReplayAllocateNothingOnceWarm) {
    RecordWindow();
    const float now = session->currentTime;
    engine::Ref<GameSession> replay(session->CreateReplaySession(now - 12.0f, now));
    ASSERT_TRUE(replay);
    session->StartRoutine(session->PlayReplay(replay.get(), now - 12.0f, now, now - 4.0f, 11));
    Step(250);   // warm: the replay's cars made and their lights started, samples under way
    NetworkRigidbody* car = replay->FindCar(11);
    ASSERT_TRUE(car);
    const float zBefore = car->transform()->position().z;

    const long long before = AllocationProbe::TotalAllocations();
    Step(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    ASSERT_TRUE(replay);   // still playing: 12 s at 0.02 s a frame
    EXPECT_LT(car->transform()->position().z, zBefore - 1.0f);   // the car followed its samples
}

} // namespace
