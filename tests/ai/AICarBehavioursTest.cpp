// The soccer driver's behaviours on the test car in a scripted session: the kick-off wait,
// the guard, reversing, avoiding a car, ball-hit brakes, restarts, attacking an opponent and
// the short input behaviours with their jumps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "SoccerDriverFixture.h"
#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "multiplayer/DataCompressor.h"
#include "replay/CarEventActions.h"
#include "replay/StateActions.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

// Searches every depth and not just the top, because a behaviour that has pushed another one stays
// below it.
bool OnStack(const AICar* driver, std::string_view name) {
    for (const AIBehaviourNode* n = driver->Head; n; n = n->Next) {
        if (n->MethodName == name) return true;
    }
    return false;
}

// The order is steering, motor, brake, handbrake, and the expected arrays in the tests rely on it.
std::array<float, 4> Inputs(const CarControl* c) {
    return {c->steerInput, c->motorInput, c->brakeInput, c->handbrakeInput};
}

class DriverBehaviours : public SoccerDriverFixture {
protected:
    void SetUp() override {
        SoccerDriverFixture::SetUp();
        car = MakeCar(1, FootballTeam::Red, Vector3(0, 0.5f, 0));
        ASSERT_NE(car, nullptr);
        driver = DriverOf(car);
        control = car->gameObject()->GetComponent<CarControl>();
    }
    // A driver stepped by hand: started, then switched off for the engine.
    void Manual() {
        // One engine step comes first so that the driver has started. After that it is disabled,
        // so StepStack is its only source of steps, and replacing with an empty routine clears
        // what the start pushed.
        Step();
        driver->SetEnabled(false);
        driver->ReplaceAll(AIRoutine());
    }
    // Steps the stack by hand until it is empty; the steps taken.
    int RunOut(int limit = 500) {
        int n = 0;
        // The engine step goes first so that time moves on for waits. If the stack does not empty,
        // the result is the limit itself, which the range checks in the tests then reject.
        while (driver->HasJob() && n < limit) { Step(); driver->StepStack(); ++n; }
        return n;
    }
    NetworkRigidbody* car = nullptr;
    AICar* driver = nullptr;
    CarControl* control = nullptr;
};

TEST_F(DriverBehaviours, KickOffWaitsForGoThenTheBallThenOneAndAHalfSeconds) {
    Step();
    EXPECT_EQ(driver->behavior, AICar::AIBehaviour::Attacker);
    EXPECT_TRUE(OnStack(driver, "waitGameStart"));
    // Both markers are exact in binary, so == is reliable, and they hold only as long as the
    // driver writes neither input.
    auto untouched = [&] { return control->steerInput == 0.125f && control->brakeInput == 0.25f; };
    control->steerInput = 0.125f;
    control->brakeInput = 0.25f;
    Step(50);
    EXPECT_TRUE(untouched());
    // The go signal alone is not enough: without a ball the driver must go on waiting.
    session->goCounterDone = true;
    Step(50);
    EXPECT_TRUE(untouched());
    MakeBall(Vector3(0, 1, 30));
    // 70 steps are 1.4 s, just short of the 1.5 s; the next 15 bring it to 1.7 s.
    Step(70);
    EXPECT_TRUE(untouched());
    Step(15);
    EXPECT_FALSE(untouched());
    EXPECT_TRUE(OnStack(driver, "followPath"));
    EXPECT_FALSE(OnStack(driver, "waitGameStart"));
}

