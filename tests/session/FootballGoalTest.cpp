// The arena's goals: detection with its double-goal guard, the resting ball and the hidden
// ball, pool shots and long goals, capture ownership, boards, effects, crowd and explosion.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "SessionFixture.h"
#include "car/vehicle/CarControl.h"
#include "content/SoccerArena.h"
#include "replay/ObjectActions.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/MeshAnimator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

// Sets up an arena with Ann on red in the local car 7, and Bob and Cat on blue in cars 8 and 9.
// Tests either move the ball and let physics find the trigger, or set the clock and call the
// goal's zone methods directly, which makes exact time limits testable.
class GoalTriggers : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::RegisterSoccerArena();
        NetworkBall::Reset();
        // Capture() is virtual and SetUp runs on the finished object, so a derived fixture's
        // answer already picks the pitch, the goals and the mode here.
        content::BuildSoccerPitch(Capture(), false);
        content::BuildSoccerArenaGoals(Capture());
        ann = AddPlayer(1, FootballTeam::Red, "Ann");
        bob = AddPlayer(2, FootballTeam::Blue, "Bob");
        cat = AddPlayer(3, FootballTeam::Blue, "Cat");
        session->SetMyPlayer(1);
        // The cars are parked at x 40 or -40, away from the middle line where the ball is placed,
        // so that no stray contact adds a hit.
        mine = MakeCar(1, 7, true, {-40, 0.5f, -30});
        MakeCar(2, 8, false, {40, 0.5f, 30});
        MakeCar(3, 9, false, {40, 0.5f, -30});
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        session->mode = Capture() ? GameSession::Mode::MultiplayerCaptureTheField : GameSession::Mode::SingleFree;
        Step(2);
        ball = session->myBall.get();
        ASSERT_NE(ball, nullptr);
        red = FootballGoal::Get(0);
        blue = FootballGoal::Get(1);
        ASSERT_TRUE(red && blue);
    }
    void TearDown() override {
        // A test can register a client that lives on its own stack; this clears the pointer even
        // when an assertion ended the test early.
        platform::RoomClient::SetGame(nullptr);
        SessionFixture::TearDown();
    }
    virtual bool Capture() const { return false; }

    // A recorded ball hit by a car at the given clock (the ball keeps still).
    void HitAt(int carId, float clock, Vector3 vel = Vector3::zero()) {
        // The clock is set first because the hit is logged at the session's current time.
        session->currentTime = clock;
        session->BallHit(carId, vel);
    }
    // Body and transform are both moved, so physics and scene agree at once, and the cleared
    // velocity keeps the ball from drifting on.
    void Place(Vector3 at) {
        ball->rigidbody->SetPosition(at);
        ball->transform()->SetPosition(at);
        ball->rigidbody->SetVelocity(Vector3::zero());
    }
    // Searches from the newest record back and returns null when no goal is logged; the pointer
    // belongs to the log.
    GotFootballGoalAction* LastGoal() const {
        for (auto it = session->actions.rbegin(); it != session->actions.rend(); ++it) {
            if ((*it)->TypeId == 25) return static_cast<GotFootballGoalAction*>(it->get());
        }
        return nullptr;
    }
    int Goals() const { return TypeCount(25); }
    // The goal tests the ball's own collider now, at the clock given.
    void EnterAt(FootballGoal* goal, float clock) {
        session->currentTime = clock;
        goal->OnZoneEnter(ball->collider.get());
    }

    std::shared_ptr<GameSessionPlayer> ann, bob, cat;
    NetworkRigidbody* mine = nullptr;
    NetworkBall* ball = nullptr;
    FootballGoal* red = nullptr;
    FootballGoal* blue = nullptr;
};

