// The session controller: pools, sampling tick, time-scale easing, clock, timer, lookups.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/arena/NetworkBall.h"

namespace {

using Controller = SessionFixture;

TEST_F(Controller, StartFillsBothRecordPools) {
    EXPECT_EQ(session->freeBallActions.size(), 1200u);
    EXPECT_EQ(session->freeCarActions.size(), 7200u);
    EXPECT_EQ(session->freeCarActions.front()->TypeId, 3);
    EXPECT_EQ(session->freeBallActions.front()->TypeId, 2);
    ASSERT_TRUE(session->GoalSound);
    EXPECT_FALSE(session->GoalSound->activeSelf());
}

TEST_F(Controller, StateSamplesAreDueOnSteps1_12_23) {
    session->recordElapsed = 0.2f;
    session->recordTicks = 0;
    std::vector<int> due;
    for (int step = 1; step <= 30; ++step) {
        const int before = session->recordTicks;
        Step();
        if (session->recordTicks != before) due.push_back(step);
    }
    EXPECT_EQ(due, (std::vector<int>{1, 12, 23}));
}

TEST_F(Controller, SlowMotionFallsToATenthHoldsAndReturnsToExactlyOne) {
    const double dt = 1.0 / 60.0;
    session->slowMotion();
    EXPECT_FLOAT_EQ(session->slowFor, 0.75f);
    RunFrames(1, dt);
    EXPECT_NEAR(engine::Time::timeScale(), 1.0f - 2.0f * static_cast<float>(dt), 1e-4f);
    RunFrames(40, dt);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_GT(session->slowFor, 0.0f);   // held while the slow motion lasts
    while (session->slowFor > 0.0f) RunFrames(1, dt);
    RunFrames(60, dt);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Controller, DirectorFactorScalesTheEasedValue) {
    struct Case { float scale; float factor; float expected; };
    const Case cases[] = {
        {0.5f, 0.0f, 0.0f},   // the director stands the game still
        {1.0f, 0.0f, 1.0f},   // a scale at 1 is never touched
        {1.5f, 0.5f, 1.5f},   // nor above
    };
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.scale);
        Settings::DirectorTimeScale = c.factor;
        RunFrames(1, 0.02);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.expected) << c.scale << " x " << c.factor;
    }
}

TEST_F(Controller, ClockRunsOnlyInALiveSession) {
    const float before = session->currentTime;
    Step(10);
    EXPECT_NEAR(session->currentTime - before, 0.2f, 1e-4f);
    GameManager::IsFullReplay = true;
    const float held = session->currentTime;
    Step(10);
    EXPECT_EQ(session->currentTime, held);
    GameManager::IsFullReplay = false;
    session->IsReplay = true;
    Step(10);
    EXPECT_EQ(session->currentTime, held);
}

TEST_F(Controller, TimerTakesTheWholeSecondsOfTheMatchLength) {
    session->DefaultTime = 90.7f;
    session->ResetTimer();
    EXPECT_EQ(session->timeLeft, 90.0f);
    session->gameType = GameSession::GameType::Multiplayer;
    session->ResetTimer();
    EXPECT_EQ(session->timeLeft, 300.0f);
}

TEST_F(Controller, GetPlayerReturnsTheEarlierOfADoubledId) {
    auto first = std::make_shared<GameSessionPlayer>(false, 4, "first");
    auto second = std::make_shared<GameSessionPlayer>(false, 4, "second");
    session->playerList = {first, second};
    EXPECT_EQ(session->GetPlayer(4), first);
    EXPECT_EQ(session->GetPlayer(5), nullptr);
}

TEST_F(Controller, PlayerCarOfItsOwnCarLogs) {
    AddPlayer(1, FootballTeam::Red);
    NetworkRigidbody* car = MakeCar(1, -1, true);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(session->PlayerCar(), car->gameObject());
    EXPECT_EQ(session->rigidPlayer.get(), car);
    log.Clear();
    session->SetPlayerCar(car->gameObject());
    EXPECT_TRUE(log.Has("same player car"));
    EXPECT_EQ(session->rigidPlayer.get(), car);
}

TEST_F(Controller, DestroyingTheSessionDestroysItsCarsAndBall) {
    AddPlayer(1, FootballTeam::Red);
    engine::Ref<NetworkRigidbody> car = MakeCar(1, -1, true);
    session->CreateBall(1, 0, true);
    engine::Ref<NetworkBall> ball = session->myBall;
    ASSERT_TRUE(car);
    ASSERT_TRUE(ball);
    engine::DestroyImmediate(session->gameObject());
    EXPECT_FALSE(car);
    EXPECT_FALSE(ball);
    EXPECT_EQ(GameSession::Instance.get(), nullptr);
    EXPECT_TRUE(GameSession::all.empty());
}

} // namespace