TEST_F(DriverBehaviours, OnlyTheTeamsCarNearestItsGoalGuardsForFiveSeconds) {
    // The second Red car stands far behind the first, at z -45, which makes it the one nearest its
    // own goal.
    NetworkRigidbody* keeper = MakeCar(2, FootballTeam::Red, Vector3(0, 0.5f, -45));
    // The only Blue car has no teammate, and the test expects it not to guard at all.
    NetworkRigidbody* lone = MakeCar(3, FootballTeam::Blue, Vector3(20, 0.5f, 40));
    session->goCounterDone = true;
    MakeBall(Vector3(0, 1, 20));
    bool keeperGuarded = false, othersGuarded = false;
    // Checked after each step, so a guard that came and went within these 2 s would still be
    // noticed.
    for (int i = 0; i < 100; ++i) {
        Step();
        keeperGuarded = keeperGuarded || OnStack(DriverOf(keeper), "saveTheGoal");
        othersGuarded = othersGuarded || OnStack(driver, "saveTheGoal") || OnStack(DriverOf(lone), "saveTheGoal");
    }
    EXPECT_TRUE(keeperGuarded);
    EXPECT_FALSE(othersGuarded);
    Step(200);   // 4 s more: still inside the 5 s
    EXPECT_TRUE(OnStack(DriverOf(keeper), "saveTheGoal"));
    // The guard starts between 1.5 and 2 s, after the kick-off wait, and so ends between 6.5 and 7
    // s. The check above falls at 6 s, the one below at 8 s.
    Step(100);
    EXPECT_FALSE(OnStack(DriverOf(keeper), "saveTheGoal"));
    // A kick-off restart replaces whatever runs.
    AICar* k = DriverOf(keeper);
    // Puts a fresh guard on the stack so that Run has something to replace; a depth of 1 shows it
    // is gone.
    k->Push(k->saveTheGoal(5.0f));
    k->Run();
    EXPECT_EQ(k->Depth(), 1);
    EXPECT_EQ(k->Head->MethodName, "followPath");
}

TEST_F(DriverBehaviours, ReversingEndsInsideTheConeElseBacksUpSteeringAgainst) {
    Manual();
    Pose(car, Vector3(0, 0.5f, 0));
    driver->curveStep = Vector3(3, 0.5f, 5);   // 31 degrees off: inside 36.87
    driver->Push(driver->reverseTillMatchTarget());
    driver->StepStack();
    EXPECT_FALSE(driver->HasJob());
    // About 117 degrees off the car's forward direction, so well outside the cone.
    driver->curveStep = Vector3(10, 0.5f, -5);
    driver->Push(driver->reverseTillMatchTarget());
    driver->StepStack();
    ASSERT_TRUE(driver->HasJob());
    const auto in = Inputs(control);
    // Steering is reversed against the proposed value because the car is backing up.
    EXPECT_FLOAT_EQ(in[0], -driver->aiParams.steering);
    EXPECT_EQ(in[1], -0.7f);
    EXPECT_EQ(in[2], 1.0f);
    EXPECT_EQ(in[3], 1.0f);
    // Stuck: the proposed inputs unchanged, a 1 s wait, then the end.
    driver->timeStuck = 2.0f;
    driver->StepStack();
    EXPECT_FLOAT_EQ(control->steerInput, driver->aiParams.steering);
    EXPECT_EQ(driver->Head->MethodName, "wait");
    // A wait of 1 s is about 50 steps of 0.02 s; the bound of 40 leaves room for rounding.
    EXPECT_GT(RunOut(), 40);
}

TEST_F(DriverBehaviours, StuckWhileSteeringAlongThePathBacksOut) {
    Manual();
    session->goCounterDone = true;
    MakeBall(Vector3(0, 1, 30));
    Pose(car, Vector3(0, 0.5f, 0));
    driver->Run();
    bool backing = false;
    for (int i = 0; i < 400 && !backing; ++i) {
        Step();
        driver->StepStack();
        // followPath is already on the stack during the kick-off wait, so the stuck time is raised
        // only once waitGameStart has gone.
        if (OnStack(driver, "followPath") && !OnStack(driver, "waitGameStart")) driver->timeStuck = 2.0f;
        backing = driver->Head && driver->Head->MethodName == "moveBackward";
    }
    ASSERT_TRUE(backing);
    // moveBackward has only been pushed so far; its inputs appear with its own first step.
    driver->StepStack();
    EXPECT_FLOAT_EQ(control->steerInput, -driver->aiParams.steering);
    EXPECT_EQ(control->motorInput, -0.5f);
}