// Goes through the physics trigger: the ball is put into the goal and three steps must find it
// there.
TEST_F(GoalTriggers, TheBallMovedIntoTheRedGoalScoresOnceForTheHitter) {
    HitAt(7, 1.0f);
    Place(red->FreezePosition());
    Step(3);
    ASSERT_EQ(Goals(), 1);
    GotFootballGoalAction* goal = LastGoal();
    // GoalTeam names the side whose goal was entered, not the scorer's; here both happen to be
    // red.
    EXPECT_EQ(goal->GoalTeam, 1);
    EXPECT_EQ(goal->ByPlayerId, 1);
    // HitTime is the span since the hit, not a clock: a hit at 1.0 and a goal at T give T - 1.
    EXPECT_NEAR(goal->HitTime, goal->TimeStart - 1.0f, 1e-4f);
    EXPECT_FALSE(goal->PoolShotGoal);
    EXPECT_FALSE(goal->LongGoal);
    // The trigger stamps the goal; the goal sequence stamps it again a frame later.
    EXPECT_NEAR(session->lastGoalTime, goal->TimeStart, 0.05f);
    EXPECT_TRUE(log.Contains("Trigger goal false"));
    // Lying there (visible) for 20 s more: the stay counts only from 25 s on.
    RunGameSeconds(20.0, 0.02);
    EXPECT_EQ(Goals(), 1);
}

// With the last goal at 10 s, an entry is refused 4.9 s later and counts at 5.0; a ball that stays
// is refused at 24.9 and counts at 25.0. Both limits are inclusive. A refused contact leaves
// lastGoalTime at 10, so touching the goal again does not prolong the guard.
TEST_F(GoalTriggers, DoubleGoalGuardAndTheRestingBall) {
    HitAt(7, 1.0f);
    struct Row { float after; bool stay; int goals; };
    const Row rows[] = {{4.9f, false, 0}, {5.0f, false, 1}, {24.9f, true, 0}, {25.0f, true, 1}};
    for (const Row& row : rows) {
        // Put back for each row, since a goal in the row before has moved it.
        session->lastGoalTime = 10.0f;
        const int before = Goals();
        session->currentTime = 10.0f + row.after;
        if (row.stay) red->OnZoneStay(ball->collider.get());
        else red->OnZoneEnter(ball->collider.get());
        EXPECT_EQ(Goals() - before, row.goals) << row.after << (row.stay ? " stay" : " entry");
        EXPECT_FLOAT_EQ(session->lastGoalTime, row.goals ? 10.0f + row.after : 10.0f);
    }
}

// lastGoalTime starts at -10, so from 20 s on both time guards are open and each refusal here must
// come from the case being tested.
TEST_F(GoalTriggers, WhatScoresNothing) {
    // No hit in the log yet.
    EnterAt(red, 20.0f);
    EXPECT_EQ(Goals(), 0);
    HitAt(7, 21.0f);
    // A car in the trigger.
    session->currentTime = 22.0f;
    // The collider belongs to Bob's car; the goal has to tell it from the ball's own.
    red->OnZoneEnter(session->FindCar(8)->GetComponentInChildren<engine::Collider>());
    EXPECT_EQ(Goals(), 0);
    // A full replay.
    GameManager::IsFullReplay = true;
    EnterAt(red, 23.0f);
    GameManager::IsFullReplay = false;
    EXPECT_EQ(Goals(), 0);
    // The ball held hidden after a goal.
    ball->SetVisible(false);
    EnterAt(red, 24.0f);
    red->OnZoneStay(ball->collider.get());
    EXPECT_EQ(Goals(), 0);
    // Still the starting value: none of the refused contacts stamped a goal, so the visible ball
    // can score at 25 s.
    EXPECT_FLOAT_EQ(session->lastGoalTime, -10.0f);
    ball->SetVisible(true);
    EnterAt(red, 25.0f);
    EXPECT_EQ(Goals(), 1);
}

