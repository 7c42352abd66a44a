// The car's gravity: flipped detection, reset, wall press, air drag and interstellar pull.
#include <gtest/gtest.h>

#include <cmath>

#include "CarSessionFixture.h"
#include "car/vehicle/CarAntiRollBar2.h"
#include "car/vehicle/GravityPull.h"
#include "car/vehicle/JumpValue.h"
#include "engine/physics/ConstantForce.h"
#include "startup/SceneParameters.h"
#include "support/LogCapture.h"
#include "world/Gravitron.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// pull is overwritten at each spawn, so a test with two cars must save the first pointer before it
// spawns the second.
class GravityTest : public CarSessionFixture {
protected:
    // GravityPull goes on after the test car is built, so the control and the body exist by the
    // time it first runs. The defaults give an upright car half a unit above the origin.
    Car SpawnWithGravity(Vector3 at = Vector3(0, 0.5f, 0), Quaternion rotation = Quaternion::identity()) {
        Car car;
        car.object = content::BuildTestCar(at, rotation);
        car.control = car.object->GetComponent<UlvekCarControl>();
        car.body = car.object->GetComponent<engine::Rigidbody>();
        pull = car.object->AddComponent<GravityPull>();
        return car;
    }
    GravityPull* pull = nullptr;
};

TEST(GravityRules, FlippedAndStationary) {
    struct Case { float dot, speed, spin; bool flipped; };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, true},     // on its side, still
        {1.0f, 0.1f, 0.1f, true},     // on its roof
        {-1.0f, 0.0f, 0.0f, false},   // upright
        {-0.3f, 0.0f, 0.0f, false},
        {0.0f, 0.5f, 0.0f, false},    // moving
        {0.0f, 0.0f, 0.5f, false},    // spinning
    };
    for (const Case& c : cases) EXPECT_EQ(IsFlippedAndStationary(c.dot, c.speed, c.spin), c.flipped) << c.dot << " " << c.speed;
}

TEST(GravityRules, WallPressIsAQuarterOfTheRocketPerWheel) {
    // One wheel on the wall gives a quarter of the force, -27000 / 4 = -6750, and four give the
    // whole. With no wheel the vector is zero, so a car that is off the wall gets no press.
    EXPECT_FLOAT_EQ(WallPressForce(-27000.0f, 1).y, -6750.0f);
    EXPECT_FLOAT_EQ(WallPressForce(-27000.0f, 4).y, -27000.0f);
    EXPECT_FLOAT_EQ(WallPressForce(-28000.0f, 2).y, -14000.0f);
    EXPECT_EQ(WallPressForce(-28000.0f, 0).magnitude(), 0.0f);
}

TEST_F(GravityTest, LyingOnItsSideCountsAsFlippedUprightDoesNot) {
    // Held on its side in the air (its own gravity off): still, up across gravity.
    Car side = SpawnWithGravity(Vector3(0, 5.0f, 0), Quaternion::Euler(0, 0, 90));
    side.body->SetUseGravity(false);
    Steps(5);
    EXPECT_TRUE(pull->carFlippedAndStationary);
    EXPECT_NEAR(pull->dotProduct, 0.0f, 0.1f);
    // The second spawn replaces pull, so the first car's component is saved here for the last
    // check.
    GravityPull* sidePull = pull;
    // Thirty units to the side keeps the two cars from touching. 100 steps give this one time to
    // settle on its wheels before its dot is held to 1e-3.
    Car upright = SpawnWithGravity(Vector3(30, 0.5f, 0));
    Steps(100);
    EXPECT_FALSE(pull->carFlippedAndStationary);
    EXPECT_NEAR(pull->dotProduct, -1.0f, 1e-3f);
    upright.body->SetVelocity(Vector3(0, 0, 3));
    Steps(1);
    EXPECT_FALSE(pull->carFlippedAndStationary);
    EXPECT_TRUE(sidePull->carFlippedAndStationary);
}

