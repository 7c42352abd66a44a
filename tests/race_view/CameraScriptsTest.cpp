/*
 * Drives single camera scripts on hand-made objects, without the full chase rig. Make creates an
 * object, places it and adds the script; a test then runs whole engine frames, or calls
 * CustomLateUpdate itself to step a camera many times on one frame's time values. The ball
 * transform in PluginBridge and the input state are shared between tests, so the fixture resets
 * them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "content/PhysicsLayers.h"
#include "content/TestCar.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "race_view/cameras/CamLookAtPath.h"
#include "race_view/cameras/CamSmoothFollow.h"
#include "race_view/cameras/CamSmoothLookAt.h"
#include "race_view/cameras/CamSmoothLookAtFromPos.h"
#include "race_view/cameras/CameraObstruct.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/LookAtRealTarget.h"
#include "race_view/cameras/PluginBridge.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Reads an angle as a signed turn from zero, so a heading of 359.8 counts as -0.2 and stays within
// a tolerance around 0.
float Wrapped(float a) { return ShortestTurn(0.0f, a); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraScripts : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterPhysicsLayers();
        PluginBridge::BallTransform = nullptr;
    }
    void TearDown() override {
        PluginBridge::BallTransform = nullptr;
        engine::Input::ResetForTests();
        EngineFixture::TearDown();
    }
    template <class T> T* Make(const char* name, Vector3 at = Vector3::zero()) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g->AddComponent<T>();
    }
};

} // namespace

TEST_F(CameraScripts, AvoidObstPullsInPastTheNearestObstacle) {
    const int mask = CameraObstruct::LayerBits({"ground", "wall"});
    EXPECT_EQ(mask, (1 << content::kLayerGround) | (1 << content::kLayerWall));
    // An unknown layer name gives bit 31 alone, which is INT_MIN as a signed int, and not an empty
    // mask.
    EXPECT_EQ(CameraObstruct::LayerBits({"no such layer"}), INT_MIN);
    const Vector3 cam(0, 5, -10), look(0, 5, 0);
    // With nothing in the way the result is still a small forward offset of 0.2, not zero.
    EXPECT_EQ(CameraObstruct::AvoidObst(cam, look, mask), Vector3(0, 0, 0.2f));

    GameObject* wall = GameObject::Create("wall");
    wall->SetLayer(content::kLayerWall);
    wall->transform()->SetPosition({0, 5, -7});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10, 10, 0.01f});
    // The wall was only just placed and no frame has run, so its collider is synced by hand before
    // the query looks for it at z = -7.
    engine::Physics::SyncTransforms();
    auto* pull = Make<CameraObstruct>("obstruct");
    const Vector3 z = CameraObstruct::AvoidObst(cam, look, mask);
    // The camera is 3 units from the wall's centre. A pull of about 3.3 takes it from z = -10 to
    // about -6.7, which is past the wall on the side of the look-at point.
    EXPECT_NEAR(z.z, 3.3f, 0.05f);
    // AvoidObst is static, yet it also writes its result to the local position of the
    // CameraObstruct in the scene.
    EXPECT_EQ(pull->transform()->localPosition(), z);
    EXPECT_EQ(CameraObstruct::AvoidObst(cam, look, 1 << content::kLayerGround), Vector3(0, 0, 0.2f));
}

// The target turns by 90 degrees but does not move. Following velocity there is no motion to give
// a new heading, so it stays 0; following the target's rotation it settles at 90.
TEST_F(CameraScripts, SmoothFollowHeadingFromVelocityOrTarget) {
    struct Case { bool followVelocity; float heading; };
    for (const Case& c : {Case{true, 0.0f}, Case{false, 90.0f}}) {
        GameObject* target = GameObject::Create("target");
        auto* follow = Make<CamSmoothFollow>("follow");
        follow->followVelocity = c.followVelocity;
        follow->target = target;
        RunFrames(1);
        follow->CustomLateUpdate();   // takes the target's state: heading 0
        target->transform()->SetEulerAngles({0, 90, 0});
        for (int i = 0; i < 600; ++i) follow->CustomLateUpdate();
        EXPECT_NEAR(Wrapped(follow->transform()->eulerAngles().y), c.heading, 0.5f) << c.followVelocity;
    }
}

// The target is not rotated here, so the 90 degree heading can come only from its travel along +x.
// Each pass moves it by 10 * u, which is 10 units per unscaled second.
TEST_F(CameraScripts, SmoothFollowTurnsWithAMovingTarget) {
    GameObject* target = GameObject::Create("target");
    auto* follow = Make<CamSmoothFollow>("follow");
    follow->target = target;
    RunFrames(1);
    const float u = engine::Time::unscaledDeltaTime();
    for (int i = 0; i < 600; ++i) {
        target->transform()->SetPosition(target->transform()->position() + Vector3(10, 0, 0) * u);
        follow->CustomLateUpdate();
    }
    EXPECT_NEAR(Wrapped(follow->transform()->eulerAngles().y), 90.0f, 0.5f);
    EXPECT_NEAR(follow->transform()->position().y, target->transform()->position().y + follow->height, 1e-3f);
}

TEST_F(CameraScripts, ZeroUnscaledTimeLeavesEveryPoseFinite) {
    GameObject* target = GameObject::Create("target");
    target->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* follow = Make<CamSmoothFollow>("follow");
    follow->target = target;
    auto* ball = Make<CamSmoothLookAtFromPos>("ball", {0, 2, -8});
    ball->pos = target;
    ball->SetTarget(target);
    RunFrames(1);
    follow->CustomLateUpdate();
    // A zero-length frame leaves no time step while the target still jumps by (3, 0, 1) on each
    // pass. A velocity worked out as distance over time would divide by zero, and the bad value
    // would stay in the pose and in currentVelocity.
    RunFrames(1, 0.0);
    ASSERT_EQ(engine::Time::unscaledDeltaTime(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        target->transform()->SetPosition(target->transform()->position() + Vector3(3, 0, 1));
        follow->CustomLateUpdate();
        ball->CustomLateUpdate();
    }
    EXPECT_TRUE(Finite(follow->transform()->position()));
    EXPECT_TRUE(Finite(follow->transform()->eulerAngles()));
    EXPECT_TRUE(Finite(follow->currentVelocity));
    EXPECT_TRUE(Finite(ball->transform()->position()));
}

TEST_F(CameraScripts, BallCameraNeverSinksTwoBelowItsAnchor) {
    GameObject* car = GameObject::Create("car");
    car->transform()->SetPosition({0, 1, 0});
    GameObject* sky = GameObject::Create("sky");
    sky->transform()->SetPosition({0, 200, 0.5f});
    auto* ball = Make<CamSmoothLookAtFromPos>("ball", {0, 3, -1});
    ball->pos = car;
    ball->SetTarget(sky);
    // The high damping value lets a single update complete the turn, so one call is enough to
    // reach the limit.
    ball->damping = 1000.0f;
    RunFrames(1);
    ball->CustomLateUpdate();
    EXPECT_GT(ball->transform()->forward().y, 0.9f);
    // Looking almost straight up would swing the camera far below the car. Its height stops two
    // units under the anchor instead: 1 - 2 = -1.
    EXPECT_NEAR(ball->transform()->position().y, -1.0f, 1e-4f);
}

TEST_F(CameraScripts, MarkersTurnOnRealTimeAndSkipAFrozenStep) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({0, 0, 10});
    auto* marker = Make<LookAtTheTarget>("marker");
    marker->target = target;
    RunFrames(1);
    EXPECT_EQ(marker->currentTargetPos, Vector3(0, 0, 10));
    target->transform()->SetPosition({10, 0, 10});
    // A 0.6 second frame counts as frozen and is skipped whole, so the marker's aim stays put
    // although the target has moved.
    RunFrames(1, 0.6);
    EXPECT_EQ(marker->currentTargetPos, Vector3(0, 0, 10));
    RunFrames(1, 0.25);
    // The aim covers a share of the remaining distance equal to the real seconds passed: 0.25 of
    // 10 is 2.5.
    EXPECT_NEAR(marker->currentTargetPos.x, 2.5f, 1e-3f);
    // The marker sits at the origin, so the aimed-at position doubles as the direction to it.
    EXPECT_NEAR(Vector3::Angle(marker->transform()->forward(), marker->currentTargetPos), 0.0f, 0.1f);
}

TEST_F(CameraScripts, CarAnchorsFindTheirChildrenAndWaitForTheBall) {
    GameObject* car = content::BuildTestCar({0, 0.5f, 0});
    auto* anchors = car->GetComponent<CarCameras>();
    auto* bare = Make<CarCameras>("bare car");
    RunFrames(3);
    ASSERT_TRUE(anchors->BallDirMarker);
    ASSERT_TRUE(anchors->ConeMarker);
    EXPECT_FALSE(anchors->BallDirMarker->gameObject()->activeSelf());
    EXPECT_EQ(anchors->FixedCamPos->name(), "OnboardCamPos");
    EXPECT_EQ(anchors->CamLookAt->name(), "CamLookat");
    EXPECT_EQ(bare->FixedCamPos.get(), nullptr);
    EXPECT_EQ(anchors->BallDirMarker->target.get(), nullptr);

    GameObject* ball = GameObject::Create("SoccerBall");
    PluginBridge::BallTransform = ball;
    // The ball did not exist during the first three frames, so the anchors must keep looking for
    // it; one frame after it appears both markers have it.
    RunFrames(1);
    EXPECT_EQ(anchors->BallDirMarker->target.get(), ball);
    EXPECT_EQ(anchors->ConeMarker->target.get(), ball);

    struct Case { CamType type; bool ballArrow, cone; };
    for (const Case& c : {Case{CamType::FrontCam, true, false}, Case{CamType::BallCam, false, false},
                          Case{CamType::DashCam, false, true}}) {
        anchors->SetCamType(c.type);
        // The bare car has no marker children, so this checks that switching views copes with
        // their absence.
        bare->SetCamType(c.type);
        EXPECT_EQ(anchors->BallDirMarker->gameObject()->activeSelf(), c.ballArrow);
        EXPECT_EQ(anchors->ConeMarker->gameObject()->activeSelf(), c.cone);
    }
}

TEST_F(CameraScripts, FixedCameraMovesAlongTheAxesAndZoomsWithTheWheel) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({0, 0, 20});
    auto* fixed = Make<CamSmoothLookAt>("fixed");
    fixed->gameObject()->AddComponent<engine::Camera>();
    fixed->SetTarget(target);
    RunFrames(1);
    EXPECT_EQ(fixed->m_Pos, Vector3(0, 1, -2));
    EXPECT_FLOAT_EQ(fixed->m_savedFov, 60.0f);

    engine::Input::SetKey(engine::KeyCode::L, true);
    engine::Input::SetAxisKeys("Sideways", {engine::KeyCode::J, engine::KeyCode::L});
    RunFrames(1);
    const Vector3 before = fixed->m_Pos;
    // The right axis is read before the update, because the same call may also turn the camera
    // towards its target.
    const Vector3 right = fixed->transform()->right();
    fixed->CustomLateUpdate();
    const Vector3 moved = fixed->m_Pos - before;
    const float step = fixed->moveSpeed * engine::Time::deltaTime();
    EXPECT_NEAR(Vector3::Distance(moved, right * step), 0.0f, 1e-5f);
    engine::Input::SetKey(engine::KeyCode::L, false);

    struct Case { float wheel; float fov; };
    // The rows build on each other. One notch narrows 60 to 40, five more would go far lower but
    // stop at 10, and nine back the other way stop at the saved 60.
    for (const Case& c : {Case{1.0f, 40.0f}, Case{5.0f, 10.0f}, Case{-9.0f, 60.0f}}) {
        engine::Input::AddMouseScroll(0.0f, c.wheel);
        RunFrames(1);
        fixed->CustomLateUpdate();
        EXPECT_FLOAT_EQ(fixed->m_fov, c.fov) << c.wheel;
    }
}

TEST_F(CameraScripts, ScrollAxisReadsThisFramesWheel) {
    engine::Input::AddMouseScroll(0.0f, 2.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse ScrollWheel"), 2.0f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Mouse ScrollWheel"), 2.0f);
    // A scroll lasts for one frame: with nothing new added, the next frame reads 0.
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(CameraScripts, OrbitClampAngle) {
    struct Case { float a, min, max, out; };
    // Angles wrap before they are limited, so 400 becomes 40. In the last row min is above max, so
    // the range runs from 80 up to 340, which is -20 plus a full turn. 10 lies outside it and goes
    // to 340, 30 degrees away, and not to 80, 70 degrees away.
    for (const Case& c : {Case{30, -20, 80, 30}, Case{400, -20, 80, 40}, Case{-100, -20, 80, -20 + 0.0f},
                          Case{170, -20, 80, 80}, Case{-30, -20, 80, -20}, Case{10, 80, -20, 340}}) {
        EXPECT_FLOAT_EQ(CamLookAtPath::ClampAngle(c.a, c.min, c.max), c.out) << c.a << " " << c.min << " " << c.max;
    }
}

TEST_F(CameraScripts, StandAloneLookAts) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({1, 2, 3});
    target->transform()->SetEulerAngles({0, 45, 0});
    auto* offset = Make<CamLookAtTarget>("offset");
    offset->target = target;
    auto* down = Make<AlwaysLookDown>("down");
    auto* real = Make<LookAtRealTarget>("real", {1, 2, -20});
    real->target = target;
    real->damping = 100.0f;
    RunFrames(2);
    // The offset (10, 5, 10) is added along the world axes; the target's 45 degree yaw does not
    // rotate it.
    EXPECT_EQ(offset->transform()->position(), Vector3(11, 7, 13));
    EXPECT_NEAR(Vector3::Distance(down->transform()->forward(), Vector3::down()), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(real->transform()->forward(), Vector3::forward()), 0.0f, 1e-3f);
}
