/*
 * Checks several curve classes against points that can be worked out by hand, against each other
 * and against known lengths. A curve writes the point for a parameter t into an out-argument. The
 * classes treat bad input differently: some calls throw, others answer with the zero vector, and
 * the tests pin which does what.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/BezierCurve.h"
#include "core/CatmullRomSplines.h"
#include "core/Curve.h"

using engine::Vector3;

namespace {

// Compares each component within 1e-5, as float blending rarely gives exact values; the text tells
// which table row failed.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

const Vector3 P0{0, 0, 0}, P1{1, 2, 0}, P2{3, 2, 1}, P3{4, 0, 2};

} // namespace

TEST(CurveTest, FixedBezierCurves) {
    CubicBezierCurve cubic;
    cubic.p0 = P0; cubic.p1 = P1; cubic.p2 = P2; cubic.p3 = P3;
    QuadraticBezierCurve quadratic;
    quadratic.p0 = P0; quadratic.p1 = P1; quadratic.p2 = P2;
    struct Case { const Curve* curve; float t; Vector3 expected; const char* what; };
    // At t = 0.5 the cubic weights are 1, 3, 3, 1 over 8 and the quadratic ones 1, 2, 1 over 4.
    // With these points the cubic midpoint is (2, 1.5, 0.625) and the quadratic one (1.25, 1.5,
    // 0.25).
    const Case cases[] = {
        {&cubic, 0, P0, "cubic start"},
        {&cubic, 1, P3, "cubic end"},
        {&cubic, 0.5f, (P0 + 3 * P1 + 3 * P2 + P3) / 8, "cubic midpoint"},
        {&quadratic, 0.5f, (P0 + 2 * P1 + P2) / 4, "quadratic midpoint"},
        {&quadratic, 1, P2, "quadratic end"},
    };
    for (const auto& c : cases) {
        Vector3 v;
        c.curve->GetInterpolatedPoint(c.t, v);
        ExpectNear(v, c.expected, c.what);
    }
    EXPECT_EQ(cubic.GetNumPoints(), 4);
    EXPECT_EQ(quadratic.GetLastPoint(), P2);
    // Valid indexes run from 0 to 3, so 4 is the first one past the end.
    EXPECT_THROW(cubic.GetPoint(4), std::out_of_range);
    EXPECT_THROW(quadratic.GetPoint(-1), std::out_of_range);
    Curve base;
    EXPECT_EQ(base.GetNumPoints(), 0);
}

TEST(CurveTest, GeneralBezierMatchesTheCubic) {
    CubicBezierCurve2 fresh;
    // Starts away from zero, so the check below proves that the call really wrote its result.
    Vector3 v{9, 9, 9};
    fresh.GetInterpolatedPoint(0.3f, v);
    EXPECT_EQ(fresh.GetNumPoints(), 4);
    EXPECT_EQ(v, Vector3::zero());

    CubicBezierCurve2 general;
    general.Setp0(P0); general.Setp1(P1); general.Setp2(P2); general.Setp3(P3);
    CubicBezierCurve cubic;
    cubic.p0 = P0; cubic.p1 = P1; cubic.p2 = P2; cubic.p3 = P3;
    // Both classes must describe the same curve, so the fixed cubic serves as the reference for
    // the general one.
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        Vector3 a, b;
        general.GetInterpolatedPoint(t, a);
        cubic.GetInterpolatedPoint(t, b);
        ExpectNear(a, b, "general against cubic");
    }
    // Unlike the fixed cubic, this class answers an index out of range with zero instead of
    // throwing.
    EXPECT_EQ(general.GetPoint(7), Vector3::zero());
    EXPECT_EQ(general.GetLastPoint(), P3);

    // With a single control point the curve is constant, so any t gives that point.
    general.p = {P2};
    general.GetInterpolatedPoint(0.7f, v);
    EXPECT_EQ(v, P2);
    general.p.clear();
    // Without points there is nothing to blend, so interpolation throws, while GetLastPoint still
    // answers zero.
    EXPECT_THROW(general.GetInterpolatedPoint(0.5f, v), std::out_of_range);
    EXPECT_EQ(general.GetLastPoint(), Vector3::zero());
    // One point above the limit is refused.
    general.p.assign(CubicBezierCurve2::MAXPOINTCOUNT + 1, P1);
    EXPECT_THROW(general.GetInterpolatedPoint(0.5f, v), std::out_of_range);
}

TEST(CurveTest, BlendedPolylineAndItsLength) {
    BezierCurve curve;
    Vector3 v{1, 1, 1};
    curve.GetInterpolatedPoint(0.5f, v);
    EXPECT_EQ(v, Vector3::zero());
    EXPECT_EQ(curve.PathLength(), 0.0f);

    curve.AddPoint({0, 0, 0});
    curve.AddPoint({1, 0, 0});
    curve.AddPoint({1, 1, 0});
    curve.GetInterpolatedPoint(0.5f, v);
    // A quadratic Bezier over these points would give y = 0.25 at its midpoint. This class weights
    // its points differently, and 0.5 is the value pinned here.
    ExpectNear(v, {0.75f, 0.5f, 0}, "three-point blend");

    BezierCurve line;
    line.AddPoint({0, 0, 0});
    line.AddPoint({10, 0, 0});
    // The line is 10 long but measures 9.98, so PathLength is an approximation that falls slightly
    // short. Calling it also clears the dirty flag.
    EXPECT_NEAR(line.PathLength(), 9.98f, 1e-4f);
    EXPECT_FALSE(line.pathLengthIsDirty);
    line.UpdatePoint(5, {99, 0, 0});   // ignored
    line.UpdatePoint(1, {20, 0, 0});   // no new point: the cached length stays
    EXPECT_NEAR(line.PathLength(), 9.98f, 1e-4f);
    // Adding a point makes the cached length stale, so the next call measures again and now sees
    // the moved point as well.
    line.AddPoint({20, 0, 0});
    EXPECT_GT(line.PathLength(), 10.0f);
}

TEST(CurveTest, CatmullRomLandsOnItsPoints) {
    CatmullRomSplines spline;
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {4, 1, 1}};
    for (auto p : points) spline.AddPoint(p);
    // With four points, t times 4 gives the point index: 0.25 is point 1 and 0.75 is point 3. At t
    // = 1 the index would be 4, so the result is held at the last point.
    const std::pair<float, Vector3> uniform[] = {
        {0.0f, points[0]}, {0.25f, points[1]}, {0.5f, points[2]}, {0.75f, points[3]}, {1.0f, points[3]},
    };
    for (const auto& [t, expected] : uniform) {
        Vector3 v;
        spline.GetInterpolatedPoint(t, v);
        ExpectNear(v, expected, "uniform");
    }
    Vector3 v;
    spline.GetInterpolatedPoint2(1, v);
    EXPECT_EQ(v, points[3]);
    spline.GetInterpolatedPoint2(0, v);
    EXPECT_EQ(v, points[0]);
    // A point's own dt, passed back in, has to lead to that point.
    spline.GetInterpolatedPoint2(spline.vp[2].dt, v);
    ExpectNear(v, points[2], "arc length at a point");
    // The length is the sum of the straight distances between neighbours: 1, then sqrt(2), then
    // sqrt(5), about 4.65.
    EXPECT_FLOAT_EQ(spline.PathLength(), 1 + std::sqrt(2.0f) + std::sqrt(5.0f));

    spline.Smooth(8);
    ASSERT_EQ(spline.smoothedVp.size(), 8u);
    EXPECT_EQ(spline.smoothedVp[0].dt, 0.0f);
    EXPECT_EQ(spline.smoothedVp[7].dt, 1.0f);
    spline.GetSmoothedPoint(1, v);
    // The end is compared with the last smoothed sample, because that is what a smoothed lookup
    // reads.
    EXPECT_EQ(v, spline.smoothedVp[7].point);
    spline.GetSmoothedPoint(0, v);
    EXPECT_EQ(v, points[0]);
}

TEST(CurveTest, CatmullRomEdgeCases) {
    CatmullRomSplines spline;
    Vector3 v;
    EXPECT_THROW(spline.GetInterpolatedPoint(0.5f, v), std::out_of_range);
    spline.AddPoint({3, 4, 5});
    // A lone point has no path length to divide by, so its dt is not a number. The lookup below
    // must still return the point.
    EXPECT_TRUE(std::isnan(spline.vp[0].dt));
    spline.GetInterpolatedPoint2(0.5f, v);
    EXPECT_EQ(v, Vector3(3, 4, 5));
    spline.GetInterpolatedPoint(std::nanf(""), v);   // defined, whatever it gives
    // Zero samples are refused, although the spline does have a point.
    EXPECT_THROW(spline.Smooth(0), std::out_of_range);
}
