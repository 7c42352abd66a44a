// The centre-of-mass roll assist and its respawn damping.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "car/vehicle/CarAntiRollBar2.h"
#include "support/LogCapture.h"

namespace {

// Poses a car that physics cannot move and reads how far the assist shifts the centre-of-mass
// marker. With these settings the assist acts between 20 and 60 degrees.
class RollAssistTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        car = Spawn(engine::Vector3(0, 5, 0));
        car.body->SetUseGravity(false);
        car.body->SetIsKinematic(true);   // holds each pose exactly
        assist = car.object->AddComponent<CarAntiRollBar2>();
        assist->rollThreshold = 20.0f;
        assist->maxRoll = 60.0f;
        assist->sideRange = 0.5f;
        assist->downRange = 0.3f;
        Steps(1);
        // Taken while the car is level, so it is the rest position that every offset is measured
        // from.
        start = car.control->CenterOfMass->transform()->localPosition();
    }
    void Pose(float pitch, float roll) {
        car.object->transform()->SetRotation(engine::Quaternion::Euler(pitch, 0, roll));
        car.body->SetAngularVelocity(engine::Vector3::zero());
        Steps(1);
    }
    engine::Vector3 MarkerOffset() const { return car.control->CenterOfMass->transform()->localPosition() - start; }

    Car car;
    CarAntiRollBar2* assist = nullptr;
    engine::Vector3 start;
};

// The fraction u is the angle past the threshold over the range: 40 degrees gives (40 - 20) / (60
// - 20) = 0.5, so the marker moves 0.5 * 0.5 = 0.25 sideways and 0.5 * 0.3 = 0.15 down. The side
// shift follows the sign of the angle, while the drop is downward for both signs.
TEST_F(RollAssistTest, MarkerMovesWithRollAndPitch) {
    struct Case { float pitch, roll; engine::Vector3 offset; };
    const Case cases[] = {
        {0, 40, {0.25f, -0.15f, 0}},     // u 0.5 along x
        {0, -40, {-0.25f, -0.15f, 0}},   // u -0.5
        {0, 60, {0.5f, -0.3f, 0}},       // at maxRoll
        {40, 0, {0, -0.15f, -0.25f}},    // pitch: -u along z
        {-40, 0, {0, -0.15f, 0.25f}},
        {40, 40, {0, -0.15f, -0.25f}},   // pitch wins
        {0, 22, {0.025f, -0.015f, 0}},   // just past the threshold
    };
    for (const Case& c : cases) {
        Pose(c.pitch, c.roll);
        const engine::Vector3 d = MarkerOffset();
        EXPECT_NEAR(d.x, c.offset.x, 1e-3f) << c.pitch << "/" << c.roll;
        EXPECT_NEAR(d.y, c.offset.y, 1e-3f) << c.pitch << "/" << c.roll;
        EXPECT_NEAR(d.z, c.offset.z, 1e-3f) << c.pitch << "/" << c.roll;
        EXPECT_FLOAT_EQ(car.body->maxAngularVelocity(), 1.0f);
        const engine::Vector3 com = car.body->centerOfMass();
        EXPECT_NEAR(com.x, start.x + c.offset.x, 1e-3f) << "centre of mass re-applied";
    }
    // Both angles are under the threshold, so the marker returns to rest and the spin limit goes
    // from 1 back to 10.
    Pose(5, -10);
    EXPECT_NEAR(MarkerOffset().magnitude(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(car.body->maxAngularVelocity(), 10.0f);
}

// With maxRoll equal to the threshold the range is 0 and would be a zero divisor. The marker stays
// put, but the spin limit still drops because 50 degrees is past the threshold.
TEST_F(RollAssistTest, EmptyRangeMovesNothing) {
    assist->maxRoll = assist->rollThreshold;
    Pose(0, 50);
    EXPECT_NEAR(MarkerOffset().magnitude(), 0.0f, 1e-6f);
    EXPECT_TRUE(std::isfinite(car.body->centerOfMass().x));
    EXPECT_FLOAT_EQ(car.body->maxAngularVelocity(), 1.0f);
}

TEST_F(RollAssistTest, RespawnDampsRotationThenRestores) {
    DebugLogCapture debug;
    car.body->SetAngularDrag(0.3f);
    assist->angularDrag = 0.3f;
    Pose(0, 40);
    assist->OnCarRespawned();
    EXPECT_EQ(debug.CountExact("CarAntiRollBar2 : ResetCar"), 1u);
    // The marker is back at once, without a step, though the car is still rolled by 40 degrees.
    EXPECT_NEAR(MarkerOffset().magnitude(), 0.0f, 1e-6f);
    int held = 0;
    while (assist->respawned > 0 && held < 100) {
        // The call leaves the drag alone; the first step raises it to 1000, and the step that
        // brings respawned to 0 also restores 0.3.
        EXPECT_FLOAT_EQ(car.body->angularDrag(), held == 0 ? 0.3f : 1000.0f);
        Steps(1);
        ++held;
    }
    EXPECT_EQ(held, 29);
    EXPECT_FLOAT_EQ(car.body->angularDrag(), 0.3f);
    Steps(5);
    EXPECT_FLOAT_EQ(car.body->angularDrag(), 0.3f);
}

// Angles wrap by 360 into the range above -180 up to and including 180: 350 becomes -10 and -190
// becomes 170. An empty range gives the fraction 0, not 0 / 0.
TEST(RollAssistMath, SignedAngles) {
    EXPECT_FLOAT_EQ(SignedAngle180(350.0f), -10.0f);
    EXPECT_FLOAT_EQ(SignedAngle180(10.0f), 10.0f);
    EXPECT_FLOAT_EQ(SignedAngle180(180.0f), 180.0f);
    EXPECT_FLOAT_EQ(SignedAngle180(-190.0f), 170.0f);
    EXPECT_FLOAT_EQ(RollAssistFraction(30.0f, 30.0f, 30.0f), 0.0f);
}

} // namespace
