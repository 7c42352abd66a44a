// Nitro, drift and jump records on a session: the nitro look both ways, sweeps over nitro
// records of one car, drift undo, the jump routine on the ground and in the air, the flip table.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarPhysicsController.h"
#include "car/vehicle/CarSound.h"
#include "content/CameraRigContent.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "profile/ProfileServices.h"
#include "race_view/cameras/BoostCamera.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/NosAnimation.h"
#include "replay/CarEventActions.h"
#include "replay/GameManager.h"
#include "replay/GameSessionUtil.h"
#include "world/Jumper.h"

namespace {

using engine::Vector3;
using State = CarPhysicsController::CarPhysicsState;

// Builds a camera rig and car 7 for player 1, then adds the physics, sound and glow parts by hand
// so that each test can read what the session switched on them.
class CarEvents : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::BuildCameraRig();
        AddPlayer(1, FootballTeam::Red, "Ann");
        car = MakeCar(1, 7, true, {0, 0.5f, 0});
        ASSERT_NE(car, nullptr);
        engine::GameObject* object = car->gameObject();
        physics = object->AddComponent<CarPhysicsController>();
        sound = object->AddComponent<CarSound>();
        glow = object->AddComponent<NosAnimation>();
        glow->nos = object->AddComponent<engine::Animation>();
        nos = engine::GameObject::Create("NOS");
        nos->transform()->SetParent(object->transform(), false);
        // Starts inactive, so the session has to find the child while it is switched off and
        // activate it.
        nos->SetActive(false);
        Step(30);   // settle on the wheels
    }

    bool Boosting() const { return SoccerCamera::Instance->cam->GetComponent<BoostCamera>()->shouldCamBoost; }

    template <class T>
    std::shared_ptr<T> At(ActionList& list, float t) {
        // Makes a record of no length for car 7 and appends it. The list is not sorted here, so
        // records have to be added in time order.
        auto a = std::make_shared<T>();
        a->TimeStart = a->TimeEnd = t;
        a->CarId = 7;
        list.push_back(a);
        return a;
    }

    // Moves the session's clock first, then passes the new time to every record. Forward runs in
    // list order and backward in reverse, so that later records are undone before earlier ones; an
    // equal time counts as forward.
    void SeekTo(ActionList& list, float time) {
        const bool forward = time >= session->currentTime;
        session->currentTime = time;
        if (forward) {
            for (const auto& a : list) a->Seek(session, true, session->currentTime);
        } else {
            for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)->Seek(session, false, session->currentTime);
        }
    }

    NetworkRigidbody* car = nullptr;
    CarPhysicsController* physics = nullptr;
    CarSound* sound = nullptr;
    NosAnimation* glow = nullptr;
    engine::GameObject* nos = nullptr;
};

// Switches nitro on and off and checks every part each time: the car's flag, its physics state,
// the NOS child, the engine pitch (1.15 on, 1.0 off), the glow and the camera boost.
TEST_F(CarEvents, SwitchNosBothWays) {
    ASSERT_TRUE(car->IsMine());
    session->switchNos(car, true);
    EXPECT_TRUE(car->NosUsed);
    EXPECT_EQ(physics->carPhysicsState(), State::Noose);
    EXPECT_TRUE(nos->activeSelf());
    EXPECT_FLOAT_EQ(sound->engineAudioMaxPitch, 1.15f);
    EXPECT_TRUE(glow->open);
    EXPECT_TRUE(Boosting());
    session->switchNos(car, false);
    EXPECT_FALSE(car->NosUsed);
    EXPECT_EQ(physics->carPhysicsState(), State::Normal);
    EXPECT_FALSE(nos->activeSelf());
    EXPECT_FLOAT_EQ(sound->engineAudioMaxPitch, 1.0f);
    EXPECT_FALSE(glow->open);
    EXPECT_FALSE(Boosting());
    // The boost look is the own car's only, and never in a replay session.
    car->SetIsMine(false);
    session->switchNos(car, true);
    EXPECT_FALSE(Boosting());
    car->SetIsMine(true);
    session->IsReplay = true;
    session->switchNos(car, true);
    EXPECT_FALSE(Boosting());
    // The car still gets its nitro look in a replay; only the camera boost is held back.
    EXPECT_TRUE(nos->activeSelf());
    session->IsReplay = false;
}

TEST_F(CarEvents, ACopiedCarSwitchesItsOwnParts) {
    // Switching the original first makes it look up its parts before it is copied. If the copy
    // kept those references, switching the copy would change the original, which the checks below
    // would catch.
    session->switchNos(car, false);   // the original's parts are found first
    engine::GameObject* copy = engine::Instantiate(car->gameObject());
    auto* copied = copy->GetComponent<NetworkRigidbody>();
    ASSERT_TRUE(copied);
    session->switchNos(copied, true);
    EXPECT_EQ(copy->GetComponent<CarPhysicsController>()->carPhysicsState(), State::Noose);
    EXPECT_TRUE(copy->GetComponent<NosAnimation>()->open);
    EXPECT_EQ(physics->carPhysicsState(), State::Normal);   // the original untouched
    EXPECT_FALSE(glow->open);
    // Physics and sound parts a drift switches come from the same lookup.
    EXPECT_EQ(copied->PhysicsController(), copy->GetComponent<CarPhysicsController>());
    EXPECT_EQ(copied->Sound(), copy->GetComponent<CarSound>());
    EXPECT_EQ(car->Sound(), sound);
    // Its control is its own too, so a goal replay's samples steer the copy.
    ASSERT_TRUE(car->carControl);
    EXPECT_EQ(copied->carControl.get(), copy->GetComponent<CarControl>());
}