// No car has the id 99, so no player can be found. The goal is recorded all the same, with the
// largest 32-bit integer in place of a player id.
TEST_F(GoalTriggers, AnUnknownCarScoresForNobody) {
    HitAt(99, 1.0f);
    EnterAt(blue, 3.0f);
    EXPECT_TRUE(log.Has("byPlayer is null!"));
    ASSERT_EQ(Goals(), 1);
    EXPECT_EQ(LastGoal()->ByPlayerId, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(LastGoal()->GoalTeam, 2);
}

TEST_F(GoalTriggers, PoolShotTable) {
    struct Row {
        const char* name;
        float carHitAt;                    // the local car's bump, the scorer hits at 10
        int bumped;                        // the car bumped: 2 Bob (the scorer), 3 Cat
        int scorerCar;                     // 8 Bob's, 7 the local one
        bool intoBlue;                     // the opponents' goal of the local (red) team
        Vector3 carVel;
        bool pool;
    };
    const Row rows[] = {
        {"all hold", 8.1f, 2, 8, true, {0, 0, 3}, true},
        {"2.0 s before", 8.0f, 2, 8, true, {0, 0, 3}, false},
        {"another car", 8.1f, 3, 8, true, {0, 0, 3}, false},
        {"own goal", 8.1f, 2, 8, false, {0, 0, 3}, false},
        {"dot 0", 8.1f, 2, 8, true, {3, 0, 0}, false},
        {"local scorer", 8.1f, 2, 7, true, {0, 0, 3}, false},
    };
    float clock = 0.0f;
    for (const Row& row : rows) {
        // The rows lie 100 s apart, so the double-goal guard cannot refuse a later one.
        clock += 100.0f;
        // Bumps of earlier rows are dropped, leaving one candidate for each goal.
        mine->carHits.clear();
        mine->carHits.push_back({row.bumped == 2 ? bob : cat, row.carVel, clock + row.carHitAt});
        // The ball leaves along z. A bump of {0, 0, 3} against {0, 0, 5} has the dot product 15
        // and passes, while {3, 0, 0} gives 0 and fails.
        HitAt(row.scorerCar, clock + 10.0f, {0, 0, 5});
        EnterAt(row.intoBlue ? blue : red, clock + 11.0f);
        ASSERT_NE(LastGoal(), nullptr) << row.name;
        EXPECT_EQ(LastGoal()->PoolShotGoal, row.pool) << row.name;
    }
    EXPECT_TRUE(log.Contains("=========================== check pool shot timediff "));
}

// The blue goal lies 90 m from the centre on the positive z side. A strike from the centre itself
// is 90 m away and not long; from 0.5 m further back it is 90.5 m away and long, so the limit is
// exclusive.
TEST_F(GoalTriggers, ALongGoalIsStruckBeyondHalfCourt) {
    const Vector3 centre = session->CenterSpawn->transform()->position();
    struct Row { float beyond; bool longGoal; };
    float clock = 0.0f;
    for (const Row row : {Row{0.0f, false}, Row{0.5f, true}}) {
        clock += 100.0f;
        // The hit supplies scorer and time. The place it was struck from is written in afterwards,
        // because the ball itself does not move in this test.
        HitAt(7, clock);
        // Half court: from the blue goal to the centre spawn, 90 m.
        ann->lastBallHitPos = centre + Vector3(0, 0, -row.beyond);
        EnterAt(blue, clock + 1.0f);
        EXPECT_EQ(LastGoal()->LongGoal, row.longGoal) << row.beyond;
    }
    EXPECT_TRUE(log.Contains("half court length : 90"));
}

// Two clients share an in-process hub. The one that made the room is its master, and the game is
// given the other one. Its goal still stamps lastGoalTime, which keeps the guard working locally,
// but neither a record nor a log line follows.
TEST_F(GoalTriggers, OnlineOnlyTheMasterHandsTheGoalOff) {
    platform::RoomHub hub;
    platform::RoomClient master(hub.Connector()), other(hub.Connector());
    for (auto* c : {&master, &other}) c->ConnectToRegion("eu");
    // Both clients are served in turn several times, so that requests and their answers get
    // through before the next call relies on them.
    auto service = [&] { for (int i = 0; i < 5; ++i) { master.Service(); other.Service(); } };
    service();
    master.CreateRoom("r", {});
    service();
    other.JoinRoom("r");
    service();
    ASSERT_TRUE(other.InRoom());
    platform::RoomClient::SetGame(&other);
    session->gameType = GameSession::GameType::Multiplayer;
    session->mode = GameSession::Mode::Multiplayer;
    HitAt(7, 1.0f);
    EnterAt(red, 10.0f);
    EXPECT_FLOAT_EQ(session->lastGoalTime, 10.0f);
    EXPECT_EQ(Goals(), 0);
    EXPECT_FALSE(log.Contains("Trigger goal"));
    // Both clients are locals, so the static pointer has to be cleared before they go out of
    // scope.
    platform::RoomClient::SetGame(nullptr);
}

// A goal's board tells about the side that attacks it: the red goal shows the last blue scorer and
// the blue score, and the blue goal the reverse.
TEST_F(GoalTriggers, BoardsCycleNameAndScoreEveryThreeSeconds) {
    session->room->BlueTeamScore = 3;
    session->room->RedTeamScore = 2;
    session->lastBlueGoalerName = "Bob";
    session->lastRedGoalerName = "Ann";
    for (FootballGoal* goal : {red, blue}) {
        // The cycle already running is stopped and restarted by hand, so both boards begin with
        // the name at the same moment.
        goal->CancelInvoke("boardShow");
        goal->showScore = false;
        goal->boardShow();
    }
    EXPECT_EQ(red->Board->text(), "Bob");
    EXPECT_EQ(blue->Board->text(), "Ann");
    // Just past the first change at 3 s; the next run reaches 6.01 s, just past the second.
    RunGameSeconds(3.01, 0.02);
    EXPECT_EQ(red->Board->text(), "Blue Team : 3");
    EXPECT_EQ(blue->Board->text(), "Red Team : 2");
    RunGameSeconds(3.0, 0.02);
    EXPECT_EQ(red->Board->text(), "Bob");
    // A side without players counts 0.
    session->RemovePlayers(std::vector<std::int32_t>{2, 3});
    // Starting from -1 shows that the 0 was written. Bob and Cat were all of blue, so its side
    // gives 0 although the room still holds 3, while red keeps its 2.
    std::int32_t r = -1, b = -1;
    session->calculateTeamScores(r, b);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(b, 0);
}

// The goal effect must still be on at 9.9 s and off at 10.1 s.
TEST_F(GoalTriggers, EffectsSwitchOffAfterTheirTime) {
    red->spawnEffect(red->transform()->position());
    EXPECT_TRUE(red->goalEffect->activeSelf());
    RunGameSeconds(9.9, 0.02);
    EXPECT_TRUE(red->goalEffect->activeSelf());
    RunGameSeconds(0.2, 0.02);
    EXPECT_FALSE(red->goalEffect->activeSelf());
    red->spawnBounceEffect({1, 2, 3});
    EXPECT_TRUE(red->bounceEffect->activeSelf());
    // Taking the bounce effect away makes the next call use its fallback.
    red->bounceEffect = nullptr;
    red->spawnBounceEffect({1, 2, 3});   // without one: the own-goal effect
    EXPECT_TRUE(red->selfGoalEffect->activeSelf());
}

// The explosion object is static and shared by both goals: the first effect loads it, and the
// second only moves it and shows it again.
TEST_F(GoalTriggers, TheExplosionLoadsOnceAndHidesAfterThreeSeconds) {
    red->spawnEffect({0, 2, -80});
    // The explosion is not expected at once; it gets two frames to appear.
    RunFrames(2, 0.02);
    ASSERT_TRUE(FootballGoal::explosionObj);
    engine::GameObject* first = FootballGoal::explosionObj.get();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(FootballGoal::explosion);
    EXPECT_EQ(first->transform()->position(), Vector3(0, 2, -80));
    RunGameSeconds(1.0, 0.02);
    blue->spawnEffect({0, 2, 80});
    EXPECT_EQ(FootballGoal::explosionObj.get(), first);
    EXPECT_EQ(first->transform()->position(), Vector3(0, 2, 80));
    EXPECT_TRUE(first->activeSelf());
    // Each run hides it 3 s after its own start: the first one's end hides it.
    RunGameSeconds(1.9, 0.02);
    EXPECT_TRUE(first->activeSelf());
    // This ends about 3.14 s after the first start but only 2.1 s after the second, so it is the
    // first run's end that hides the object.
    RunGameSeconds(0.2, 0.02);
    EXPECT_FALSE(first->activeSelf());
}

// Only the red goal has a crowd, of two. Cheers at 0 s and 5 s are checked at 10.5 s, when the
// first cheer's calm would be due but must have been dropped, and at 15.1 s, just over 10 s after
// the second, when the calm has come.
TEST_F(GoalTriggers, TheCrowdCheersAndASecondCheerPushesTheCalmBack) {
    ASSERT_EQ(red->meshAnimators.size(), 2u);
    EXPECT_TRUE(blue->meshAnimators.empty());
    blue->doCheerAnimation();   // no crowd: nothing
    red->doCheerAnimation();
    for (const auto& a : red->meshAnimators) EXPECT_EQ(a->currentAnimation(), "SoccerCheerStanding");
    RunGameSeconds(5.0, 0.02);
    red->doCheerAnimation();
    RunGameSeconds(5.5, 0.02);
    for (const auto& a : red->meshAnimators) EXPECT_EQ(a->currentAnimation(), "SoccerCheerStanding");
    RunGameSeconds(4.6, 0.02);
    for (const auto& a : red->meshAnimators) EXPECT_EQ(a->currentAnimation(), "SoccerCheer");
}

// Runs the same set-up with the capture pitch, goals and mode. Goals are logged here as records of
// type 26, so Goals(), which counts type 25, does not see them.
class CaptureTriggers : public GoalTriggers {
protected:
    bool Capture() const override { return true; }
    int CaptureGoals() const { return TypeCount(26); }
};

// Red already holds this goal, so Ann's ball is thrown back: no record, no stamp, only a new
// velocity.
TEST_F(CaptureTriggers, TheHoldersBallBouncesOffItsOwnGoal) {
    session->redGoalsCaptured.push_back(red);
    HitAt(7, 1.0f);
    // One metre to the side, so the ball's place gives the bounce a sideways part to check.
    const Vector3 at = red->FreezePosition() + Vector3(1, 0, 0);
    Place(at);
    EnterAt(red, 10.0f);
    EXPECT_EQ(CaptureGoals(), 0);
    EXPECT_FLOAT_EQ(session->lastGoalTime, -10.0f);
    // The bounce points from the goal's position to the ball, at a speed of 25.
    const Vector3 away = (at - red->transform()->position()).normalized() * 25.0f;
    EXPECT_LT(Vector3::Distance(ball->rigidbody->velocity(), away), 1e-3f);
    // Another team's goal scores.
    EnterAt(FootballGoal::Get(2), 11.0f);
    // Only 1 s after the bounce, yet it counts, because the refused entry did not arm the
    // double-goal guard.
    EXPECT_EQ(CaptureGoals(), 1);
}

// In the test before, the bounce ends the entry. Here, with no car to be found for the hit, the
// entry goes on from the bounce to the goal record.
TEST_F(CaptureTriggers, WithoutTheScorersCarTheBallIsReflectedAndTheGoalCounts) {
    HitAt(99, 1.0f);
    Place(red->FreezePosition());
    EnterAt(red, 10.0f);
    EXPECT_TRUE(red->bounceEffect->activeSelf());   // reflected; the goal then stops the ball
    EXPECT_EQ(CaptureGoals(), 1);
}

// Only red and blue can hold a goal, with their name, colour and glow. None and Green both show
// the white marks and no glow.
TEST_F(CaptureTriggers, CaptureStateTable) {
    struct Row { FootballTeam team; const char* text; engine::Color colour; bool redGlow, blueGlow; };
    const Row rows[] = {
        {FootballTeam::Blue, "Bob", {0, 0, 1, 1}, false, true},
        {FootballTeam::Red, "Bob", {1, 0, 0, 1}, true, false},
        {FootballTeam::None, ">>>> <<<<", {1, 1, 1, 1}, false, false},
        {FootballTeam::Green, ">>>> <<<<", {1, 1, 1, 1}, false, false},
    };
    for (const Row& row : rows) {
        // The rows act on one goal, so each one also checks that the previous holder's glow and
        // colour are gone.
        red->SetCaptureState("Bob", row.team);
        EXPECT_EQ(red->Team, row.team);
        EXPECT_EQ(red->Board->text(), row.text);
        EXPECT_EQ(red->Board->color(), row.colour);
        EXPECT_EQ(red->redEffect->activeSelf(), row.redGlow);
        EXPECT_EQ(red->blueEffect->activeSelf(), row.blueGlow);
    }
    EXPECT_EQ(red->capturedByName, "Bob");   // the last row: a team that holds nothing keeps it
    // Captured again first, so the reset has a name and a glow to clear.
    red->SetCaptureState("Bob", FootballTeam::Red);
    red->ResetCaptureFootballTeam();
    EXPECT_EQ(red->capturedByName, "");
    EXPECT_EQ(red->Board->text(), ">>>> <<<<");
    EXPECT_FALSE(red->redEffect->activeSelf());
    EXPECT_FALSE(red->blueEffect->activeSelf());
    // The board cycle does not run in capture; an uncaptured goal shows the marks.
    red->Board->SetText("x");
    red->boardShow();
    EXPECT_EQ(red->Board->text(), ">>>> <<<<");
    // With a car id set the goal counts as captured, and boardShow leaves the text as it is.
    red->LastCarId = 7;
    red->Board->SetText("x");
    red->boardShow();
    EXPECT_EQ(red->Board->text(), "x");
}

} // namespace