TEST_F(GravityTest, ResetKeepsYawZeroesTheRestLiftsAndStops) {
    // All three angles are non-zero, so a reset that kept pitch or roll, or lost yaw, would show.
    Car car = SpawnWithGravity(Vector3(5, 2, 7), Quaternion::Euler(30, 75, 110));
    car.body->SetUseGravity(false);
    Steps(1);
    car.body->SetVelocity(Vector3(1, 2, 3));
    car.body->SetAngularVelocity(Vector3(0.3f, 0.2f, 0.1f));
    car.control->motorInput = 0.7f;
    car.control->steerInput = -0.5f;
    // Yaw is read back from the transform and not assumed to be 75, because Euler angles may come
    // back in another form and the step has already run.
    const float yaw = car.object->transform()->eulerAngles().y;
    const Vector3 before = car.position();
    pull->ResetCarNew();
    const Vector3 e = car.object->transform()->eulerAngles();
    EXPECT_NEAR(e.y, yaw, 1e-2f);
    EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 1e-2f);
    // The lift is exactly one unit along the world's up, with no sideways shift.
    EXPECT_NEAR((car.position() - before - Vector3(0, 1, 0)).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(car.body->velocity().magnitude(), 0.0f);
    EXPECT_EQ(car.body->angularVelocity().magnitude(), 0.0f);
    EXPECT_EQ(car.control->motorInput, 0.0f);
    // The reset leaves the brake fully on while motor and steering go to zero, so the car stays
    // where it was put.
    EXPECT_EQ(car.control->brakeInput, 1.0f);
    EXPECT_EQ(car.control->steerInput, 0.0f);
}

