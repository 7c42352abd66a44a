// The session controller: pools, sampling tick, time-scale easing, clock, timer, lookups.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "content/TestArena.h"
#include "engine/Time.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "car/input/RelayGUIInput.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionRoom.h"
#include "replay/GameSessionPlayer.h"
#include "replay/PlayerRoomActions.h"
#include "session/arena/NetworkBall.h"

namespace {

using Controller = SessionFixture;

// The pools are filled when the session starts, which happens in the two frames the fixture steps
// through. The type ids prove that each pool holds its own kind of record.
TEST_F(Controller, StartFillsBothRecordPools) {
    EXPECT_EQ(session->freeBallActions.size(), 1200u);
    EXPECT_EQ(session->freeCarActions.size(), 7200u);
    EXPECT_EQ(session->freeCarActions.front()->TypeId, 3);
    EXPECT_EQ(session->freeBallActions.front()->TypeId, 2);
    ASSERT_TRUE(session->GoalSound);
    EXPECT_FALSE(session->GoalSound->activeSelf());
}

// Starting with 0.2 s already elapsed makes the first step due. The gap is eleven steps, not ten:
// ten steps of 0.02 s add up to 0.2 s, which is not yet enough for the next sample.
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
    // Compared exactly, because a scale of 1 is left alone while one below it is still multiplied
    // by the director factor, as the next test shows.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The factor acts only on a scale below 1: 0.5 with a factor of 0 gives 0, while 1.0 with the same
// factor stays at 1.
TEST_F(Controller, DirectorFactorScalesTheEasedValue) {
    struct Case { float scale; float factor; float expected; };
    const Case cases[] = {
        {0.5f, 0.0f, 0.0f},   // the director stands the game still
        {1.0f, 0.0f, 1.0f},   // a scale at 1 is never touched
        {1.5f, 0.5f, 1.5f},   // nor above
    };
    for (const Case& c : cases) {
        // Set afresh for each case, otherwise the result of the previous case would be the
        // starting scale.
        engine::Time::SetTimeScale(c.scale);
        Settings::DirectorTimeScale = c.factor;
        RunFrames(1, 0.02);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.expected) << c.scale << " x " << c.factor;
    }
}

// Ten steps of 0.02 s move the clock by 0.2 s. A full replay and a session marked IsReplay each
// stop it alone, which is why the first flag is cleared before the second is set. Stopped means
// not a single addition, hence the exact comparisons.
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

// The fraction is dropped, not rounded: 90.7 gives 90. In a multiplayer game the result is 300
// even though DefaultTime is still 90.7.
TEST_F(Controller, TimerTakesTheWholeSecondsOfTheMatchLength) {
    session->DefaultTime = 90.7f;
    session->ResetTimer();
    EXPECT_EQ(session->timeLeft, 90.0f);
    session->gameType = GameSession::GameType::Multiplayer;
    session->ResetTimer();
    EXPECT_EQ(session->timeLeft, 300.0f);
}

// Every value is first moved away from what the reset should leave, so a field the reset skipped
// would show up.
TEST_F(Controller, RoundResetClearsTheMatchState) {
    AddPlayer(1, FootballTeam::Red);
    session->CreateBall(1, 0, true);
    session->myBall->SetVisible(false);
    session->myBall->Freez(true);
    session->logicStarted = session->isGameOver = session->halfTime = session->statsRegistered = true;
    session->room->RedTeamScore = 3;
    session->room->BlueTeamScore = 2;
    session->restartCounter = 4;
    session->rInput->enableControls(true);
    // Earlier set-up may already have reset the input, so only the increase by one is checked.
    const int resets = session->rInput->resetCalls;
    session->Reset();
    EXPECT_FALSE(session->logicStarted || session->isGameOver || session->halfTime || session->statsRegistered);
    EXPECT_EQ(session->room->RedTeamScore + session->room->BlueTeamScore, 0);
    EXPECT_EQ(session->restartCounter, 15);
    EXPECT_FALSE(session->rInput->controlsEnabled);
    EXPECT_EQ(session->rInput->resetCalls, resets + 1);
    EXPECT_TRUE(session->myBall->visible);
    EXPECT_TRUE(log.Has("............... Do reset here ................"));
}

// The list is filled directly to get two players with one id. The lookup goes through it in order
// and stops at the first match; an unknown id gives null.
TEST_F(Controller, GetPlayerReturnsTheEarlierOfADoubledId) {
    auto first = std::make_shared<GameSessionPlayer>(false, 4, "first");
    auto second = std::make_shared<GameSessionPlayer>(false, 4, "second");
    session->playerList = {first, second};
    EXPECT_EQ(session->GetPlayer(4), first);
    EXPECT_EQ(session->GetPlayer(5), nullptr);
}

