/*
 * Evaluates Bézier curves by repeated interpolation: neighbouring points are blended at t until
 * one is left. The cubic and quadratic classes write the rounds out, while CubicBezierCurve2 loops
 * over a copy of its points in the shared array.
 */
#include "core/Curve.h"

#include <stdexcept>

using engine::Vector3;

namespace {
[[noreturn]] void Fail() { throw std::out_of_range("?????"); }
}

Vector3 CubicBezierCurve::GetPoint(int n) const {
    switch (n) {
    case 0: return p0;
    case 1: return p1;
    case 2: return p2;
    case 3: return p3;
    default: Fail();
    }
}

void CubicBezierCurve::GetInterpolatedPoint(float t, Vector3& v) const {
    const Vector3 a = p0 + (p1 - p0) * t;
    const Vector3 b = p1 + (p2 - p1) * t;
    const Vector3 c = p2 + (p3 - p2) * t;
    const Vector3 ab = a + (b - a) * t;
    const Vector3 bc = b + (c - b) * t;
    // With coordinates 0, 0, 1, 1 and t = 0.5: a, b, c are 0, 0.5, 1, then ab and bc are 0.25 and
    // 0.75, and v is 0.5.
    v = ab + (bc - ab) * t;
}

Vector3 QuadraticBezierCurve::GetPoint(int n) const {
    switch (n) {
    case 0: return p0;
    case 1: return p1;
    case 2: return p2;
    default: Fail();
    }
}

void QuadraticBezierCurve::GetInterpolatedPoint(float t, Vector3& v) const {
    const Vector3 a = p0 + (p1 - p0) * t;
    const Vector3 b = p1 + (p2 - p1) * t;
    v = a + (b - a) * t;
}

std::array<Vector3, CubicBezierCurve2::MAXPOINTCOUNT> CubicBezierCurve2::sp;

Vector3 CubicBezierCurve2::GetPoint(int n) const {
    // A bad index gives the zero vector here, where the two fixed classes throw.
    if (n >= 0 && static_cast<std::size_t>(n) < p.size()) return p[static_cast<std::size_t>(n)];
    return Vector3::zero();
}

Vector3 CubicBezierCurve2::GetLastPoint() const { return p.empty() ? Vector3::zero() : p.back(); }

void CubicBezierCurve2::GetInterpolatedPoint(float t, Vector3& v) const {
    if (p.empty() || p.size() > sp.size()) Fail();
    const std::size_t count = p.size();
    for (std::size_t i = 0; i < count; ++i) sp[i] = p[i];
    for (std::size_t k = count; k >= 2; --k) {
        // Overwriting in rising order works because sp[j + 1] still holds the previous round's
        // point. Four points shrink to 3, 2, then 1.
        for (std::size_t j = 0; j + 2 <= k; ++j) sp[j] = sp[j] + (sp[j + 1] - sp[j]) * t;
    }
    v = sp[0];
}