TEST_F(DriverBehaviours, ACarCloseAheadIsAvoidedForHalfASecond) {
    NetworkRigidbody* other = MakeCar(2, FootballTeam::Blue, Vector3(0, 0.5f, 3));
    MakeBall(Vector3(0, 1, 30));
    Manual();
    // The other car's driver is switched off so that it does not steer away from where it is
    // posed.
    DriverOf(other)->SetEnabled(false);
    // Posed again after Manual, whose engine step may have moved the cars. The gap is now 4,
    // inside the limit of 5.
    Pose(car, Vector3(0, 0.5f, 0));
    Pose(other, Vector3(0, 0.5f, 4));
    driver->Push(driver->avoidCollision());
    driver->StepStack();
    // Steering is 0 because the other car is straight ahead.
    EXPECT_EQ(Inputs(control), (std::array<float, 4>{0.0f, -0.5f, 1.0f, 1.0f}));
    const int steps = RunOut();
    EXPECT_NEAR(steps, 28, 2);   // 0.5 s of 0.02 s steps, the wait and the end
    // Behind this car, or beyond 5: nothing.
    for (Vector3 at : {Vector3(0, 0.5f, -4), Vector3(0, 0.5f, 6)}) {
        Pose(other, at);
        // A marker: if it is still 1 after the step, avoidCollision has not written the motor
        // input.
        control->motorInput = 1;
        driver->Push(driver->avoidCollision());
        driver->StepStack();
        EXPECT_FALSE(driver->HasJob());
        EXPECT_EQ(control->motorInput, 1.0f);
    }
}

TEST_F(DriverBehaviours, TwoQuickBallHitsPushOneBrake) {
    Manual();
    control->brakeInput = 0;
    // The hit only pushes the brake; the inputs change with the step below, which also pushes the
    // wait.
    driver->OnBallHit();
    EXPECT_EQ(driver->Depth(), 1);
    driver->StepStack();
    EXPECT_EQ(Inputs(control), (std::array<float, 4>{0, 0, 1, 1}));
    // Comes while the first brake is still waiting and must not stack a second one.
    driver->OnBallHit();
    EXPECT_EQ(driver->Depth(), 2);   // brake and its wait, nothing more
    EXPECT_NEAR(RunOut(), 28, 2);
}

TEST_F(DriverBehaviours, AttackingAnOpponentUsesTheWiderHandbrakeAngle) {
    NetworkRigidbody* foe = MakeCar(2, FootballTeam::Blue, Vector3(0, 0.5f, 20));
    // The ball lies behind the car and the opponent ahead, so the two targets are in opposite
    // directions.
    MakeBall(Vector3(0, 1, -30));
    Manual();
    DriverOf(foe)->SetEnabled(false);
    Pose(car, Vector3(0, 0.5f, 0));
    Analyse(driver);
    // 2 is the opponent's car id, matching the car handed to attackEnemy below.
    driver->ChaseCar(2);
    driver->Push(driver->attackEnemy(foe));
    // The two angles bracket the limit: 40 degrees must pull the handbrake and 20 must release it.
    // At distance 20 they put the opponent at about (12.9, 15.3) and (6.8, 18.8) in x and z.
    const float a40 = 40.0f * 3.14159265f / 180.0f, a20 = 20.0f * 3.14159265f / 180.0f;
    Pose(foe, Vector3(20 * std::sin(a40), 0.5f, 20 * std::cos(a40)));
    driver->StepStack();
    EXPECT_EQ(control->handbrakeInput, 1.0f);
    Pose(foe, Vector3(20 * std::sin(a20), 0.5f, 20 * std::cos(a20)));
    driver->StepStack();
    EXPECT_EQ(control->handbrakeInput, 0.0f);
    EXPECT_TRUE(driver->HasJob());
    // Clearing the chased car and its remaining time makes the attack end at its next step.
    driver->chaseCar = 0;
    driver->chaseCarRemainingTime = 0;
    driver->StepStack();
    EXPECT_FALSE(driver->HasJob());
}