// Creating a car with mine set already makes it the player's car. Handing over the same one again
// only logs a message and leaves rigidPlayer as it was; the log is cleared first so that the
// message must come from this call.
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

// A Ref turns false once its object is gone, so it can be tested safely after the destruction. The
// cars and the ball go in two stages: inactive straight away, destroyed in the next frame.
TEST_F(Controller, DestroyingTheSessionDestroysItsCarsAndBall) {
    AddPlayer(1, FootballTeam::Red);
    engine::Ref<NetworkRigidbody> car = MakeCar(1, -1, true);
    session->CreateBall(1, 0, true);
    engine::Ref<NetworkBall> ball = session->myBall;
    ASSERT_TRUE(car);
    ASSERT_TRUE(ball);
    engine::DestroyImmediate(session->gameObject());
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->gameObject()->activeSelf());   // out of play at once
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    RunFrames(1);
    EXPECT_FALSE(car);
    EXPECT_FALSE(ball);
    EXPECT_EQ(GameSession::Instance.get(), nullptr);
    EXPECT_TRUE(GameSession::all.empty());
}

TEST_F(Controller, LeavingTheSessionSceneTakesItsCastAlong) {
    engine::SceneManager::LoadScene("SessionArena");
    RunFrames(2);
    // The scene brings its own session, so the pointer taken in SetUp must be replaced before the
    // helpers use it.
    session = GameSession::Instance.get();
    ASSERT_NE(session, nullptr);
    AddPlayer(1, FootballTeam::Red);
    engine::Ref<NetworkRigidbody> car = MakeCar(1, -1, true);
    session->CreateBall(1, 0, true);
    content::RegisterTestArenaScene();
    engine::SceneManager::LoadScene("TestArena");
    RunFrames(2);
    EXPECT_FALSE(car);
    EXPECT_EQ(GameSession::Instance.get(), nullptr);
}

// Records due at 2.0 run in order, so player 2 is the last one set, and the returned iterator
// stands on the first record not yet due.
TEST_F(Controller, ExecuteActionStartsTheDueRecordsAsAReplay) {
    AddPlayer(1, FootballTeam::Red);
    AddPlayer(2, FootballTeam::Blue);
    session->actions.clear();
    for (int i = 1; i <= 3; ++i) {
        auto a = std::make_shared<SetMyPlayerAction>();
        a->Id = i;
        a->TimeStart = a->TimeEnd = static_cast<float>(i);
        session->actions.push_back(a);
    }
    // With true as the last argument the records that ran are removed from the log. The later call
    // with false runs the third record and leaves it there, so the snapshot still finds one.
    auto next = session->ExecuteAction(2.0f, session->actions.begin(), true);
    EXPECT_EQ(session->player->id, 2);
    ASSERT_EQ(session->actions.size(), 1u);
    EXPECT_EQ(next, session->actions.begin());
    EXPECT_EQ((*next)->TimeStart, 3.0f);
    EXPECT_EQ(session->ExecuteAction(5.0f, next, false), session->actions.end());
    EXPECT_EQ(session->player, nullptr);   // no player 3

    // The snapshot holds its own copies of the records, so the two pointers differ.
    auto snapshot = session->Snapshot();
    EXPECT_EQ(snapshot->actions.size(), 1u);
    EXPECT_NE(snapshot->actions.front(), session->actions.front());
    EXPECT_TRUE(snapshot->name.empty());
}

// The car and the ball are destroyed directly, so the session still lists them. Pausing, counting
// down, ending the game and stepping must all pass over such dead entries.
TEST_F(Controller, WalksSurviveCarsAndBallsThatVanished) {
    AddPlayer(1, FootballTeam::Red);
    NetworkRigidbody* gone = MakeCar(1, -1, false);
    MakeCar(1, -2, false, {10, 0.5f, 0});
    session->CreateBall(1, 0, true);
    engine::DestroyImmediate(gone->gameObject());
    engine::DestroyImmediate(session->myBall->gameObject());
    session->PauseGame();
    session->ShowCount(0);
    session->ShowGameOver();
    Step(20);
    EXPECT_EQ(session->FindCar(-1), nullptr);
    ASSERT_NE(session->FindCar(-2), nullptr);
    // Drops the entries whose objects are gone: of two cars only -2 stays, and no ball.
    session->PruneObjects();
    EXPECT_EQ(session->cars.size(), 1u);
    EXPECT_TRUE(session->allBalls.empty());
}

} // namespace
