/*
 * Drives the camera rig first through its public calls and then through whole frames, and compares
 * the result with poses, enabled flags and counters. One group covers the choice of camera type
 * and the older camera scripts, which SetCurrent switches on one at a time. The IntegratedStep
 * group turns those scripts off and calls update directly with a fixed step, so a pose depends on
 * the ball, car, ground and velocity set beforehand. The remaining tests cover wiring to the
 * player's car, director mode, the intro flight, shake and boost. The ball has to exist before the
 * car is followed, or Follow wires nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "content/CameraRigContent.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LensFlare.h"
#include "race_view/cameras/BoostCamera.h"
#include "race_view/cameras/CamFixTo.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/CamSmoothLookAt.h"
#include "race_view/cameras/CamSmoothLookAtFromPos.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"

using engine::Vector3;

namespace {

// The tolerance applies to each axis separately and not to the distance, so a failure names the
// axis that is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Counts the rumble calls the rig makes on the input relay.
class RumbleProbe : public RelayGUIInput {
public:
    int starts = 0;
    int stops = 0;
    void Start() { ++starts; }
    void Stop() { ++stops; }

protected:
    // The base class sets itself up first; the two message names are then bound to the counters,
    // so a message sent by name shows up as a number.
    void OnCreate() override {
        RelayGUIInput::OnCreate();
        RegisterMessage("FFB_StartRumble", &RumbleProbe::Start);
        RegisterMessage("FFB_StopRumble", &RumbleProbe::Stop);
    }
};

} // namespace

using SoccerCameraTest = CameraFixture;

// GetNext works from two values: current when it is in the list, otherwise currentOfList, the last
// listed type. Types such as BallCam are outside the list, so leaving them leads back to the
// remembered entry.
TEST_F(SoccerCameraTest, CycleListFollowsThePreferencesAndKeepsTheCurrentType) {
    rig->BuildCamList();
    ASSERT_EQ(rig->camList, std::vector<CamType>{CamType::FrontCam});
    rig->currentOfList = CamType::FrontCam;
    struct Case { CamType from, next; };
    // With one entry FrontCam wraps to itself; the other three types are not listed and fall back
    // to currentOfList.
    for (const Case& c : {Case{CamType::FrontCam, CamType::FrontCam}, Case{CamType::DashCam, CamType::FrontCam},
                          Case{CamType::None, CamType::FrontCam}, Case{CamType::BallCam, CamType::FrontCam}}) {
        rig->current = c.from;
        EXPECT_EQ(rig->GetNext(), c.next) << static_cast<int>(c.from);
    }
    PlayerPrefsWrapper::SetInt("DriftCamEnabled", 1);
    PlayerPrefsWrapper::SetInt("FixedCamEnabled", 1);
    rig->BuildCamList();
    EXPECT_EQ(rig->camList, (std::vector<CamType>{CamType::FrontCam, CamType::DriftCam, CamType::FixedCam}));
    // FixedCam is last of the three entries, so the next one wraps round to the front of the list.
    rig->current = CamType::FixedCam;
    EXPECT_EQ(rig->GetNext(), CamType::FrontCam);
    rig->current = CamType::DriftCam;
    rig->currentOfList = CamType::DriftCam;
    // The remembered type itself is returned, not its successor: with DriftCam remembered the
    // answer is DriftCam, not FixedCam.
    rig->current = CamType::BallCam;
    EXPECT_EQ(rig->GetNext(), CamType::DriftCam);

    // Dropping the type in use from the list leaves current alone but moves currentOfList to
    // FrontCam. The list is then FrontCam and FixedCam, and GetNext from the unlisted DriftCam
    // gives FrontCam.
    rig->current = CamType::DriftCam;
    PlayerPrefsWrapper::SetInt("DriftCamEnabled", 0);
    rig->BuildCamList();
    EXPECT_EQ(rig->current, CamType::DriftCam);
    EXPECT_EQ(rig->currentOfList, CamType::FrontCam);
    EXPECT_EQ(rig->GetNext(), CamType::FrontCam);
}

// BuildCamList and Next change the list and the type but leave every script disabled. SetCurrent
// is the call that enables the matching script and disables the others.
TEST_F(SoccerCameraTest, OnlyWritingTheTypeSwitchesTheOldScripts) {
    // The order here gives the index used by the cases below: 0 ball, 1 front, 2 drift, 3 dash, 4
    // fixed.
    auto enabledSet = [&] {
        return std::vector<bool>{rig->oldBallCam->enabled(), rig->oldFrontCam->enabled(), rig->oldDriftCam->enabled(),
                                 rig->oldDashCam->enabled(), rig->oldFixedCam->enabled()};
    };
    rig->SetOldCameraSystem(true);
    rig->BuildCamList();
    EXPECT_EQ(enabledSet(), std::vector<bool>(5, false));
    rig->current = CamType::DashCam;
    rig->Next();
    EXPECT_EQ(rig->current, CamType::FrontCam);
    EXPECT_EQ(enabledSet(), std::vector<bool>(5, false));
    // An index of -1 means that no script may be enabled, which holds for None and CutScene.
    struct Case { CamType type; int on; };
    for (const Case& c : {Case{CamType::BallCam, 0}, Case{CamType::FrontCam, 1}, Case{CamType::DriftCam, 2},
                          Case{CamType::DashCam, 3}, Case{CamType::FixedCam, 4}, Case{CamType::None, -1},
                          Case{CamType::CutScene, -1}}) {
        rig->SetCurrent(c.type);
        std::vector<bool> want(5, false);
        if (c.on >= 0) want[static_cast<std::size_t>(c.on)] = true;
        EXPECT_EQ(enabledSet(), want) << static_cast<int>(c.type);
    }
    // A script is switched on first, so that leaving the old system has something to switch off.
    rig->SetCurrent(CamType::FrontCam);
    rig->SetOldCameraSystem(false);
    EXPECT_EQ(enabledSet(), std::vector<bool>(5, false));
}

TEST_F(SoccerCameraTest, CameraNames) {
    struct Case { CamType type; const char* name; };
    for (const Case& c : {Case{CamType::BallCam, "Ball cam"}, Case{CamType::FrontCam, "Front cam"},
                          Case{CamType::DriftCam, "Drift cam"}, Case{CamType::DashCam, "Dash cam"},
                          Case{CamType::FixedCam, "Fixed cam"}, Case{CamType::None, ""}, Case{CamType::CutScene, ""}}) {
        rig->current = c.type;
        EXPECT_EQ(rig->GetCameraName(), c.name);
    }
}

// The preference is the string "true" and is read once, while a rig is being built. The fixture's
// rig was built before the write, so it keeps the old system while a new rig starts without it.
TEST_F(SoccerCameraTest, NewCameraSystemIsReadAtCreation) {
    EXPECT_TRUE(rig->oldCameraSystem);
    engine::PlayerPrefs::SetString("NewCameraSystem", "true");
    EXPECT_FALSE(content::BuildCameraRig()->GetComponent<SoccerCamera>()->oldCameraSystem);
    EXPECT_TRUE(rig->oldCameraSystem);
}

// Sets up a ball 20 units ahead, the player's car, a session handed straight to the rig and flat
// ground, with the old scripts off so that update alone moves the camera.
class IntegratedStep : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        MakeBall({0, 0.5f, 20});
        MakePlayerCar();
        rig->session = session;
        rig->SetOldCameraSystem(false);
        FlatGround();
    }
    // The default of 600 steps at 1/60 s is 10 s of camera time, enough for the smoothing to die
    // out. The type is written to the field directly, so no old script is touched.
    void Settle(CamType type, int steps = 600) {
        rig->current = type;
        for (int i = 0; i < steps; ++i) rig->update(1.0f / 60.0f);
    }
    Vector3 carPos() const { return car->transform()->position(); }
};

// The ball is put level with the car and straight ahead, so looking along the car and looking at
// the ball give the same direction. Both types must therefore end in the same pose.
TEST_F(IntegratedStep, SettlesBehindAndAboveTheCar) {
    for (CamType type : {CamType::FrontCam, CamType::BallCam}) {
        session->myBall->transform()->SetPosition(carPos() + Vector3(0, 0, 20));
        Settle(type);
        ExpectNear(rig->transform()->position(), carPos() + Vector3(0, 2.93f, -7.6f));
        ExpectNear(rig->transform()->forward(), Vector3::forward());
    }
}

TEST_F(IntegratedStep, BallAboveKeepsHalfTheUpwardView) {
    Settle(CamType::FrontCam);
    const Vector3 front = rig->transform()->position();
    // Ten up and ten ahead puts the ball at 45 degrees. Halving the upward part gives a forward of
    // about (0, 0.447, 0.894), and the camera sinks below its front view height to look up.
    session->myBall->transform()->SetPosition(carPos() + Vector3(0, 10, 10));
    Settle(CamType::BallCam);
    EXPECT_LT(rig->transform()->position().y, front.y);
    EXPECT_GT(rig->transform()->forward().y, 0.1f);
    // Half the upward part stays: (1, 1)/sqrt 2 becomes (1, 0.5) normalised.
    ExpectNear(rig->transform()->forward(), Vector3(0, 0.5f, 1).normalized(), 1e-2f);
}

// In the air the view turns to the direction of travel once the speed passes 1: (10, 0, 10) is
// about 14.1 and counts, (0.5, 0, 0.5) is about 0.71 and does not. On the ground FrontCam keeps to
// the car's heading, while DriftCam still follows the velocity.
TEST_F(IntegratedStep, FlightAndDriftFollowTheVelocityAboveOne) {
    struct Case { CamType type; bool grounded; Vector3 velocity; Vector3 forward; };
    const Vector3 side = Vector3(1, 0, 1).normalized();
    for (const Case& c : {Case{CamType::FrontCam, false, Vector3(10, 0, 10), side},
                          Case{CamType::FrontCam, false, Vector3(0.5f, 0, 0.5f), Vector3::forward()},
                          Case{CamType::FrontCam, true, Vector3(10, 0, 10), Vector3::forward()},
                          Case{CamType::DriftCam, true, Vector3(10, 0, 10), side}}) {
        // The smoothed direction carries over between steps, so it is reset to keep one case from
        // starting where the last one ended.
        rig->damped_forward = Vector3::forward();
        FlatGround(c.grounded);
        control->rigidbody()->SetVelocity(c.velocity);
        Settle(c.type, 1200);
        ExpectNear(rig->transform()->forward(), c.forward, 1e-2f);
    }
}

// A height of -1 would put the camera under the ground. With the ball above, it is raised to 0.15;
// with the ball below, as in the second half, it is left under the plane.
TEST_F(IntegratedStep, LiftsARigBelowTheGroundPlaneTowardABallAbove) {
    rig->current = CamType::BallCam;
    rig->camHeight = -1.0f;
    session->myBall->transform()->SetPosition(carPos() + Vector3(0, 10, 10));
    rig->update(1.0f / 60.0f);
    EXPECT_NEAR(rig->transform()->position().y, 0.15f, 1e-4f);
    EXPECT_GT(Vector3::Dot(rig->camBallRay.direction, Vector3::up()), 0.0f);

    rig->camHeight = -3.0f;
    session->myBall->transform()->SetPosition(carPos() + Vector3(0, -10, 10));
    rig->update(1.0f / 60.0f);
    EXPECT_LT(rig->transform()->position().y, 0.0f);
}

// A null ball must not turn the smoothed position into NaN or infinity, which would stay in every
// later step.
TEST_F(IntegratedStep, BallCamWithoutTheBallKeepsGoing) {
    session->myBall = nullptr;
    Settle(CamType::BallCam, 10);
    const Vector3 p = rig->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(IntegratedStep, DashWithoutAnchorStaysAndFixedLooksAtTheCar) {
    rig->transform()->SetPosition({5, 5, 5});
    car->GetComponent<CarCameras>()->FixedCamPos = nullptr;
    Settle(CamType::DashCam, 1);
    ExpectNear(rig->transform()->position(), Vector3(5, 5, 5));
    // One step is enough here: the fixed camera turns to the car at once, without smoothing, and
    // stays where it stands.
    Settle(CamType::FixedCam, 1);
    ExpectNear(rig->transform()->position(), Vector3(5, 5, 5));
    ExpectNear(rig->transform()->forward(), (carPos() - Vector3(5, 5, 5)).normalized());
}

TEST_F(SoccerCameraTest, DistanceAndHeightFromPreferencesAndCarOverrides) {
    // The ball and both preferences come before the car, because the values are read when the car
    // is followed and following needs a ball.
    MakeBall({0, 0.5f, 20});
    engine::PlayerPrefs::SetFloat("CameraDistance", 0.5f);
    engine::PlayerPrefs::SetFloat("CameraHeight", 1.5f);
    MakePlayerCar();
    // The stored values are added to the bases 7.6 and 2.93: 7.6 + 0.5 = 8.1 and 2.93 + 1.5 =
    // 4.43.
    EXPECT_FLOAT_EQ(rig->camDistance, 8.1f);
    EXPECT_FLOAT_EQ(rig->camHeight, 4.43f);
    auto* anchors = car->GetComponent<CarCameras>();
    // An override replaces the base but not the player's own offset: 9.0 + 0.5 = 9.5.
    // SetCamDistance has to be called again because the override was written after the car was
    // followed.
    anchors->OverrideValues = true;
    anchors->CamDistance = 9.0f;
    rig->SetCamDistance();
    EXPECT_FLOAT_EQ(rig->camDistance, 9.5f);

    // A car without CarCameras falls back to the standard base, is logged once and leaves the dash
    // camera without an anchor.
    engine::GameObject* bare = engine::GameObject::Create("bare car");
    bare->AddComponent<engine::Rigidbody>();
    log.Clear();
    session->SetPlayerCar(bare);
    EXPECT_FLOAT_EQ(rig->camDistance, 8.1f);
    EXPECT_EQ(log.CountContaining("has no CarCameras"), 1);
    EXPECT_EQ(rig->oldDashCam->Pos.get(), nullptr);
}

// The two scripts turn one stored height into different values: 1.5 gives 5.0 and 3.5, whereas -1
// gives 1.0 for both.
TEST_F(SoccerCameraTest, FollowScriptsTakeTheirHeightFromThePreferences) {
    struct Case { float stored; float follow; float ball; };
    for (const Case& c : {Case{1.5f, 5.0f, 3.5f}, Case{-1.0f, 1.0f, 1.0f}}) {
        engine::PlayerPrefs::SetFloat("CameraHeight", c.stored);
        rig->oldFrontCam->SetCameraHeight();
        rig->oldBallCam->SetCameraHeight();
        EXPECT_FLOAT_EQ(rig->oldFrontCam->height, c.follow);
        EXPECT_FLOAT_EQ(rig->oldBallCam->positionY, c.ball);
    }
}

// Without a ball Follow logs and stops before it sets a target or rereads the distance, so the
// stored 3.0 has no effect. Once a ball exists, the same call wires all five scripts.
TEST_F(SoccerCameraTest, FollowWiresTheOldScriptsOnlyWithABall) {
    MakePlayerCar();
    EXPECT_EQ(log.CountContaining("ball is null"), 1);
    EXPECT_EQ(rig->oldFrontCam->target.get(), nullptr);
    const float distance = rig->camDistance;
    engine::PlayerPrefs::SetFloat("CameraDistance", 3.0f);
    rig->Follow(car);
    EXPECT_EQ(rig->camDistance, distance);

    NetworkBall* ball = MakeBall({0, 0.5f, 20});
    RunFrames(2);   // the car's anchors find their children
    rig->Follow(car);
    // The ball camera gets the car as both position and target; the ball enters through its rigid
    // body.
    EXPECT_EQ(rig->oldBallCam->pos.get(), car);
    EXPECT_EQ(rig->oldBallCam->GetTarget(), car);
    EXPECT_EQ(rig->oldBallCam->rigid.get(), ball->rigidbody.get());
    EXPECT_EQ(rig->oldFrontCam->target.get(), car);
    EXPECT_EQ(rig->oldDriftCam->target.get(), car);
    EXPECT_EQ(rig->oldDashCam->Pos->name(), "OnboardCamPos");
    EXPECT_EQ(rig->oldFixedCam->target()->name(), "CamLookat");
}

TEST_F(SoccerCameraTest, TheRigFollowsThePlayerCarOnceItExists) {
    MakeBall({0, 0.5f, 20});
    RunFrames(3);
    MakePlayerCar();
    // The target set while the car was made is cleared, so what follows comes from the rig's own
    // frames.
    rig->oldFrontCam->target = nullptr;
    RunFrames(2);
    EXPECT_EQ(rig->session.get(), session);
    rig->SetCurrent(CamType::FrontCam);
    RunFrames(30);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), car->transform()->position()), 15.0f);
}

// While the director is visible the rig copies the director object's position and leaves
// damped_forward untouched. One frame after it ends, the rig stands on targetCamPos again, with no
// slow glide back from (40, 9, -3).
TEST_F(SoccerCameraTest, DirectorLeadsAndTheStepResumesAfterwards) {
    MakeBall({0, 0.5f, 20});
    MakePlayerCar();
    rig->SetOldCameraSystem(false);
    rig->current = CamType::FrontCam;
    RunFrames(5);
    const Vector3 forward = rig->damped_forward;
    rig->DirectorObj->transform()->SetPosition({40, 9, -3});
    Director::IsVisible = true;
    EXPECT_TRUE(rig->shouldFollow());
    RunFrames(3);
    ExpectNear(rig->transform()->position(), Vector3(40, 9, -3));
    ExpectNear(rig->damped_forward, forward);
    // IsVisible is static and so not tied to this rig; it has to be cleared for the normal step to
    // resume.
    Director::IsVisible = false;
    RunFrames(1);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), rig->targetCamPos), 1e-4f);
}

// PlayIntro returns the clip's length and sets the type to CutScene without going through
// SetCurrent, so the front script stays enabled. StopIntro puts the camera back but leaves the
// type at CutScene, so the caller has to choose the next one.
TEST_F(SoccerCameraTest, IntroFlightShowsItsClipAndStopResetsTheCamera) {
    rig->SetCurrent(CamType::FrontCam);
    RunFrames(1);
    EXPECT_FLOAT_EQ(rig->PlayIntro(), content::kIntroLength);
    EXPECT_EQ(rig->current, CamType::CutScene);
    EXPECT_TRUE(rig->oldFrontCam->enabled());
    EXPECT_FALSE(rig->flare->enabled());
    EXPECT_TRUE(rig->alphaAnim->enabled());
    RunSeconds(1.0);
    const Vector3 flight = rig->cam->transform()->localPosition();
    EXPECT_GT(flight.y, 1.0f);
    EXPECT_LT(flight.y, 20.0f);
    rig->StopIntro();
    EXPECT_TRUE(rig->flare->enabled());
    EXPECT_FALSE(rig->alphaAnim->gameObject()->activeSelf());
    ExpectNear(rig->cam->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(rig->current, CamType::CutScene);
    // Two more frames show that the clip no longer moves the camera after the reset.
    RunFrames(2);
    ExpectNear(rig->cam->transform()->localPosition(), Vector3::zero());
}

// Each call restarts the one second. The second call comes at 0.6 s, so the rumble still runs at
// 1.4 s, where the first call alone would have ended it, and has stopped by 1.7 s, 1.1 s after the
// second call.
TEST_F(SoccerCameraTest, ShakeRumblesForOneSecondOfGameTimeAfterTheLastCall) {
    auto* probe = engine::GameObject::Create("relay")->AddComponent<RumbleProbe>();
    RelayGUIInput::instance = probe;
    engine::Animator* shake = rig->ShakeAnimator->GetComponent<engine::Animator>();
    // With false the controller rumbles but the shake animation stays off; with true the "shaky"
    // flag and the animator are switched on too. At the end the flag is cleared and the animator
    // stays enabled.
    rig->ShakeCam(false);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_FALSE(shake->enabled());
    RunGameSeconds(0.6);
    rig->ShakeCam(true);
    EXPECT_TRUE(shake->GetBool("shaky"));
    EXPECT_TRUE(shake->enabled());
    RunGameSeconds(0.8);
    EXPECT_EQ(probe->stops, 0);
    EXPECT_TRUE(rig->shouldCamShake);
    RunGameSeconds(0.3);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_FALSE(rig->shouldCamShake);
    EXPECT_FALSE(shake->GetBool("shaky"));
    EXPECT_TRUE(shake->enabled());
}

// The rig passes the flag on to the BoostCamera component that sits on its camera object.
TEST_F(SoccerCameraTest, BoostReachesTheCameraEffect) {
    rig->BoostCamera(true);
    EXPECT_TRUE(rig->cam->GetComponent<BoostCamera>()->shouldCamBoost);
    rig->BoostCamera(false);
    EXPECT_FALSE(rig->cam->GetComponent<BoostCamera>()->shouldCamBoost);
}

// Angles above 180 are brought down by a full turn: 270 becomes -90, 350 becomes -10 and 190
// becomes -170, while 180 itself stays positive.
TEST_F(SoccerCameraTest, ClampedAngles) {
    EXPECT_FLOAT_EQ(SoccerCamera::clampedAngle(270.0f), -90.0f);
    EXPECT_FLOAT_EQ(SoccerCamera::clampedAngle(180.0f), 180.0f);
    ExpectNear(SoccerCamera::clampedEular({350, 10, 190}), Vector3(-10, 10, -170));
}
