/*
 * Drives the relay's entry points for nitro, jump, drift, the ball, the car reset and recording,
 * and reads what each one leaves behind. A boost starts with NosOn, drains its tank as frames are
 * stepped, and ends when the tank and units run out or through NosRelease or NosOff. Results are
 * read from the relay's own fields, the on-screen controls, the records queued on the profile, the
 * actions recorded by the session and the force on the car. Many checks need a step between the
 * call and the read, because the bar and the tank follow the frame.
 */
#include "RelayFixture.h"
#include "car/vehicle/CarMain.h"
#include "car/vehicle/JumpValue.h"
#include "race_view/hud/progressBarGUI.h"
#include "session/arena/BallSpawnPoint.h"
#include "engine/ui/UIBoxCollider.h"
#include "ui/ProgressButton.h"

using engine::Vector3;

namespace {

class Nitro : public RelayFixture {
protected:
    // Boosts until nitro ends by itself or the limit passes; the seconds boosted.
    float BoostUntilOff(float limit = 30.0f) {
        relay->NosOn();
        float t = 0.0f;
        // The limit keeps a boost that never ends from hanging the test. If NosOn is refused, the
        // loop is skipped and the result is 0.
        while (relay->someBoostBool && t < limit) {
            Steps(1);
            t += 0.02f;
        }
        return t;
    }
    int Label() const { return controls->nosButton->lastInt; }
};

} // namespace

// Each unit is worth 5 s, so two last 10 s or 500 steps. The change of unit must not drop
// someBoostBool, or the loop would stop at 5 s; hence two used units but a single on and off
// record.
TEST_F(Nitro, TwoUnitsGiveTenSecondsAndTwoUsedUnits) {
    relay->AddNos(2);
    EXPECT_NEAR(BoostUntilOff(), 10.0f, 0.05f);
    EXPECT_EQ(relay->consumedNos, 2);
    EXPECT_EQ(Queued("Nos Used"), 2);
    EXPECT_EQ(Queued("NosOnV0"), 1);
    EXPECT_EQ(Queued("NosOffV0"), 1);
    EXPECT_EQ(Label(), 0);
    EXPECT_EQ(relay->readyTimeNos, 0.0f);
    EXPECT_EQ(controls->ppGuiNos->progress, 0);
    EXPECT_EQ(Recorded<NosOffAction>(), 1);
    relay->NosOn();   // no unit and an empty tank: refused
    EXPECT_FALSE(relay->someBoostBool);
}

// With no units added, the boost still runs 5 s on the tank alone. It counts as one used unit, yet
// the label stays at 0 instead of going negative.
TEST_F(Nitro, NoUnitsGiveTheStartingTankThenEndWithTheLabelAtZero) {
    EXPECT_NEAR(BoostUntilOff(), 5.0f, 0.05f);
    EXPECT_EQ(relay->consumedNos, 1);
    EXPECT_EQ(Label(), 0);
    EXPECT_FALSE(relay->someBoostBool);
    EXPECT_EQ(relay->nosValue, 0.0f);
}

TEST_F(Nitro, TheBarShowsTheTankShare) {
    relay->NosOn();
    // 125 steps of 0.02 s leave 2.5 of 5 s, so the bar reads 50.
    Steps(125);   // 2.5 s of a 5 s tank
    EXPECT_EQ(controls->ppGuiNos->progress, 50);
    EXPECT_FALSE(controls->nosButton->collider()->enabled());   // in use
    relay->NosRelease();
    Steps(1);
    EXPECT_TRUE(controls->nosButton->collider()->enabled());
    EXPECT_EQ(relay->consumedNos, 0);   // released with tank left: no unit used
}

// The step brings a negative maximum up to 0, and the bar shows 0 although a share of an empty
// tank has no quotient.
TEST_F(Nitro, AZeroOrNegativeTankShowsZero) {
    for (float max : {0.0f, -3.0f}) {
        relay->nosTankMax = max;
        Steps(1);
        EXPECT_EQ(relay->nosTankMax, 0.0f);
        EXPECT_EQ(controls->ppGuiNos->progress, 0) << max;
    }
}

// The off record is paired with an on record: the first NosOff queues nothing, and the second one
// after a boost adds no duplicate.
TEST_F(Nitro, NosOffReportsOffOnlyAfterAReportedOn) {
    relay->NosOff();
    EXPECT_EQ(Queued("NosOffV0"), 0);
    relay->NosOn();
    relay->NosOff();
    relay->NosOff();
    EXPECT_EQ(Queued("NosOnV0"), 1);
    EXPECT_EQ(Queued("NosOffV0"), 1);
}

TEST_F(Nitro, ReleasingAnEmptyTankUsesAUnit) {
    relay->AddNos(3);
    relay->NosOn();
    // Emptied by hand with no step in between, so it is NosRelease itself that must notice the
    // empty tank and charge the unit.
    relay->readyTimeNos = 0.0f;
    relay->NosRelease();
    EXPECT_EQ(relay->consumedNos, 1);
    EXPECT_EQ(Queued("Nos Used"), 1);
    EXPECT_FALSE(relay->someBoostBool);
}