TEST_F(GravityTest, AboveAGravitronResetsUpsideDownAndMovesDown) {
    auto* marker = engine::GameObject::Create("Gravitron");
    marker->transform()->SetPosition(Vector3(0, 20, 0));
    // The marker exists before the car is spawned, so the first step can already pick it up.
    marker->AddComponent<Gravitron>();
    Car car = SpawnWithGravity(Vector3(0, 25, 0), Quaternion::Euler(0, 40, 0));
    car.body->SetUseGravity(false);
    Steps(1);
    EXPECT_EQ(pull->gravitron.get(), Gravitron::instance());
    EXPECT_NEAR(pull->dotProduct, 1.0f, 1e-3f) << "gravity points up there";
    // The car is upright and gravity points up, so the dot is 1. The reset lifts against gravity,
    // which here means one unit down, and turns the car's up to -1.
    const Vector3 before = car.position();
    pull->ResetCarNew();
    EXPECT_NEAR((car.position() - before - Vector3(0, -1, 0)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(car.object->transform()->up().y, -1.0f, 1e-4f);
    const Vector3 forward = car.object->transform()->forward();
    // 57.29578 turns radians into degrees. Heading is taken from the forward vector because the
    // Euler angles of an upside-down car need not show the yaw as 40.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, 40.0f, 0.05f) << "yaw kept";
}

TEST_F(GravityTest, ResetStartsTheRollAssistCountdown) {
    DebugLogCapture debug;
    Car car = SpawnWithGravity();
    // The assist sits on the same object as GravityPull, and the reset reaches it there. Without
    // it the reset works as well, as the other tests show.
    auto* assist = car.object->AddComponent<CarAntiRollBar2>();
    Steps(2);
    pull->ResetCarNew();
    EXPECT_EQ(debug.CountExact("CarAntiRollBar2 : ResetCar"), 1u);
    Steps(3);
    EXPECT_GT(assist->respawned, 0);
    // While respawned counts down, the huge angular drag holds the car from spinning. After 40
    // more steps, 0.8 s, the count is at zero and the drag is back to 0.
    EXPECT_FLOAT_EQ(car.body->angularDrag(), 1000.0f);
    Steps(40);
    EXPECT_EQ(assist->respawned, 0);
    EXPECT_FLOAT_EQ(car.body->angularDrag(), 0.0f);
}

TEST_F(GravityTest, WallWheelsPressWithTheirShareOfTheRocket) {
    Car car = SpawnWithGravity(Vector3(0, 5, 0));
    car.body->SetUseGravity(false);
    Steps(1);
    auto* force = car.object->GetComponent<engine::ConstantForce>();
    ASSERT_NE(force, nullptr) << "added when the car has none";
    struct Case { bool jumpValue; int wheels; float y; };
    // The full force is -28000 without a JumpValue and -27000 with one, so one wheel gives -7000
    // or -6750. The cases without it must come first, since the component stays on the car once
    // added.
    const Case cases[] = {{false, 1, -7000.0f}, {false, 4, -28000.0f}, {true, 1, -6750.0f}, {true, 4, -27000.0f}};
    for (const Case& c : cases) {
        if (c.jumpValue && !car.object->GetComponent<JumpValue>()) car.object->AddComponent<JumpValue>();
        car.body->SetVelocity(Vector3(0, 0, 5));
        car.control->wallWalk = true;
        car.control->wheelWallCount = c.wheels;
        // Called directly, with no physics step in between, so the velocity and the wall state set
        // above are exactly what it reads.
        pull->OnPhysicsStep();
        EXPECT_FLOAT_EQ(force->relativeForce.y, c.y) << c.wheels << (c.jumpValue ? " with JumpValue" : "");
        EXPECT_FLOAT_EQ(car.body->drag(), session->drag);
        EXPECT_FLOAT_EQ(car.body->angularDrag(), 0.0f);
        EXPECT_FLOAT_EQ(pull->gravity, 0.0f);
    }
    // Slow on the wall: the ordinary state, no press.
    car.body->SetVelocity(Vector3(0, 0, 0.5f));
    // wallWalk and the four wheels are still set from the last case. Only the speed fell from 5 to
    // 0.5, and that alone ends the press and brings the gravity back to 9.8.
    pull->OnPhysicsStep();
    EXPECT_EQ(force->relativeForce.magnitude(), 0.0f);
    EXPECT_FLOAT_EQ(pull->gravity, 9.8f);
}

TEST_F(GravityTest, InTheAirDragIsZeroAndAngularDragTheSessions) {
    session->angularDrag = 2.5f;
    session->airGravity = 21.0f;
    Car car = SpawnWithGravity(Vector3(0, 30, 0));
    // A non-zero start value, so the zero checked below must have been written by the component.
    car.body->SetDrag(0.7f);
    Steps(3);
    EXPECT_FALSE(car.control->grounded);
    EXPECT_FLOAT_EQ(car.body->drag(), 0.0f);
    EXPECT_FLOAT_EQ(car.body->angularDrag(), 2.5f);
    EXPECT_FLOAT_EQ(pull->gravity, 21.0f);
}

TEST_F(GravityTest, WithoutASessionOnlyTheDirectionIsKept) {
    // The destroy takes effect at once, so the car is spawned into a scene that has no session to
    // read drag or gravity from.
    engine::DestroyImmediate(engine::GameObject::Find("MAIN"));
    ASSERT_EQ(GameSession::Instance.get(), nullptr);
    Car car = SpawnWithGravity(Vector3(0, 30, 0));
    // With no session value to copy, this drag must survive the steps, while the dot is still
    // worked out.
    car.body->SetAngularDrag(0.4f);
    Steps(3);
    EXPECT_FLOAT_EQ(car.body->angularDrag(), 0.4f);
    EXPECT_NEAR(pull->dotProduct, -1.0f, 1e-3f);
}

TEST_F(GravityTest, InterstellarSwitchesBodyGravityOffAndPullsItself) {
    SceneParameters::Instance()->Interstellar = true;
    Car car = SpawnWithGravity(Vector3(0, 50, 0));
    // The first step switches the body's own gravity off. v0 is read after it, so the difference
    // below covers only steps in which the component pulls.
    Steps(1);
    EXPECT_FALSE(car.body->useGravity());
    const float v0 = car.body->velocity().y;
    Steps(10);
    // Ten steps of 0.02 s make 0.2 s, which turns the change of speed into an acceleration.
    const float a = (car.body->velocity().y - v0) / 0.2f;
    EXPECT_NEAR(a, -session->airGravity, 0.5f) << "in the air the pull is the session's air gravity";
    EXPECT_TRUE(std::isfinite(car.body->velocity().y));
}

} // namespace