// Seeks across an on record at 1 s and an off record at 2 s, in one jump and in stages, forward
// and back. The car must end in the state that belongs to the new time.
TEST_F(CarEvents, NitroSweepsApplyOnlyTheDecidingRecord) {
    ActionList list;
    At<NosOnAction>(list, 1.0f);
    At<NosOffAction>(list, 2.0f);
    GameSessionUtil::FixBallAndCarsStates(list);
    GameManager::IsFullReplay = true;
    SeekTo(list, 3.0f);
    EXPECT_FALSE(car->NosUsed);
    // The jump from 0 to 3 s passes both records, but the glow plays once. Applying each record in
    // turn would have played it twice.
    EXPECT_EQ(glow->plays, 1);   // the off only
    SeekTo(list, 1.5f);
    EXPECT_TRUE(car->NosUsed);   // back over the off: on again
    // Going from 1.5 s to 0.5 s crosses only the on record, and undoing that turns nitro off.
    SeekTo(list, 0.5f);
    EXPECT_FALSE(car->NosUsed);
    SeekTo(list, 3.0f);
    // Now both records are crossed backwards at once. The car was off at 3 s and must be off again
    // at 0.5 s, not left on by undoing the off record.
    SeekTo(list, 0.5f);
    EXPECT_FALSE(car->NosUsed);
    log.Clear();
    NosOnAction unknown;
    unknown.CarId = 4;
    // No car has id 4, so the record must log the missing car and return.
    unknown.Start(session, true);
    EXPECT_TRUE(log.Has("Can not find car 4 of session MAIN"));
    NosOffAction unknownOff;
    unknownOff.CarId = 4;
    unknownOff.Start(session, true);
    EXPECT_TRUE(log.Has("Can not find car 4"));
}

// The second argument of Start is the direction: true applies the record and false undoes it.
// Undoing a start therefore ends the drift, and undoing a stop brings it back.
TEST_F(CarEvents, DriftBothWays) {
    DriftStartAction start;
    start.CarId = 7;
    DriftStopAction stop;
    stop.CarId = 7;
    start.Start(session, true);
    EXPECT_EQ(physics->carPhysicsState(), State::Drift);
    EXPECT_FLOAT_EQ(sound->skidMaxVolume, 2.0f);
    start.Start(session, false);
    EXPECT_EQ(physics->carPhysicsState(), State::Normal);
    EXPECT_FLOAT_EQ(sound->skidMaxVolume, 0.2f);
    stop.Start(session, false);
    EXPECT_EQ(physics->carPhysicsState(), State::Drift);
    stop.Start(session, true);
    EXPECT_EQ(physics->carPhysicsState(), State::Normal);
    stop.CarId = 8;
    stop.Start(session, true);
    EXPECT_TRUE(log.Has("Can not find car 8"));
}

// FlipFor depends only on its arguments, so no session is needed. The sign of steer sets the
// sideways force and the torque about z; motor acts along z, with the direction taken from the
// gear.
TEST(JumpFlip, Table) {
    struct Row {
        float steer, motor;
        int gear;
        Vector3 force, torque;
    };
    const Row rows[] = {
        {0.0f, 0.0f, 1, {0, 0, 0}, {0, 0, 0}},
        {-0.1f, 0.1f, 1, {0, 0, 0}, {0, 0, 0}},   // the thresholds are strict
        {-0.2f, 0.0f, 1, {-50000, 0, 0}, {0, 0, 300000}},
        {0.2f, 0.0f, 1, {50000, 0, 0}, {0, 0, -300000}},
        {0.0f, 0.2f, -1, {0, 0, -40000}, {-300000, 0, 0}},
        {0.0f, 0.2f, 0, {0, 0, 0}, {0, 0, 0}},
        {0.0f, 0.2f, 2, {0, 0, 40000}, {300000, 0, 0}},
        {0.5f, 0.5f, 1, {50000, 0, 40000}, {300000, 0, -300000}},
    };
    // For example, steer -0.2 gives force x -50000 and torque z 300000, while motor 0.2 in gear -1
    // gives force z -40000. Gear 2 gives the same 40000 as gear 1, so only the gear's sign counts,
    // and gear 0 removes the motor part.
    for (const Row& r : rows) {
        const JumpAction::Flip flip = JumpAction::FlipFor(r.steer, r.motor, r.gear);
        EXPECT_EQ(flip.force, r.force) << r.steer << " " << r.motor << " " << r.gear;
        EXPECT_EQ(flip.torque, r.torque) << r.steer << " " << r.motor << " " << r.gear;
    }
}