// The units left are the stored total less the used ones, 5 - 2 = 3. The newer relay also takes
// over the shared instance and the profile's link.
TEST_F(Nitro, TheStartLoadsTheUnitsAndLabelsTheButton) {
    relay->enableControls(false);   // its tank step would relabel the button
    PlayerPrefsWrapper::SetInt("NOS", 5);
    PlayerPrefsWrapper::SetInt("ConsumedNos", 2);
    auto* second = engine::GameObject::Create("MAIN2")->AddComponent<RelayGUIInput>();
    Steps(1);
    EXPECT_EQ(second->availableNos, 3);
    EXPECT_EQ(controls->nosButton->lastInt, 3);
    EXPECT_EQ(RelayGUIInput::instance.get(), second);
    EXPECT_EQ(profile->rInput, second);
    // Destroyed at once, so the profile's link can be read without a step; it is cleared, not
    // handed back to the first relay.
    engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(profile->rInput, nullptr);
}

TEST_F(Nitro, InTheAirTheRocketPushesAndOffStopsIt) {
    auto* force = car.object->GetComponent<engine::ConstantForce>();
    car.control->grounded = false;
    car.control->wallWalk = false;
    // Only z reaches the car: the -28000 on y must not show up in the force.
    session->rocketForce = Vector3(0, -28000, 90000);
    relay->NosOn();
    EXPECT_EQ(force->relativeForce, Vector3(0, 0, 90000));
    relay->NosOff();
    EXPECT_EQ(force->relativeForce, Vector3::zero());
    auto* values = car.object->AddComponent<JumpValue>();
    // Once the session has a JumpValue, its rocketForce is used in place of the session's own.
    session->jumpvalue = values;
    car.control->grounded = false;
    relay->NosOn();
    EXPECT_EQ(force->relativeForce, Vector3(0, 0, values->rocketForce.z));
}

// A jump keeps only y of the force and x of the torque: (1, 2, 3) becomes (0, 2, 0) and (4, 5, 6)
// becomes (4, 0, 0). A JumpValue on the session takes precedence over the session's vectors.
TEST_F(Nitro, CarActionsTable) {
    session->jumpForceVector = Vector3(1, 2, 3);
    session->jumpTorqueVector = Vector3(4, 5, 6);
    relay->CarJump();
    auto* jump = LastRecorded<JumpAction>();
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->CarId, kCarId);
    EXPECT_EQ(jump->JumpVector, Vector3(0, 2, 0));
    EXPECT_EQ(jump->TorqueVector, Vector3(4, 0, 0));

    auto* values = car.object->AddComponent<JumpValue>();
    values->jumpForceVector = Vector3(7, 8, 9);
    values->jumpTorqueVector = Vector3(10, 11, 12);
    session->jumpvalue = values;
    controls->CarJump();   // the on-screen button
    jump = LastRecorded<JumpAction>();
    EXPECT_EQ(jump->JumpVector, Vector3(0, 8, 0));
    EXPECT_EQ(jump->TorqueVector, Vector3(10, 0, 0));

    relay->doAccelerate(true);
    // Starting a drift drops the throttle, even right after doAccelerate(true).
    relay->DriftOn();
    EXPECT_EQ(LastRecorded<DriftStartAction>()->CarId, kCarId);
    EXPECT_EQ(relay->forwardValue, 0.0f);
    relay->DriftOff();
    EXPECT_EQ(Recorded<DriftStopAction>(), 1);
}

TEST_F(Nitro, WithoutAPlayerCarNoActionIsRecorded) {
    session->SetPlayerCar(nullptr);
    // Comparing the total count covers actions of every type, not just the ones these calls would
    // record.
    const std::size_t before = session->actions.size();
    relay->CarJump();
    relay->DriftOn();
    relay->DriftOff();
    relay->NosOn();
    relay->NosOff();
    EXPECT_EQ(session->actions.size(), before);
    EXPECT_FALSE(relay->someBoostBool);
    EXPECT_EQ(Queued("NosOnV0"), 0);
}

TEST_F(Nitro, TheBallButtonSpawnsAtTheFirstSpawnPointOnce) {
    relay->CreateBall();   // no spawn point: only the log line
    EXPECT_TRUE(log.Contains("CreateBall clicked"));
    content::RegisterSessionContent();
    auto* point = engine::GameObject::Create("BallPoint")->AddComponent<BallSpawnPoint>();
    point->templateName = "SoccerBall";
    point->transform()->SetPosition(Vector3(3, 4, 5));
    relay->CreateBall();
    // Stops here if no ball was made, since the next line dereferences it.
    ASSERT_TRUE(point->created);
    EXPECT_EQ(point->created->transform()->position(), Vector3(3, 4, 5));
    relay->CreateBall();
    EXPECT_TRUE(log.Contains("SoccerBall Already created."));
}

TEST_F(Nitro, ResetAndRecordingButtonsReachTheirComponents) {
    relay->ToggleRecording();   // no recording front: nothing
    EXPECT_FALSE(log.Contains("Clicked"));
    engine::GameObject::Create("EveryPlay Button")->AddComponent<EveryplayManager>();
    relay->ToggleRecording();
    EXPECT_EQ(log.CountContaining("Clicked"), 1);

    relay->ResetCarButton();   // no car reset on the session: nothing
    auto* reset = session->gameObject()->AddComponent<CarMain>();
    session->carMain = reset;
    car.body->SetVelocity(Vector3(5, 0, 0));
    relay->ResetCarButton();
    // timerOK tells whether a reset went through: it stays true when refused at speed 5 and turns
    // false once the car is at rest.
    EXPECT_TRUE(reset->timerOK);   // too fast to reset
    car.body->SetVelocity(Vector3::zero());
    relay->ResetCarButton();
    EXPECT_FALSE(reset->timerOK);
}
