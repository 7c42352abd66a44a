/*
 * Pins the numeric conventions of the engine's math types: tie rounding, clamping, angle
 * wrap-around, handedness, the order of Euler turns and what degenerate input yields. The tests
 * share no state; they call static functions and operators and compare the results with known
 * values. Two helpers carry most vector and quaternion comparisons, one component by component and
 * one up to sign. Tables of cases put ordinary values beside awkward ones such as NaN, opposite
 * directions, poles and zero vectors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Color.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

using engine::Color;
using engine::Color32;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// The tolerance is absolute, so a caller with very large values must scale them down first, as the
// far-point slerp test does.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation, either sign.
void ExpectSameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
    // For unit quaternions the dot is the cosine of half the angle between them, so 1e-4 here
    // admits about 1.6 degrees, not 1e-4 degrees.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, tol)
        << a.x << " " << a.y << " " << a.z << " " << a.w << " vs " << b.x << " " << b.y << " " << b.z << " " << b.w;
}

} // namespace

TEST(MathfTest, RoundToIntIsHalfToEven) {
    struct Case { float in; int out; };
    // 2.4999998f and 2.5000002f are the floats next to 2.5, so a tie must be recognised exactly.
    // At 16777216 (2^24) a float has no fraction bits left and must pass unchanged. 1e10f and NAN
    // do not fit an int; a plain C++ cast of them is undefined, yet INT32_MIN is required.
    const Case cases[] = {{2.5f, 2},   {3.5f, 4},   {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},  {1.5f, 2},
                          {-0.5f, 0},  {2.4999998f, 2}, {2.5000002f, 3}, {-1.2f, -1}, {7.0f, 7}, {-0.0f, 0},
                          {16777216.0f, 16777216}, {1e10f, INT32_MIN}, {NAN, INT32_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
    EXPECT_EQ(Mathf::Round(-2.5f), -2.0f);
    // Floor goes towards minus infinity, where a cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, ScalarHelpers) {
    // Zero counts as positive: the result is 1, not 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    // The result stays in the positive range for negative input, where fmod would return -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    // The value climbs to 2 and comes back, so 3 is one past the peak and gives 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    // The signed short way round: 350 to 10 crosses zero and is +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // 350 plus half of the 20 degree difference. The result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would divide by zero; 0 is the agreed answer.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    // The parameter is clamped to 1, so the result stops at the far end.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    // 1.0f + 1e-7f rounds to the very next float after 1, so this is the smallest possible
    // difference upwards.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
    EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
    // 5 is 1 away from 4 but 3 away from 8, while 7 is nearer to 8.
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(65));
    float n = Mathf::PerlinNoise(3.7f, 1.2f);
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
    // Noise depends on its coordinates alone, so a repeated call must match bit for bit.
    EXPECT_EQ(n, Mathf::PerlinNoise(3.7f, 1.2f));
}

TEST(MathfTest, SmoothDampReachesTargetWithoutOvershoot) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // The result feeds back in as the next start, and velocity lives outside the loop so that
        // it lasts from call to call. 200 frames of 1/60 are 3.3 seconds, about eleven smoothing
        // times of 0.3.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        // ASSERT stops at the first overshoot instead of reporting the remaining frames too.
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(VectorTest, Vector3Basics) {
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());   // left-handed
    // Vector equality is approximate: 5e-6 apart still counts as equal, 2e-5 does not. The
    // EXPECT_EQ checks on vectors below inherit that slack.
    EXPECT_TRUE(Vector3(1.0f, 2.0f, 3.0f) == Vector3(1.0f, 2.0f, 3.000005f));
    EXPECT_FALSE(Vector3(1.0f, 2.0f, 3.0f) == Vector3(1.0f, 2.0f, 3.00002f));
    // A vector this short has no usable direction, so it becomes zero instead of being blown up to
    // unit length.
    EXPECT_EQ(Vector3(0.0f, 0.0f, 1e-6f).normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Vector3(3.0f, 4.0f, 0.0f).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::forward()), 90.0f);
    // Turning forward to right about up is positive; swapping the two vectors flips the sign.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f);
    // The length of the axis must cancel out: the dot is 10, the squared length 25, and 10 / 25 *
    // 5 gives 2.
    EXPECT_EQ(Vector3::Project(Vector3(1.0f, 2.0f, 3.0f), Vector3::up() * 5.0f), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1.0f, 2.0f, 3.0f), Vector3::up()), Vector3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vector3::up()), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10.0f, 0.0f, 0.0f), 3.0f), Vector3(3.0f, 0.0f, 0.0f));
    // The target is 1 away and the step is 3, so the move ends on the target and does not pass it.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1.0f, 0.0f, 0.0f), 3.0f), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 10.0f, 0.0f), 2.0f).y, 2.0f);
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 1.5f), Vector3::one());
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 1.5f), Vector3::one() * 1.5f);
    // Direction and length are blended separately: 45 degrees between the axes, and halfway
    // between lengths 1 and 3, which is 2.
    ExpectNear(Vector3::Slerp(Vector3::right(), Vector3::forward() * 3.0f, 0.5f),
               Vector3(std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)) * 2.0f);
    // The implicit conversion to Vector2 drops z.
    Vector2 flat = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(flat, Vector2(1.0f, 2.0f));
}

TEST(Vector3Test, SlerpOfFarPointsDoesNotOverflow) {
    // Coordinates past about 1.8e19 overflow a float square; the result must still be the
    // rotated direction with the length interpolated linearly.
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;   // in units of scale
        // Divides the result before comparing. The value 1 also marks the case with opposite ends,
        // so an ordinary case must not use it.
        float scale;
    };
    const double pi = 3.14159265358979323846;
    const auto s18 = static_cast<float>(std::sin(pi / 10)), c18 = static_cast<float>(std::cos(pi / 10));
    // First row: a fifth of 90 degrees is 18, and the length is 0.8 * 0.5 + 0.2 * 1e20, about
    // 2e19. In the fourth row every component fits a float but the length, about 5.2e38, does not.
    // In the last row the zero start has no direction, so the other end supplies it.
    const Case cases[] = {
        {Vector3(0.0f, 0.5f, 0.0f), Vector3(1e20f, 0.0f, 0.0f), 0.2f, Vector3(s18, c18, 0.0f), 2e19f},
        {Vector3(3e38f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 3e38f), 0.5f, Vector3(std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)), 3e38f},
        {Vector3(-2e38f, 0.0f, 0.0f), Vector3(2e38f, 0.0f, 0.0f), 0.5f, Vector3(0.0f, 0.0f, 0.0f), 1.0f},
        {Vector3(3e38f, 3e38f, 3e38f), Vector3(3e38f, 3e38f, 3e38f), 0.7f, Vector3(1.0f, 1.0f, 1.0f), 3e38f},
        {Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1e30f, 0.0f), 0.25f, Vector3(0.0f, 0.25f, 0.0f), 1e30f},
    };
    for (const Case& c : cases) {
        const Vector3 r = Vector3::Slerp(c.a, c.b, c.t);
        SCOPED_TRACE(testing::Message() << r.x << " " << r.y << " " << r.z);
        ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
        if (c.scale == 1.0f) {
            // Opposite ends: some perpendicular direction at the mean length, which is 2e38.
            const double y = r.y, z = r.z;
            // The components are widened to double because the square of 2e38 is itself beyond
            // float.
            EXPECT_NEAR(std::sqrt(y * y + z * z) / 2e38, 1.0, 1e-5);
            EXPECT_NEAR(r.x / 2e38f, 0.0f, 1e-5f);
            continue;
        }
        // Scaling brings the numbers near 1, where an absolute tolerance of 1e-5 means something.
        ExpectNear(r / c.scale, c.expected, 1e-5f);
    }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30.0f, 40.0f, 50.0f);
    // A product applies its rightmost factor first, so this reads backwards: roll about z, then
    // pitch about x, then yaw about y.
    const Quaternion composed = Quaternion::AngleAxis(40.0f, Vector3::up()) *
                                Quaternion::AngleAxis(30.0f, Vector3::right()) *
                                Quaternion::AngleAxis(50.0f, Vector3::forward());
    ExpectSameRotation(q, composed);
    // Yaw 90 turns forward to right; pitch 90 turns forward down.
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right(), Vector3::up());
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Covers negative angles, more than a full turn, pitches just short of the poles (271 is the
    // same as -89) and the poles themselves at 90 and -90.
    const Vector3 cases[] = {{0.0f, 0.0f, 0.0f},     {10.0f, 20.0f, 30.0f},  {-10.0f, 200.0f, -30.0f},
                             {89.0f, 45.0f, 10.0f},  {-89.0f, 300.0f, 359.0f}, {45.0f, 0.0f, 180.0f},
                             {0.0f, 359.5f, 0.0f},  {30.0f, 720.0f + 15.0f, 0.0f}, {271.0f, 10.0f, 5.0f},
                             {90.0f, 30.0f, 0.0f},  {-90.0f, 0.0f, 45.0f}};
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper bound is strict: a tiny negative angle plus 360 can round to exactly 360
            // and must still come out below it.
            EXPECT_LT(back[i], 360.0f);
        }
        // At a pole, yaw and roll turn about the same axis and many angle triples fit, so the
        // rotation is compared rather than the numbers.
        ExpectSameRotation(Quaternion::Euler(back), q);
        if (std::fabs(Mathf::DeltaAngle(0.0f, e.x)) < 89.5f) {   // away from the poles the angles come back
            for (int i = 0; i < 3; ++i) {
                // DeltaAngle compares modulo a full turn: 735 put in and 15 read back differ by 0.
                EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 2e-3f) << e.x << " " << e.y << " " << e.z;
            }
        }
    }
    // A tolerance of zero demands exact zeros from the identity.
    ExpectNear(Quaternion::identity().eulerAngles(), Vector3::zero(), 0.0f);
    ExpectNear(Quaternion::Euler(-10.0f, -20.0f, -30.0f).eulerAngles(), Vector3(350.0f, 340.0f, 330.0f), 2e-3f);
}

TEST(QuaternionTest, LookRotation) {
    struct Case { Vector3 forward, up; };
    const Case cases[] = {{{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},  {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
                          {{0.3f, -0.5f, -2.0f}, {0.0f, 1.0f, 0.0f}}, {{1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},
                          {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},  {{0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.forward.normalized());
        const Vector3 right = Vector3::Cross(c.up, c.forward);
        // When up is parallel to forward the cross product vanishes and the roll is open, so for
        // that row just the forward direction is checked.
        if (right.sqrMagnitude() > 1e-6f) {
            ExpectNear(q * Vector3::right(), right.normalized());
            // The given up need not be perpendicular to forward, so the result can merely lean to
            // its side.
            EXPECT_GT(Vector3::Dot(q * Vector3::up(), c.up), 0.0f);
        }
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpLerpAndAngles) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // The short way round even when the second sign is flipped.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // The dot of a and negB is negative; without a sign flip the blend would take the 270 degree
    // way round.
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(a, b, 30.0f), a), 30.0f, 1e-2f);
    // The step of 120 exceeds the 90 degrees between them, so the turn ends at b.
    ExpectSameRotation(Quaternion::RotateTowards(a, b, 120.0f), b);
    ExpectSameRotation(b * Quaternion::Inverse(b), a);

    float angle = 0.0f;
    Vector3 axis;
    // The axis has length 2 on purpose: it must come back as a unit vector and leave the angle
    // untouched.
    Quaternion::AngleAxis(70.0f, Vector3(0.0f, 0.0f, -2.0f)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(axis, Vector3::back());

    const Vector3 from(1.0f, 2.0f, 3.0f), to(-3.0f, 0.5f, 1.0f);
    ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
    // Opposite vectors have a zero cross product and no unique axis, so the check is on where the
    // vector lands, not on the quaternion.
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
}

TEST(MathColorTest, ConversionsAndHsv) {
    struct Case { float channel; std::uint8_t byte; };
    // Channels are clamped, then rounded to nearest: 0.5 * 255 is 127.5 and gives 128, 0.998 * 255
    // is 254.49 and gives 254. NaN becomes 0.
    const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {-0.5f, 0}, {1.5f, 255}, {0.5f, 128}, {NAN, 0},
                          {0.2f, 51}, {0.998f, 254}};
    for (const Case& c : cases) {
        EXPECT_EQ(Color32(Color(c.channel, 0.0f, 0.0f, 1.0f)).r, c.byte) << c.channel;
    }
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1.0f, 0.0f, 0.2f, 1.0f));
    // Scaling a colour scales its alpha too.
    EXPECT_EQ(Color::red() * 0.5f, Color(0.5f, 0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
    // This blend truncates: 127.5 becomes 127, whereas the conversion from Color above rounds it
    // to 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(127, 50, 5, 127));

    float h, s, v;
    // Gray and black have no hue, as their channels are equal, yet h must still land in [0, 1).
    const Color samples[] = {Color::red(), Color::yellow(), Color(0.2f, 0.4f, 0.8f), Color(0.7f, 0.1f, 0.3f),
                             Color::gray(), Color::black(), Color(0.1f, 0.9f, 0.5f)};
    for (const Color& c : samples) {
        Color::RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        // HSV carries no alpha, so the way back always yields 1.
        EXPECT_EQ(Color::HSVToRGB(h, s, v), Color(c.r, c.g, c.b, 1.0f));
    }
    Color::RGBToHSV(Color::blue(), h, s, v);
    EXPECT_FLOAT_EQ(h, 4.0f / 6.0f);
    EXPECT_EQ(Color::HSVToRGB(1.0f / 3.0f, 1.0f, 1.0f), Color::green());
}
