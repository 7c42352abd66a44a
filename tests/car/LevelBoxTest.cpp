// The level box keeps a car inside the session's two corners.
#include <gtest/gtest.h>

#include "CarSessionFixture.h"
#include "car/vehicle/PreventBelowGround.h"
#include "BareCar.h"

using engine::Vector3;

namespace {

TEST_F(CarSessionFixture, CarPastAFaceIsPutBackInsideWithItsVelocity) {
    const Vector3 lo = session->MinObj->transform()->position();
    const Vector3 hi = session->MaxObj->transform()->position();
    struct Case { int axis; bool atMax; float past; float expected; };
    // past: how far beyond the face; expected: the coordinate afterwards, relative to the face.
    const Case cases[] = {
        {0, false, 0.05f, -0.05f}, {0, false, 0.2f, 0.4f}, {0, true, 0.05f, 0.05f}, {0, true, 0.2f, -0.4f},
        {1, false, 0.05f, -0.05f}, {1, false, 0.2f, 0.4f}, {1, true, 0.05f, 0.05f}, {1, true, 0.2f, -0.4f},
        {2, false, 0.05f, -0.05f}, {2, false, 0.2f, 0.4f}, {2, true, 0.05f, 0.05f}, {2, true, 0.2f, -0.4f},
    };
    for (const Case& c : cases) {
        BareCar car = BareCar::Make();
        car.object->AddComponent<PreventBelowGround>();
        // The other two axes stay at the middle of the box, so just the tested face can move the
        // car.
        Vector3 at = (lo + hi) * 0.5f;
        float face = c.atMax ? hi[c.axis] : lo[c.axis];
        at[c.axis] = c.atMax ? face + c.past : face - c.past;
        car.object->transform()->SetPosition(at);
        // Slow enough that one 0.02 s step moves the car at most 0.006, inside the 0.01 tolerance
        // below.
        car.body->SetVelocity(Vector3(0.1f, 0.2f, 0.3f));
        Steps(1);
        const Vector3 p = car.object->transform()->position();
        EXPECT_NEAR(p[c.axis] - face, c.expected, 0.01f) << "axis " << c.axis << (c.atMax ? " max " : " min ") << c.past;
        EXPECT_NEAR((car.body->velocity() - Vector3(0.1f, 0.2f, 0.3f)).magnitude(), 0.0f, 1e-4f);
        engine::DestroyImmediate(car.object);
    }
}

// x is 0.5 past -10 and goes to -10 + 0.4 = -9.6; z is 0.2 past 20 and goes to 20 - 0.4 = 19.6; y
// is inside and stays. The result is true when a coordinate was moved and false for a point
// inside.
TEST(LevelBoxRule, EachAxisOnItsOwn) {
    Vector3 p(-10.5f, 3.0f, 20.2f);
    EXPECT_TRUE(KeepInsideBox(p, Vector3(-10, 0, -20), Vector3(10, 10, 20), 0.1f, 0.4f));
    EXPECT_FLOAT_EQ(p.x, -9.6f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 19.6f);
    Vector3 inside(0, 0, 0);
    EXPECT_FALSE(KeepInsideBox(inside, Vector3(-10, 0, -20), Vector3(10, 10, 20), 0.1f, 0.4f));
}

} // namespace