namespace {

using engine::Vector3;

// Headless: the player car at full throttle drives the ball from 10 m out into the red goal.
class DrivenGoal : public GoalTriggers {};

// The car starts at z -72, turned to face -z, with the ball 8 m ahead, so a real push through the
// physics must produce the goal. It checks the trigger, the scorer and the guard together, for up
// to 1500 steps or 30 s.
TEST_F(DrivenGoal, TheCarDrivesTheBallInAndTheRestingBallScoresOnce) {
    // The car belongs to player 1, which makes Ann the scorer although this is not her parked car.
    auto create = session->CreateCar(1, 17, true, "Dodge_Challenger", {0, 0.5f, -72},
                                     engine::Quaternion::Euler(0, 180, 0), false, "paint");
    NetworkRigidbody* driver = create->rigid.get();
    ASSERT_NE(driver, nullptr);
    Place({0, 2, -80});
    Step(5);
    int steps = 0;
    for (; steps < 1500 && Goals() == 0; ++steps) {
        // Full throttle until the ball is on its way, then the brakes.
        const bool push = ball->transform()->position().z > -84.0f;
        driver->carControl->motorInput = push ? 1.0f : 0.0f;
        driver->carControl->brakeInput = push ? 0.0f : 1.0f;
        driver->carControl->handbrakeInput = push ? 0.0f : 1.0f;
        driver->carControl->steerInput = 0.0f;
        Step();
    }
    // If the loop ran out of steps, the message tells how far the ball came.
    ASSERT_EQ(Goals(), 1) << "after " << steps << " steps the ball is at z "
                          << ball->transform()->position().z;
    EXPECT_EQ(LastGoal()->ByPlayerId, 1);
    EXPECT_EQ(LastGoal()->GoalTeam, 1);
    // The car is held on its brakes so that it cannot touch the resting ball during the wait.
    driver->carControl->motorInput = 0.0f;
    driver->carControl->brakeInput = 1.0f;
    driver->carControl->handbrakeInput = 1.0f;
    // Lying in the goal for 20 s: still one.
    RunGameSeconds(20.0, 0.02);
    EXPECT_EQ(Goals(), 1);
    EXPECT_LT(ball->transform()->position().z, -90.0f);
    // Held hidden there, as after a goal: nothing at 25 s either.
    ball->SetVisible(false);
    // About 26 s after the goal, past the 25 s at which a visible ball lying there would score
    // again.
    RunGameSeconds(6.0, 0.02);
    EXPECT_EQ(Goals(), 1);
}

} // namespace
