/*
 * Evaluates a curve through 3D points and derives orientations from it. Positions come from one
 * Catmull-Rom segment picked by the track fraction; lengths and directions are both measured by
 * calling that same evaluation at nearby fractions. The rotation overloads share the direction and
 * differ in where the roll comes from.
 */
#include "ai/Vector3Spline.h"

#include <memory>

#include "ai/AngularInterpolation.h"
#include "ai/FloatSpline.h"
#include "ai/MathHelper.h"
#include "ai/SplineSegment.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
std::unique_ptr<Vector3Spline> _instance;
}

Vector3Spline* Vector3Spline::instance() {
    if (!_instance) _instance = std::make_unique<Vector3Spline>();
    return _instance.get();
}

std::vector<Vector3> Vector3Spline::GenerateControlPoints(const std::vector<Vector3>& path, bool closedPath) const {
    return MakeControlPoints(path, closedPath);
}

float Vector3Spline::GetDistance(const std::vector<Vector3>& cp, bool closedPath, float t1, float t2, int subdivisions) const {
    return SumChords(t1, t2, subdivisions, [&](float a, float b) {
        return Vector3::Distance(Interpolate(cp, closedPath, a), Interpolate(cp, closedPath, b));
    });
}

Vector3 Vector3Spline::Interpolate(const std::vector<Vector3>& cp, bool closedPath, float t) const {
    // A segment needs four control points; shorter arrays give a constant, the middle point (index
    // 1 of 3), and an empty one gives zero.
    if (cp.size() < 4) return cp.empty() ? Vector3::zero() : cp[cp.size() / 2];
    const SplineSegment s = SplineSegment::At(cp.size(), closedPath, t);
    const Vector3* p = cp.data() + s.k;
    return {FloatSpline::CatmullRom(p[0].x, p[1].x, p[2].x, p[3].x, s.u),
            FloatSpline::CatmullRom(p[0].y, p[1].y, p[2].y, p[3].y, s.u),
            FloatSpline::CatmullRom(p[0].z, p[1].z, p[2].z, p[3].z, s.u)};
}

Vector3 Vector3Spline::Tangent(const std::vector<Vector3>& cp, bool closedPath, float t) const {
    // A central difference, not normalised. At t = 0 a closed path wraps the lower sample to about
    // 0.99999, while an open one runs slightly past its end with a negative u.
    return Interpolate(cp, closedPath, t + 0.00001f) - Interpolate(cp, closedPath, t - 0.00001f);
}

Quaternion Vector3Spline::InterpolateRotation(const std::vector<Vector3>& cp, bool closedPath, float t) const {
    return MathHelper::Facing(Tangent(cp, closedPath, t));
}

Quaternion Vector3Spline::InterpolateRotation(const std::vector<Vector3>& positionControlPoints,
                                              const std::vector<Vector3>& upVectorControlPoints, bool closedPath,
                                              float t) const {
    return MathHelper::Facing(Tangent(positionControlPoints, closedPath, t),
                              Interpolate(upVectorControlPoints, closedPath, t));
}

Quaternion Vector3Spline::InterpolateRotation(const std::vector<Vector3>& positionControlPoints,
                                              const std::vector<float>& bankingControlPoints, bool closedPath,
                                              float t) const {
    // Banking goes through the angular interpolation, not the plain float spline.
    const float b = AngularInterpolation::instance()->Interpolate(bankingControlPoints, closedPath, t);
    // The roll is the right-hand factor, so it turns about the car-facing axis; swapped, it would
    // turn about the fixed forward axis.
    return MathHelper::Facing(Tangent(positionControlPoints, closedPath, t)) *
           Quaternion::AngleAxis(b, Vector3::forward());
}
