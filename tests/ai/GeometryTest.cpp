/*
 * Checks the float, int, angle and vector splines, the pose and cornering arithmetic, and the
 * nearest-point tree against values worked out by hand or by brute force. The spline checks go in
 * two steps: GenerateControlPoints pads the nodes with extra points, and the interpolating calls
 * take that padded list with the same closed flag. Most scalar results pass through one table with
 * a shared tolerance; results that must be bit exact or NaN are asserted apart from it. The tree
 * checks compare distances with a full scan, then pin down its reach and which point wins a tie.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ai/AngularInterpolation.h"
#include "ai/FloatSpline.h"
#include "ai/IntSpline.h"
#include "ai/KDTree.h"
#include "ai/MathHelper.h"
#include "ai/Vector3Spline.h"
#include "support/LogCapture.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// One row of the table below; all calls run while the table is being built, so only the text in
// what tells a failing row from the others.
struct Case {
    const char* what;
    float value;
    float expected;
};

TEST(GeometryTest, SplineAndMathHelperEdgeCases) {
    const FloatSpline& f = *FloatSpline::instance();
    // An open path is padded by reflecting the neighbour at each end: 0 - (10 - 0) = -10 in front
    // and 10 + (10 - 0) = 20 behind, giving -10, 0, 10, 20.
    const std::vector<float> open = f.GenerateControlPoints({0.0f, 10.0f}, false);
    const std::vector<float> closed = f.GenerateControlPoints({0.0f, 4.0f, 10.0f, 3.0f}, true);
    // The midpoints of these two integer paths are 2.5 and 3.5, both exact halves, so the table
    // can show that halves go to the even integer, down to 2 and up to 4.
    const std::vector<int> ints = IntSpline::instance()->GenerateControlPoints({0, 5}, false);
    const std::vector<int> ints2 = IntSpline::instance()->GenerateControlPoints({0, 7}, false);
    const std::vector<float> constant = f.GenerateControlPoints({120.0f, 120.0f, 120.0f}, true);
    const AngularInterpolation& ang = *AngularInterpolation::instance();
    const std::vector<float> angles = ang.GenerateControlPoints({10.0f, 20.0f, 30.0f}, false);   // 9 (reflected), 10, 20, 30, 40
    const Vector3 origin = Vector3::zero();
    const Quaternion id = Quaternion::identity();
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite or NaN radius is expected to give the speed of a 10000 m radius, sqrt(10000 *
    // 0.5 * 9.81), about 221.5. The radius from speed is v * v / (grip * gravity): 10 * 10 / (0.5
    // * 10) = 20.
    const Case cases[] = {
        {"open control point 0", open[0], -10.0f},
        {"open control point 3", open[3], 20.0f},
        {"open t 0.5", f.Interpolate(open, false, 0.5f), 5.0f},
        {"open t 1", f.Interpolate(open, false, 1.0f), 10.0f},
        {"open t 1.5 extrapolates", f.Interpolate(open, false, 1.5f), 15.0f},
        {"closed 1.25 is 0.25", f.Interpolate(closed, true, 1.25f), f.Interpolate(closed, true, 0.25f)},
        {"closed -0.25 is 0.75", f.Interpolate(closed, true, -0.25f), f.Interpolate(closed, true, 0.75f)},
        {"closed t 1 is node 0", f.Interpolate(closed, true, 1.0f), 0.0f},
        {"constant stays exact", f.Interpolate(constant, true, 0.37f), 120.0f},
        {"int 2.5 rounds to 2", static_cast<float>(IntSpline::instance()->Interpolate(ints, false, 0.5f)), 2.0f},
        {"int 3.5 rounds to 4", static_cast<float>(IntSpline::instance()->Interpolate(ints2, false, 0.5f)), 4.0f},
        {"int infinite t: NaN converts to the most negative integer", static_cast<float>(IntSpline::instance()->Interpolate(ints, false, -inf)), -2147483648.0f},
        {"distance t1 = t2", f.GetDistance(open, false, 0.3f, 0.3f), 0.0f},
        {"distance t1 > t2", f.GetDistance(open, false, 0.6f, 0.3f), 0.0f},
        {"distance no subdivisions", f.GetDistance(open, false, 0.0f, 1.0f, 0), 10.0f},
        {"distance 20 chords", f.GetDistance(open, false, 0.0f, 1.0f), 10.0f},
        {"angle right", MathHelper::GetAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f},
        {"angle left", MathHelper::GetAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f},
        {"angle behind", MathHelper::GetAngle(Vector3::forward(), Vector3::back(), Vector3::up()), 180.0f},
        {"radius straight ahead", MathHelper::GetCircleRadius(origin, id, Vector3(0, 0, 10)), inf},
        {"radius square to the side", MathHelper::GetCircleRadius(origin, id, Vector3(10, 0, 0)), 0.0f},
        {"arc straight ahead", MathHelper::GetArcDistance(origin, id, Vector3(0, 0, 10)), inf},
        {"speed infinite radius", MathHelper::GetMaxSpeed(inf, 0.5f, 9.81f), std::sqrt(10000.0f * 0.5f * 9.81f)},
        {"speed NaN radius", MathHelper::GetMaxSpeed(std::nanf(""), 0.5f, 9.81f), std::sqrt(10000.0f * 0.5f * 9.81f)},
        {"pose speed never below 1", MathHelper::GetMaxSpeed(origin, id, Vector3(10, 0, 0.001f), 0.0f, 0.5f, 0.1f, 9.81f), 1.0f},
        {"pose speed: braking term", MathHelper::GetMaxSpeed(origin, id, Vector3(10, 0, 10), 3.0f, 100.0f, 0.0f, 9.81f), 3.0f},
        {"circle radius from speed", MathHelper::GetCircleRadius(10.0f, 0.5f, 10.0f), 20.0f},
        {"angles: t 0 first node", ang.Interpolate(angles, false, 0.0f), 10.0f},
        {"angles: held until the next node", ang.Interpolate(angles, false, 0.3f), 10.0f},
        {"angles: t 1 last node", ang.Interpolate(angles, false, 1.0f), 30.0f},
        {"angles: below -1/(L-2) the first control point", ang.Interpolate(angles, false, -5.0f), angles[0]},
        {"angles: NaN t the first control point", ang.Interpolate(angles, false, std::nanf("")), angles[0]},
    };
    // Infinity needs its own branch because inf - inf is NaN and would fail EXPECT_NEAR. The
    // tolerance is relative plus absolute, so an expected 0 still allows 1e-5 and an expected 10
    // allows 1.1e-4.
    for (const Case& c : cases) {
        if (std::isinf(c.expected)) EXPECT_TRUE(std::isinf(c.value)) << c.what;
        else EXPECT_NEAR(c.value, c.expected, std::fabs(c.expected) * 1e-5f + 1e-5f) << c.what;
    }
    // The table would accept 120 give or take about 0.0012, so exactness is asserted here.
    EXPECT_EQ(f.Interpolate(constant, true, 0.37f), 120.0f);   // bit exact
    // NaN compares unequal to everything and cannot be a table row; a target on the car's own
    // position gives it.
    EXPECT_TRUE(std::isnan(MathHelper::GetCircleRadius(origin, id, origin)));
}

// Between 2^23 and 2^24 neighbouring floats are 1 apart, so a twentieth of the range added to 1e7
// is lost. GetDistance has to notice that t stands still, or its walk towards the end would not
// finish; it returns a finite length and logs once.
TEST(GeometryTest, DistanceStopsWhenTheStepNoLongerMovesT) {
    DebugLogCapture debug;
    const FloatSpline& f = *FloatSpline::instance();
    const std::vector<float> open = f.GenerateControlPoints({0.0f, 10.0f}, false);
    const float d = f.GetDistance(open, false, 1e7f, 1e7f + 1.0f);   // 1e7 + 0.05 rounds back to 1e7
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_EQ(debug.CountContaining("distance cut short"), 1);
}

// The path runs along +x, so the rotation must turn forward onto +x. Banking of 30 degrees at each
// node then tilts up away from the vertical, leaving cos 30, about 0.866, as its y.
TEST(GeometryTest, RotationsFaceAlongThePathAndRollWithTheBanking) {
    const Vector3Spline& v = *Vector3Spline::instance();
    const auto cp = v.GenerateControlPoints({Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(20, 0, 0)}, false);
    const auto banking = AngularInterpolation::instance()->GenerateControlPoints({30.0f, 30.0f, 30.0f}, false);
    const Vector3 forward = v.InterpolateRotation(cp, false, 0.5f) * Vector3::forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    const Vector3 up = v.InterpolateRotation(cp, banking, false, 0.5f) * Vector3::up();
    EXPECT_NEAR(up.y, std::cos(30.0f * 0.0174532924f), 1e-5f);
    // A path that does not move faces the identity (no log).
    const auto still = v.GenerateControlPoints({Vector3(1, 2, 3), Vector3(1, 2, 3)}, false);
    const Quaternion q = v.InterpolateRotation(still, false, 0.5f);
    EXPECT_EQ(q.w, 1.0f);
}

// Squared distance keeps the comparison free of a root's rounding.
float Dist2(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }

TEST(GeometryTest, KDTreeFindsWhatBruteForceFinds) {
    std::mt19937 random(27);
    std::uniform_real_distribution<float> coord(-500.0f, 500.0f);
    std::vector<Vector3> points(2000);
    // Heights get a tenth of the spread, which makes a flat cloud much like points along a track.
    for (Vector3& p : points) p = Vector3(coord(random), coord(random) * 0.1f, coord(random));
    const auto tree = KDTree::MakeFromPoints(points);
    for (int q = 0; q < 1000; ++q) {
        // The factor 1.2 puts some queries up to 100 m outside the cloud in x and z, where the
        // nearest point lies on its rim.
        const Vector3 p(coord(random) * 1.2f, coord(random) * 0.1f, coord(random) * 1.2f);
        float best = std::numeric_limits<float>::infinity();
        for (const Vector3& c : points) best = std::fmin(best, Dist2(c, p));
        const int found = tree->FindNearest(p);
        // This must stop the test on -1, since the cast below would turn it into a huge index.
        ASSERT_GE(found, 0);
        // Distances are compared, not indices, because two points may tie. Exact equality holds
        // since both sides run Dist2 on the same operands in the same order.
        EXPECT_EQ(Dist2(points[static_cast<std::size_t>(found)], p), best) << q;
    }
}

// The search starts with a squared reach of 1e9: 31000 squared is 9.61e8 and is found, 31700
// squared is about 1.005e9 and gives -1. An empty set gives no tree at all, so callers must test
// for null.
TEST(GeometryTest, KDTreeReachAndTies) {
    const auto single = KDTree::MakeFromPoints({Vector3(0, 0, 0)});
    EXPECT_EQ(single->FindNearest(Vector3(31000, 0, 0)), 0);
    EXPECT_EQ(single->FindNearest(Vector3(31700, 0, 0)), -1);   // beyond sqrt(1e9)
    EXPECT_EQ(KDTree::MakeFromPoints({}), nullptr);

    // Two equal points: the root, met first, wins.
    const auto twins = KDTree::MakeFromPoints({Vector3(5, 1, 2), Vector3(5, 1, 2)});
    EXPECT_EQ(twins->FindNearest(Vector3(5, 1, 2)), twins->pivotIndex);
    // The dump shows the root holding index 0 and the equal point one level down, indented by a
    // space.
    EXPECT_EQ(twins->Dump(0), "0\n 1\n");
    // Two points at equal distance from the query: the one the search meets first.
    for (const std::vector<Vector3>& pair : {std::vector<Vector3>{Vector3(-1, 0, 0), Vector3(1, 0, 0)},
                                             std::vector<Vector3>{Vector3(1, 0, 0), Vector3(-1, 0, 0)}}) {
        // Both input orders are tried, so the winner follows from the tree's shape and not from
        // the side a point lies on.
        const auto tree = KDTree::MakeFromPoints(pair);
        EXPECT_EQ(tree->FindNearest(Vector3::zero()), tree->pivotIndex);
    }
}

} // namespace
