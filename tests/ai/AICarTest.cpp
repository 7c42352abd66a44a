// The soccer driver's analysis, steering law, paths, queries and opponent choice, with poses
// set by hand on the arena (red goal at z -60, blue goal at z +60, goals at y 0).
#include <gtest/gtest.h>

#include <cmath>

#include "SoccerDriverFixture.h"
#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "engine/DebugDraw.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class SoccerDriver : public SoccerDriverFixture {
protected:
    void SetUp() override {
        SoccerDriverFixture::SetUp();
        car = MakeCar(1, FootballTeam::Red, Vector3(0, 0.5f, 0));
        ASSERT_NE(car, nullptr);
        driver = DriverOf(car);
        ASSERT_NE(driver, nullptr);
        Step();   // the driver's start
        driver->SetEnabled(false);
        control = car->gameObject()->GetComponent<CarControl>();
    }
    NetworkRigidbody* car = nullptr;
    AICar* driver = nullptr;
    CarControl* control = nullptr;
};

TEST_F(SoccerDriver, SteeringLawTable) {
    Pose(car, Vector3::zero());
    struct Case {
        const char* name;
        Vector3 target;
        float speed, steerMax, maxMotor;
        float steering, motor, handbrake;
    };
    const float d27 = 27.0f * 3.14159265f / 180.0f, d9 = 9.0f * 3.14159265f / 180.0f;
    const Case cases[] = {
        {"behind, fast", {0, 0, -10}, 20, 45, 1, -4.0f, 0.0f, 1},
        {"behind, slow", {0, 0, -10}, 5, 45, 1, -4.0f, 0.4f, 1},
        {"behind, slow, capped", {0, 0, -10}, 5, 45, 0.3f, -4.0f, 0.3f, 1},
        {"on the car", {0, 0, 1e-6f}, 20, 45, 1, 0.0f, 1.0f, 0},
        {"ahead, capped", {0, 0, 10}, 0, 45, 0.5f, 0.0f, 0.5f, 0},
        {"27 deg right, r 0.6", {10 * std::sin(d27), 0, 10 * std::cos(d27)}, 5, 45, 1, 0.6f, 0.4f, 1},
        {"9 deg left, r 0.6", {-10 * std::sin(d9), 0, 10 * std::cos(d9)}, 20, 15, 1, -0.6f, 0.4f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->steerMax = c.steerMax;
        driver->maxMotor = c.maxMotor;
        driver->carVel = Vector3(0, 0, c.speed);
        driver->calculateAIParams(c.target);
        // |steering| is 180 / steerMax straight behind (the sign of atan2 at exactly pi).
        if (std::fabs(c.steering) == 4.0f) EXPECT_FLOAT_EQ(std::fabs(driver->aiParams.steering), 4.0f);
        else EXPECT_NEAR(driver->aiParams.steering, c.steering, 1e-4f);
        EXPECT_NEAR(driver->aiParams.motor, c.motor, 1e-4f);
        EXPECT_EQ(driver->aiParams.handbrake, c.handbrake);
    }
    control->steerMax = 45;
    driver->maxMotor = 1;
    // The proposed brake is 1 minus the motor the previous call left.
    AICar fresh;
    EXPECT_EQ(fresh.aiParams.motor, 0.0f);
    driver->aiParams.motor = 0.0f;
    driver->calculateAIParams(Vector3(0, 0, 10));
    EXPECT_EQ(driver->aiParams.brake, 1.0f);
    driver->carVel = Vector3::zero();
    driver->calculateAIParams(Vector3(0, 0, -10));
    EXPECT_FLOAT_EQ(driver->aiParams.brake, 0.0f);   // 1 - the motor 1 before
    EXPECT_FLOAT_EQ(driver->aiParams.motor, 0.4f);
    driver->calculateAIParams(Vector3(0, 0, 10));
    EXPECT_FLOAT_EQ(driver->aiParams.brake, 0.6f);
    // Exactly 10 degrees keeps the handbrake off: find a target the law reads as 10.0f.
    bool found = false;
    for (int i = -50; i <= 50 && !found; ++i) {
        const float a = (10.0f + i * 1e-6f) * 3.14159265f / 180.0f;
        driver->calculateAIParams(Vector3(100 * std::sin(a), 0, 100 * std::cos(a)));
        found = driver->aiParams.angle == 10.0f;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(driver->aiParams.handbrake, 0.0f);
    // Nothing non-finite reaches the car, even with a zero steering limit.
    control->steerMax = 0;
    driver->calculateAIParams(Vector3(5, 0, 5));
    driver->ApplyParams();
    EXPECT_TRUE(std::isfinite(control->steerInput));
    EXPECT_TRUE(std::isfinite(control->motorInput));
}

// Attack path cases, each a hand-worked pose: car team and place, ball place and velocity,
// and the curve's points.
TEST_F(SoccerDriver, AttackPathCases) {
    NetworkBall* ball = MakeBall(Vector3(0, 0, 20));
    ASSERT_NE(ball, nullptr);
    struct Case {
        const char* name;
        FootballTeam team;
        Vector3 car, ball, velocity;
        Vector3 p1, p2, p3;
        float maxMotor;
    };
    const float s = std::sqrt(0.5f);
    const Vector3 dE(-2.4f * s, 0, 20 - 2.4f * s);
    const Vector3 dP2 = dE - Vector3(10, 0, 0);
    const Vector3 dP1 = Vector3(0, 0, 42) + 0.3f * (dP2 - Vector3(0, 0, 42));
    const Case cases[] = {
        // b: the ball nearer the blue goal than the car, still.
        {"b", FootballTeam::Red, {0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0, 0, 3.68f}, {0, 0, 7.6f}, {0, 0, 17.6f}, 1},
        // a: blue attacks the red goal; the ball rolls toward the car, which is 20 nearer +z.
        {"a", FootballTeam::Blue, {0, 0, 0}, {0, 0, -20}, {0, 0, 10}, {0, 0, -13}, {0, 0, -13}, {0, 0, -16.3f}, 0.5f},
        // c: the car between ball and blue goal, the ball still.
        {"c", FootballTeam::Red, {0, 0, 40}, {0, 0, 20}, {0, 0, 0}, {1, 0, 41}, {20, 0, -2.4f}, {0, 0, 17.6f}, 1},
        // d: the same with the ball rolling away from the blue goal.
        {"d", FootballTeam::Red, {0, 0, 40}, {0, 0, 20}, {0, 0, -5}, dP1, dP2, dE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        car->owner->team = c.team;
        Pose(car, c.car);
        Pose(ball, c.ball);
        SetVelocity(ball, c.velocity);
        Analyse(driver);
        driver->calculateAttackPath();
        ExpectNear(driver->followCurve.p0(), c.car);
        ExpectNear(driver->followCurve.p1(), c.p1);
        ExpectNear(driver->followCurve.p2(), c.p2);
        ExpectNear(driver->followCurve.p3(), c.p3);
        EXPECT_EQ(driver->maxMotor, c.maxMotor);
        Vector3 third;
        driver->followCurve.GetInterpolatedPoint(1.0f / 3.0f, third);
        ExpectNear(driver->curveStep, third);   // D 20: t = 1 - 20 / 30
    }
    // The next call restores the cap first.
    SetVelocity(ball, Vector3::zero());
    Pose(car, Vector3(0, 0, 0));
    car->owner->team = FootballTeam::Red;
    Analyse(driver);
    driver->calculateAttackPath();
    EXPECT_EQ(driver->maxMotor, 1.0f);
    // Far from the ball the look-ahead is at t 0.1; on the ball it is the strike point.
    Pose(ball, Vector3(0, 0, 50));
    Analyse(driver);
    driver->calculateAttackPath();
    Vector3 near;
    driver->followCurve.GetInterpolatedPoint(0.1f, near);
    ExpectNear(driver->curveStep, near);
    Pose(ball, Vector3(0, 0, 0));
    Analyse(driver);
    driver->calculateAttackPath();
    ExpectNear(driver->curveStep, driver->followCurve.p3());
}

TEST_F(SoccerDriver, GuardAndDefendPaths) {
    NetworkBall* ball = MakeBall(Vector3(30, 0, -20));
    Pose(car, Vector3(0, 0.5f, -50));
    Analyse(driver);
    driver->calculateGoalSaverPath(FootballGoal::RedGoal.get());
    // 10 out from the red goal toward the ball, at the car's height.
    const Vector3 e = (Vector3(30, 0, -20) - Vector3(0, 0, -60)).normalized();
    ExpectNear(driver->followCurve.p3(), Vector3(10 * e.x, 0.5f, -60 + 10 * e.z));
    ExpectNear(driver->followCurve.p1(), driver->followCurve.p3());
    // Near the ball the path ends on it.
    Pose(ball, Vector3(0, 0, -40));
    Analyse(driver);
    driver->calculateGoalSaverPath(FootballGoal::RedGoal.get());
    ExpectNear(driver->followCurve.p3(), Vector3(0, 0, -40));
    // The defending path runs to the middle between strike point and goal, at t 0.1.
    driver->calculateDefendPath(FootballGoal::RedGoal.get());
    const Vector3 strike = Vector3(0, 0, -40) - driver->ballRadius * driver->ballGoalDir;
    ExpectNear(driver->followCurve.p3(), (strike + Vector3(0, 0, -60)) / 2.0f);
    Vector3 at;
    driver->followCurve.GetInterpolatedPoint(0.1f, at);
    ExpectNear(driver->curveStep, at);
}

TEST_F(SoccerDriver, PathJumpsFireOnlyOnTheirRules) {
    NetworkBall* ball = MakeBall(Vector3(0, 0, 10));
    session->currentTime = 100.0f;
    auto jumps = [&] {
        int n = 0;
        for (const auto& a : session->actions) n += a->TypeId == 17 ? 1 : 0;
        return n;
    };
    Pose(car, Vector3(0, 0, 0));
    Analyse(driver);
    driver->carVel = Vector3(0, 0, 31);
    driver->calculateAttackPath();
    EXPECT_EQ(driver->lastJumpTime, 100.0f);
    ASSERT_EQ(driver->Depth(), 1);
    EXPECT_EQ(driver->Head->MethodName, "strongJump");
    driver->StepStack();
    EXPECT_EQ(jumps(), 1);
    session->currentTime = 104.0f;
    driver->calculateAttackPath();
    EXPECT_EQ(driver->lastJumpTime, 100.0f);   // not again within 5 s
    driver->carVel = Vector3(0, 0, 29);
    session->currentTime = 200.0f;
    driver->calculateAttackPath();
    EXPECT_EQ(driver->lastJumpTime, 100.0f);   // too slow
    // The guard's jump: a fast ball near and high.
    Pose(ball, Vector3(0, 4, 10));
    SetVelocity(ball, Vector3(0, 11, 0));
    Analyse(driver);
    driver->calculateGoalSaverPath(FootballGoal::RedGoal.get());
    EXPECT_EQ(driver->lastJumpTime, 200.0f);
    session->currentTime = 300.0f;
    SetVelocity(ball, Vector3(0, 9, 0));
    Analyse(driver);
    driver->calculateGoalSaverPath(FootballGoal::RedGoal.get());
    EXPECT_EQ(driver->lastJumpTime, 200.0f);   // |v| not above 10
}

TEST_F(SoccerDriver, AnalysisChoosesGoalsByTeamAndMode) {
    MakeBall(Vector3(0, 0, 0));
    struct Case { FootballTeam team; FootballGoal* attack; FootballGoal* defend; };
    for (const Case c : {Case{FootballTeam::Blue, FootballGoal::RedGoal.get(), FootballGoal::BlueGoal.get()},
                         Case{FootballTeam::Red, FootballGoal::BlueGoal.get(), FootballGoal::RedGoal.get()},
                         Case{FootballTeam::None, FootballGoal::BlueGoal.get(), FootballGoal::RedGoal.get()},
                         Case{FootballTeam::Green, FootballGoal::BlueGoal.get(), FootballGoal::RedGoal.get()}}) {
        car->owner->team = c.team;
        Analyse(driver);
        EXPECT_EQ(driver->enemyGoal.get(), c.attack);
        EXPECT_EQ(driver->myGoal.get(), c.defend);
    }
    // Capture the field: the nearest uncaptured goal; with none left, the farthest captured.
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    car->owner->team = FootballTeam::Red;
    Pose(session->myBall.get(), Vector3(0, 0, 50));
    session->redGoalsCaptured = {FootballGoal::RedGoal};
    Analyse(driver);
    EXPECT_EQ(driver->enemyGoal.get(), FootballGoal::BlueGoal.get());
    EXPECT_EQ(driver->myGoal.get(), FootballGoal::RedGoal.get());
    session->redGoalsCaptured = {FootballGoal::BlueGoal, FootballGoal::RedGoal};
    Analyse(driver);
    EXPECT_EQ(driver->enemyGoal.get(), FootballGoal::RedGoal.get());
    EXPECT_EQ(driver->myGoal.get(), FootballGoal::BlueGoal.get());
    EXPECT_TRUE(driver->enabled() == false);   // still off, never switched by the analysis
}

TEST_F(SoccerDriver, AnalysisSwitchesOffOnItsFailures) {
    MakeBall(Vector3(0, 0, 20));
    driver->SetEnabled(true);
    FootballGoal* blue = FootballGoal::BlueGoal.get();
    FootballGoal::BlueGoal = nullptr;
    Step();
    EXPECT_FALSE(driver->enabled());
    EXPECT_TRUE(log.Contains("AI not able to know where to shoot"));
    FootballGoal::BlueGoal = blue;
    driver->SetEnabled(true);
    auto owner = car->owner;
    car->owner = nullptr;
    Step();
    EXPECT_FALSE(driver->enabled());
    EXPECT_TRUE(log.Contains("Owner is null"));
    car->owner = owner;
    // Game over zeroes the inputs and stops the driver.
    driver->SetEnabled(true);
    control->motorInput = 1;
    control->steerInput = 0.5f;
    session->isGameOver = true;
    Step();
    EXPECT_FALSE(driver->enabled());
    EXPECT_EQ(control->motorInput, 0.0f);
    EXPECT_EQ(control->steerInput, 0.0f);
    // Without a ball nothing breaks and the vectors stay.
    session->isGameOver = false;
    session->myBall = nullptr;
    const Vector3 before = driver->carBallVec;
    Analyse(driver);
    ExpectNear(driver->carBallVec, before);
}

TEST_F(SoccerDriver, StuckWithThrottleRespawnsUprightFacingTheBall) {
    MakeBall(Vector3(20, 0.5f, 0));
    Pose(car, Vector3(0, 0.5f, 0), 180.0f);
    auto frame = [&] { control->motorInput = 1; driver->OnFrame(); };
    driver->ReplaceAll(AIRoutine());
    for (int i = 0; i < 150; ++i) frame();   // 150 frames of 0.02 s: just 3 s, not over
    EXPECT_GT(driver->timeStuck, 2.9f);
    // A pause holds the timer; no throttle resets it.
    session->gamePaused = true;
    const float held = driver->timeStuck;
    frame();
    EXPECT_EQ(driver->timeStuck, held);
    session->gamePaused = false;
    Step(0);
    control->motorInput = 0;
    driver->OnFrame();
    EXPECT_EQ(driver->timeStuck, 0.0f);
    // Over 3 s with throttle: up 1, upright, facing the ball.
    const Vector3 at = car->transform()->position();
    for (int i = 0; i < 152 && driver->timeStuck < 3.0f && driver->timeStuck >= 0.0f; ++i) {
        const float t = driver->timeStuck;
        frame();
        if (driver->timeStuck < t) break;
    }
    EXPECT_EQ(driver->timeStuck, 0.0f);
    ExpectNear(car->transform()->position(), at + Vector3(0, 1, 0));
    ExpectNear(car->transform()->up(), Vector3(0, 1, 0));
    ExpectNear(car->transform()->forward(), Vector3(1, 0, 0));
}

TEST_F(SoccerDriver, QueriesAndOpponentChoice) {
    MakeBall(Vector3(0, 0.5f, 30));
    NetworkRigidbody* mate = MakeCar(2, FootballTeam::Red, Vector3(0, 0.5f, -40));
    NetworkRigidbody* foeNear = MakeCar(3, FootballTeam::Blue, Vector3(0, 0.5f, 4));
    NetworkRigidbody* foeFar = MakeCar(4, FootballTeam::Blue, Vector3(0, 0.5f, 3));
    Step();
    for (auto* r : {mate, foeNear, foeFar}) DriverOf(r)->SetEnabled(false);
    Pose(car, Vector3(0, 0.5f, 0));
    Pose(mate, Vector3(0, 0.5f, -40));
    Pose(foeNear, Vector3(0, 0.5f, 10));
    Pose(foeFar, Vector3(0, 0.5f, 5));
    Analyse(driver);
    EXPECT_EQ(driver->getMyTeamCount(), 2);
    EXPECT_EQ(driver->getClosestToMyGoal(), mate);
    EXPECT_EQ(driver->getClosestToMyBall(), car);
    EXPECT_EQ(driver->getClosestCar(), foeFar);
    EXPECT_EQ(driver->getCarBySessionId(0), nullptr);
    EXPECT_EQ(driver->getCarBySessionId(3), foeNear);
    // The first candidate (car 3 at 10) sets the distance; car 4 at 5 is nearer than it.
    EXPECT_EQ(driver->getNearestEnemy(1), foeFar);
    // A chased car is no candidate; beyond 120 the first pick drops out.
    DriverOf(mate)->chaseCar = 4;
    EXPECT_EQ(driver->getEnemyWhichChasingMe(4), mate);
    EXPECT_EQ(driver->getNearestEnemy(1), foeNear);
    DriverOf(mate)->chaseCar = 0;
    Pose(foeNear, Vector3(0, 0.5f, 130));
    EXPECT_EQ(driver->getNearestEnemy(1), foeFar);
    Pose(foeFar, Vector3(0, 0.5f, -125));
    EXPECT_EQ(driver->getNearestEnemy(1), nullptr);
    Pose(foeNear, Vector3(0, 0.5f, 10));
    Pose(foeFar, Vector3(0, 0.5f, 5));
    // Without myGoal: no closest to it.
    driver->myGoal = nullptr;
    EXPECT_EQ(driver->getClosestToMyGoal(), nullptr);
    // The leader (nearest its team to the ball) with no chase running gets nothing.
    driver->chaseCarRemainingTime = 0;
    EXPECT_EQ(driver->getBestEnemyToAttack(), nullptr);
    EXPECT_EQ(driver->leaderRemainingTime, 3.0f);
    // The team-mate, not the leader and near the ball, picks afresh and starts a chase.
    AICar* other = DriverOf(mate);
    Pose(mate, Vector3(0, 0.5f, -10));
    Analyse(other);
    other->leaderRemainingTime = 0;
    EXPECT_EQ(other->getBestEnemyToAttack(), foeFar);
    EXPECT_EQ(other->chaseCar, 4);
    EXPECT_EQ(other->chaseCarRemainingTime, 3.0f);
    // The timers fall by the fixed step; an expired chase is dropped.
    other->chaseCarRemainingTime = 0.01f;
    other->leaderRemainingTime = 1.0f;
    other->OnFrame();
    EXPECT_EQ(other->chaseCar, 0);
    EXPECT_FLOAT_EQ(other->leaderRemainingTime, 0.98f);
}

} // namespace

namespace {

TEST_F(SoccerDriver, EditorDrawingShowsPathPointsAndTheGoalLine) {
    MakeBall(Vector3(0, 0, 20));
    Pose(car, Vector3(0, 0, 0));
    Analyse(driver);
    driver->calculateAttackPath();
    engine::DebugDraw::Clear();
    driver->DrawGizmos();
    const auto lines = engine::DebugDraw::Lines();
    // Three strokes per point sphere (look-ahead and four control points), a line to each,
    // the path's pieces and the line to the enemy goal.
    EXPECT_EQ(lines.size(), 3u * 5u + 5u + static_cast<std::size_t>(driver->CurveSeqmentsCount) + 1u);
    EXPECT_EQ(lines.back().color, engine::Color::blue());
    ExpectNear(lines.back().to, FootballGoal::BlueGoal->transform()->position());
}

} // namespace
