/*
 * Checks the tyre curve maths from the bottom up: table lookup and its inverse first, then the
 * peak search on the grip spline, then the wheel and collider that build on them. The lookup tests
 * run over both tables, forward and sideways. The CarWheel tests set curves on a bare wheel and
 * call RecalculateStuff, so no car or physics step is involved. A wheel keeps its peaks and its
 * record of reported bad curves between calls, so those tests depend on the order of their cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "car/vehicle/CarFrictionCurve.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/CarWheelFriction.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "support/LogCapture.h"

namespace {

using F = CarWheelFriction;

TEST(CarWheelFrictionTest, GetValueAtTheTableEdges) {
    // The expected values are built from the table's own entries, so new table data doesn't break
    // the test as long as the layout stays: 50 entries, 50 apart, with entry i standing at x = 50
    // * (i + 1) and an implied 0 at x = 0. So 800 lands on t[15], 75 is halfway between t[0] and
    // t[1], and 3000 is held at the last entry. The scale multiplies the result and not x: 75 at
    // scale 4 gives 4 * (t[0] + t[1]) / 2.
    for (const F::Table* table : {&F::MCforward, &F::MCsideways}) {
        const F::Table& t = *table;
        struct Case {
            float x, scale, expected;
        } cases[] = {
            {25.0f, 1.0f, t[0] / 2.0f},
            {75.0f, 1.0f, (t[0] + t[1]) / 2.0f},
            {50.0f, 1.0f, t[0]},
            {800.0f, 1.0f, t[15]},
            {2475.0f, 1.0f, (t[48] + t[49]) / 2.0f},
            {2500.0f, 1.0f, t[49]},
            {3000.0f, 1.0f, t[49]},
            {0.0f, 1.0f, 0.0f},
            {75.0f, 4.0f, 2.0f * (t[0] + t[1])},
        };
        for (const Case& c : cases) EXPECT_NEAR(F::GetValue(t, c.x, c.scale), c.expected, 1e-5f) << c.x;
    }
}

TEST(CarWheelFrictionTest, GetSlopeInvertsGetValue) {
    for (const F::Table* table : {&F::MCforward, &F::MCsideways}) {
        for (float scale : {1.0f, 0.37f, 6.0f}) {
            // The step of 13.7 keeps the samples from falling on the same place in each 50-wide
            // interval. A round trip can return x only while each value belongs to a single x, so
            // a flat or falling stretch in a table would fail here.
            for (float x = 1.0f; x < 2500.0f; x += 13.7f) {
                const float value = F::GetValue(*table, x, scale);
                // The tolerance is 0.01 up to x = 100 and then grows with x, for example 0.2 at x
                // = 2000.
                EXPECT_NEAR(F::GetSlope(*table, scale, value), x, 0.01f * std::fmax(1.0f, x / 100.0f)) << x;
            }
        }
    }
}

TEST(CarWheelFrictionTest, GetSlopeOutsideTheTable) {
    const F::Table& t = F::MCsideways;
    EXPECT_NEAR(F::GetSlope(t, 1.0f, t[0] * 0.5f), 25.0f, 1e-4f);
    // The value is divided by the scale before the search: half of t[0] at scale 2 is a quarter of
    // t[0], a quarter of the way to x = 50, so 12.5.
    EXPECT_NEAR(F::GetSlope(t, 2.0f, t[0] * 0.5f), 12.5f, 1e-4f);
    EXPECT_FLOAT_EQ(F::GetSlope(t, 1.0f, 0.0f), 0.0f);
    // Values at or below zero give 0 and values at or above the last entry give 2500, so the
    // inverse doesn't extrapolate at either end.
    EXPECT_FLOAT_EQ(F::GetSlope(t, 1.0f, -3.0f), 0.0f);
    EXPECT_FLOAT_EQ(F::GetSlope(t, 1.0f, t[49]), 2500.0f);
    EXPECT_FLOAT_EQ(F::GetSlope(t, 1.0f, 100.0f), 2500.0f);
}

TEST(CarWheelFrictionTest, SplinePeakIsTheFirstMaximum) {
    // Default car curve: rises from the grip value and turns down before the drift end.
    const engine::Vector2 peak = F::GetPeakValue(F::MCforward, 800.0f, 5.0f, 150.0f);
    // The lookup at 800 with scale 1 is t[15], the level the curve starts from. With a gripRange
    // of 5 the peak must lie strictly between 1 and 6, so returning either end of the curve would
    // fail.
    const float start = F::GetValue(F::MCforward, 800.0f, 1.0f);
    EXPECT_GT(peak.y, start);
    EXPECT_GT(peak.x, 1.0f);
    EXPECT_LT(peak.x, 6.0f);
    // A curve still rising at its end gives its end point.
    const engine::Vector2 end = F::GetSpLineMax(1.0f, 1.0f, 2.0f, 100.0f);
    EXPECT_NEAR(end.x, 2.0f, 1e-5f);
    EXPECT_NEAR(end.y, 100.0f, 1e-4f);
}

TEST(CarWheelFrictionTest, TyrePeaksFollowTheCurvesAsTheyChange) {
    // The tyre keeps its last peaks; a tuned curve (or another car's curve) must move them.
    CarWheel wheel;
    // Forward and sideways get separate curve objects, because the cases below fill them with
    // different values.
    wheel.ForwardWheelFriction = std::make_shared<CarFrictionCurve>();
    wheel.SidewaysWheelFriction = std::make_shared<CarFrictionCurve>();
    // The second case repeats the first, then grip, gripRange and drift change one at a time, so a
    // change check that forgets one of them leaves an old peak behind. The last two differ only in
    // the sign of zero, which == on floats can't tell apart.
    struct Case {
        float grip, gripRange, drift;
    } cases[] = {{800.0f, 5.0f, 150.0f}, {800.0f, 5.0f, 150.0f}, {900.0f, 5.0f, 150.0f},
                 {900.0f, 3.0f, 150.0f}, {900.0f, 3.0f, 400.0f}, {-0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // One wheel goes through all the cases in order, so each starts with the peaks kept from the
    // case before. Grip and drift are swapped for the sideways curve and its range is one larger,
    // which shows up any mix-up of the two.
    for (const Case& c : cases) {
        *wheel.ForwardWheelFriction = {c.grip, c.gripRange, c.drift, 0.0f};
        *wheel.SidewaysWheelFriction = {c.drift, c.gripRange + 1.0f, c.grip, 0.0f};
        wheel.RecalculateStuff();
        const engine::Vector2 forward = F::GetPeakValue(F::MCforward, c.grip, c.gripRange, c.drift);
        const engine::Vector2 sideways = F::GetPeakValue(F::MCsideways, c.drift, c.gripRange + 1.0f, c.grip);
        // Comparing bytes demands the exact result of a fresh calculation; it tells -0 from 0,
        // which EXPECT_EQ would not.
        EXPECT_EQ(std::memcmp(&wheel.m_forwardFrictionPeak, &forward, sizeof forward), 0) << c.grip << " " << c.gripRange;
        EXPECT_EQ(std::memcmp(&wheel.m_sidewaysFrictionPeak, &sideways, sizeof sideways), 0) << c.grip << " " << c.gripRange;
    }
}

TEST(CarWheelFrictionTest, CurvesThatAreNotFiniteGiveNoValueAndNoPeakLoggedOncePerCurve) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const F::Table* table : {&F::MCforward, &F::MCsideways}) {
        // An infinite x gives NaN as well and is not held at the table's end, unlike the finite
        // 3000 above.
        for (const float x : {nan, inf, -inf}) EXPECT_TRUE(std::isnan(F::GetValue(*table, x, 1.0f))) << x;
        // Just inside the last entry: still a value from the table.
        EXPECT_NEAR(F::GetValue(*table, std::nextafter(2500.0f, 0.0f), 1.0f), (*table)[49], 1e-3f);
        struct Case {
            float grip, gripRange, drift;
        } cases[] = {{nan, 5.0f, 150.0f}, {800.0f, 5.0f, nan}, {800.0f, nan, 150.0f},
                     {800.0f, inf, 150.0f}, {inf, 5.0f, 150.0f}, {800.0f, -inf, 150.0f}};
        // One bad parameter is enough to lose the peak, and both coordinates must then be NaN, so
        // a caller can test either one.
        for (const Case& c : cases) {
            const engine::Vector2 peak = F::GetPeakValue(*table, c.grip, c.gripRange, c.drift);
            EXPECT_TRUE(std::isnan(peak.x) && std::isnan(peak.y)) << c.grip << " " << c.gripRange << " " << c.drift;
        }
    }
    // A very wide but finite curve still ends its search.
    EXPECT_TRUE(std::isfinite(F::GetPeakValue(F::MCforward, 800.0f, 1e30f, 150.0f).y));

    DebugLogCapture log;
    CarWheel wheel;
    wheel.ForwardWheelFriction = std::make_shared<CarFrictionCurve>(CarFrictionCurve{nan, 5.0f, 150.0f, 0.0f});
    wheel.SidewaysWheelFriction = std::make_shared<CarFrictionCurve>(CarFrictionCurve{800.0f, nan, 150.0f, 0.0f});
    // Five recalculations with two bad curves must log two lines, not ten. NaN never equals
    // itself, so comparing the curves with == would take each step for a new curve and log again.
    for (int step = 0; step < 5; ++step) wheel.RecalculateStuff();
    EXPECT_EQ(log.CountContaining("a tyre curve has no peak"), 2);
    // The capture's count adds up over the test: the changed forward curve brings it from 2 to 3,
    // while the unchanged sideways curve stays quiet.
    wheel.ForwardWheelFriction->drift = 200.0f;   // another curve, still without a peak
    wheel.RecalculateStuff();
    EXPECT_EQ(log.CountContaining("a tyre curve has no peak"), 3);
}

TEST(CarWheelFrictionTest, SlipRatioBands) {
    // With limits 1 and 2 the ratio equals the slip itself, inside the bands, on their borders and
    // for negative slip.
    struct Case {
        float slip, expected;
    } cases[] = {{-0.5f, -0.5f}, {1.5f, 1.5f}, {3.0f, 3.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {-2.5f, -2.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CarWheel::GetWheelSlipRatio(c.slip, 1.0f, 2.0f), c.expected) << c.slip;
    // Other limits show the scaling. Below the first limit the slip is divided by it: 0.25 / 0.5 =
    // 0.5. Between the limits the ratio runs from 1 to 2: 1 + (1.75 - 0.5) / (3 - 0.5) = 1.5.
    EXPECT_FLOAT_EQ(CarWheel::GetWheelSlipRatio(0.25f, 0.5f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(CarWheel::GetWheelSlipRatio(1.75f, 0.5f, 3.0f), 1.5f);
}

TEST(CarWheelFrictionTest, FixedSlopeKeepsTheReferenceForceAtZeroSlope) {
    CarWheel wheel;   // m_DeltaTimeFactor 1
    // With no slope, the value at a larger slip gives the same table force as the reference.
    const float v = wheel.GetFixedSlope(4.0f, 2.0f, 150.0f, 0.0f);
    // The result is checked through the force it produces. Doubling the scale from 2 to 4 halves
    // the table value needed, but the x for that depends on the table's shape.
    EXPECT_NEAR(F::GetValue(F::MCsideways, v, 4.0f), F::GetValue(F::MCsideways, 150.0f, 2.0f), 1e-3f);
    // At the reference slip the curve value comes back unchanged, apart from the rounding of a
    // trip through the table and back.
    EXPECT_NEAR(wheel.GetFixedSlope(2.0f, 2.0f, 150.0f, 0.0f), 150.0f, 0.05f);
    // A slope raises the target force by (slip - ref) x slope.
    const float up = wheel.GetFixedSlope(4.0f, 2.0f, 150.0f, 1.0f);
    // The slip is 2 above the reference and the slope is 1, so the target force is 2 higher.
    EXPECT_NEAR(F::GetValue(F::MCsideways, up, 4.0f), F::GetValue(F::MCsideways, 150.0f, 2.0f) + 2.0f, 1e-3f);
    // Curve values scale with the step: dt^2 x 2500.
    wheel.m_DeltaTimeFactor = 0.25f;
    EXPECT_NEAR(wheel.GetFixedSlope(2.0f, 2.0f, 150.0f * 0.25f, 0.0f), 150.0f * 0.25f, 0.02f);
}

TEST(CarWheelFrictionTest, FrictionCurveEvaluateIsOddAndContinuous) {
    // The curve reaches 800 at slip 1, falls to 150 at slip 6 and stays there. The last number
    // multiplies the output, so the levels checked are 1200 and 225.
    Halvori4::WheelFrictionCurve c{1.0f, 800.0f, 6.0f, 150.0f, 1.5f};
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    for (float t : {0.1f, 0.5f, 0.99f, 1.0f, 2.0f, 5.9f, 6.0f, 40.0f}) EXPECT_FLOAT_EQ(c.Evaluate(-t), -c.Evaluate(t)) << t;
    // Values just before each join must meet the value on it; a jump there would make the tyre
    // force jump as slip crosses the join.
    EXPECT_NEAR(c.Evaluate(1.0f - 1e-4f), 800.0f * 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 800.0f * 1.5f);
    EXPECT_NEAR(c.Evaluate(6.0f - 1e-4f), 150.0f * 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(c.Evaluate(6.0f), 150.0f * 1.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(100.0f), 150.0f * 1.5f);
    // Zero slope at the extremum: the rise flattens out.
    EXPECT_LT(c.Evaluate(1.0f) - c.Evaluate(0.99f), c.Evaluate(0.5f) - c.Evaluate(0.49f));
    // The rise follows t + t^2 - t^3, whose slope is 0 at t = 1. At t = 0.5 that is 0.625, times
    // 1200 gives 750.
    EXPECT_NEAR(c.Evaluate(0.5f), (0.5f + 0.25f - 0.125f) * 800.0f * 1.5f, 1e-3f);
}

} // namespace