TEST_F(CarEvents, GroundedJumpShakesTwiceAndResetsOnLanding) {
    GameData* profile = GameData::Current();
    ASSERT_NE(profile, nullptr);
    // Set to a marker value, so that any other value after the jump shows that the take-off was
    // reported.
    profile->jumpOnTime = -1.0f;
    auto* jumper = car->gameObject()->GetComponentInChildren<Jumper>(true);
    ASSERT_NE(jumper, nullptr);
    SoccerCamera* camera = SoccerCamera::Instance.get();
    session->Jump(7, {0, 12000, 0}, {0, 0, 0});
    EXPECT_EQ(car->jumpCount, 1);
    ASSERT_TRUE(jumper->heatwave);
    // The heatwave may already be on when Jump returns, so that counts as the first show; the loop
    // then adds only changes from off to on.
    bool wasHeat = jumper->heatwave->activeSelf();
    int heatShows = wasHeat ? 1 : 0;
    bool wasShaking = false;
    int shakes = 0;
    bool airborne = false;
    int afterLanding = -1;
    // Steps until 20 steps into the landing, with 400 as a limit in case the car never lands.
    // afterLanding stays -1 until jumpCount returns to 0 and counts up from there, which leaves
    // time for late shakes and for the heatwave to go out.
    for (int i = 0; i < 400 && afterLanding < 20; ++i) {
        Step();
        // Counts only the step where shaking begins, so a shake that lasts many steps is counted
        // once.
        if (camera->shouldCamShake && !wasShaking) ++shakes;
        wasShaking = camera->shouldCamShake;
        if (jumper->heatwave->activeSelf() && !wasHeat) ++heatShows;
        wasHeat = jumper->heatwave->activeSelf();
        // Keeps the fact that the car was in the air, because isJumping is false again by the time
        // the loop ends.
        airborne = airborne || car->isJumping;
        if (car->jumpCount == 0 && afterLanding < 0) afterLanding = 0;
        if (afterLanding >= 0) ++afterLanding;
    }
    ASSERT_GE(afterLanding, 0);
    EXPECT_TRUE(airborne);
    EXPECT_FALSE(car->isJumping);
    EXPECT_NE(profile->jumpOnTime, -1.0f);   // take-off reported
    EXPECT_EQ(heatShows, 1);
    EXPECT_FALSE(jumper->heatwave->activeSelf());
    EXPECT_EQ(shakes, 2);
    // Profiles are shared between tests and jumpOnTime was changed in one, so they are cleared and
    // the services reset.
    GameData::ClearProfiles();
    ProfileServices::ResetToDefaults();
}

// Starts a jump record while the car is already off the ground: its force must be ignored, but the
// routine must still run until the car lands and then reset the count.
TEST_F(CarEvents, AirborneJumpAppliesNothingButWaitsForTheLanding) {
    car->transform()->SetPosition({0, 6, 0});
    // Lets the wheel contact flags catch up with the raised car; the check below depends on them.
    Step(3);
    ASSERT_FALSE(car->carControl->wheelFlOnGround);
    // Set by hand as if a first jump had happened. It must still be 1 one step into the routine
    // and 0 after the landing.
    car->jumpCount = 1;
    session->IsReplay = true;   // no shakes, no reports
    const Vector3 v = car->rigidbody()->velocity();
    JumpAction jump;
    jump.CarId = 7;
    jump.JumpVector = {0, 50000, 0};
    auto routine = session->StartRoutine(jump.Apply(session, true));
    Step();
    // Gravity alone can only lower the upward speed, so a rise of 0.5 or more would mean that the
    // 50000 push was applied.
    EXPECT_LT(car->rigidbody()->velocity().y, v.y + 0.5f);   // no impulse
    EXPECT_EQ(car->jumpCount, 1);
    // The limit of 200 steps keeps a routine that never sees a landing from hanging the test.
    for (int i = 0; i < 200 && routine.IsRunning(); ++i) Step();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(car->jumpCount, 0);
    EXPECT_FALSE(SoccerCamera::Instance->shouldCamShake);
    session->IsReplay = false;
}

// Seeks over a jump at 1 s, forward to 2 s and back to 0. In a full replay neither direction may
// count a jump or push the car, so it stays within 0.05 units of where it stood.
TEST_F(CarEvents, FullReplaySweepOverAJumpDoesNothing) {
    ActionList list;
    auto jump = At<JumpAction>(list, 1.0f);
    jump->JumpVector = {0, 50000, 0};
    GameManager::IsFullReplay = true;
    const Vector3 at = car->transform()->position();
    SeekTo(list, 2.0f);
    SeekTo(list, 0.0f);
    Step();
    EXPECT_EQ(car->jumpCount, 0);
    EXPECT_NEAR((car->transform()->position() - at).magnitude(), 0.0f, 0.05f);
}

} // namespace