TEST_F(DriverBehaviours, ShortBehavioursSetTheirInputsAndJumpsRecordTheirVectors) {
    Manual();
    struct Case {
        const char* name;
        // All six behaviours take one float, so a single member pointer type covers them.
        AIRoutine (AICar::*make)(float);
        // For moveForward and moveBackward this is the steering, as the first expected input
        // shows; for the others it does not appear in the inputs.
        float arg;
        std::array<float, 4> inputs;   // steering, motor, brake, handbrake
        Vector3 jump, torque;
    };
    const Case cases[] = {
        {"brake", &AICar::brake, 0.2f, {0, 0, 1, 1}, {}, {}},
        {"pauseInputFor", &AICar::pauseInputFor, 0.2f, {0, 1, 0, 1}, {}, {}},
        {"moveForward", &AICar::moveForward, 0.3f, {0.3f, 1, 0, 0}, {}, {}},
        {"moveBackward", &AICar::moveBackward, -0.3f, {-0.3f, -0.5f, 0, 0}, {}, {}},
        {"strongJump", &AICar::strongJump, 0.1f, {0, 0, 0, 0}, {0, 30000, 0}, {1000, 0, 0}},
        {"lightJump", &AICar::lightJump, 0.1f, {0, 0, 0, 0}, {0, 10000, 0}, {100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0.7 occurs in none of the expected arrays, so an input that a behaviour fails to write
        // is caught.
        control->steerInput = control->motorInput = control->brakeInput = control->handbrakeInput = 0.7f;
        const std::size_t before = session->actions.size();
        driver->Push((driver->*c.make)(c.arg));
        EXPECT_EQ(driver->Head->MethodName, c.name);
        driver->StepStack();
        EXPECT_EQ(Inputs(control), c.inputs);
        // An empty jump vector in the table means that no action may be recorded; the two jumps
        // must add exactly one.
        const bool jumps = c.jump != Vector3::zero();
        ASSERT_EQ(session->actions.size(), before + (jumps ? 1u : 0u));
        if (jumps) {
            auto* jump = dynamic_cast<JumpAction*>(session->actions.back().get());
            ASSERT_NE(jump, nullptr);
            EXPECT_EQ(jump->CarId, 1);
            EXPECT_EQ(jump->JumpVector, c.jump);
            EXPECT_EQ(jump->TorqueVector, c.torque);
        }
        // Runs the behaviour to its end so that the next case starts with an empty stack.
        RunOut();
    }
    // By name as well, from the driver's own table.
    const engine::Value one[] = {0.1f};
    ASSERT_NE(driver->Push("brake", one), nullptr);
    EXPECT_EQ(driver->Head->GetArgsString(), "(0.1)");
}

} // namespace

namespace {

TEST_F(DriverBehaviours, ReversingHardTurnsPackSaturatedKeepingTheirSign) {
    Manual();
    Pose(car, Vector3(0, 0.5f, 0));
    // Both sides are tried, because the point is that the sign of the steering survives.
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        driver->curveStep = Vector3(side * 2.0f, 0.5f, -20.0f);   // behind, turning hard
        driver->Push(driver->reverseTillMatchTarget());
        driver->StepStack();
        // Guards the test's premise: without an input beyond 1 there would be nothing to saturate.
        ASSERT_GT(std::fabs(control->steerInput), 1.0f);
        EXPECT_EQ(control->motorInput, -0.7f);
        std::uint8_t motor, steer, brake, handbrake;
        // PackInputs takes the motor before the steering, the reverse of the order in Inputs.
        DataCompressor::DecodeFromInt(CarStateAction::PackInputs(control->motorInput, control->steerInput,
                                                                 control->brakeInput, control->handbrakeInput),
                                      motor, steer, brake, handbrake);
        // The motor is packed without a sign, so -0.7 comes back as 0.
        EXPECT_EQ(DataCompressor::DecompressFloat(motor), 0.0f);
        // The steering is packed with a sign: an input beyond 1 in size comes back as 1 or -1,
        // with 0.01 allowed for the loss of storing it in one byte.
        EXPECT_NEAR(DataCompressor::DecompressSFloat(steer), std::copysign(1.0f, control->steerInput), 0.01f);
        // The reversing behaviour is still running, so it is cleared before the other side is
        // tried.
        driver->ReplaceAll(AIRoutine());
    }
    // In range nothing changes.
    const std::int32_t packed = CarStateAction::PackInputs(0.4f, -0.3f, 0.6f, 1.0f);
    EXPECT_EQ(packed, DataCompressor::MakeInt(DataCompressor::Compress(0.4f), DataCompressor::CompressS(-0.3f),
                                              DataCompressor::Compress(0.6f), DataCompressor::Compress(1.0f)));
}

} // namespace
