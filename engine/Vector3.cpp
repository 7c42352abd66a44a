/*
 * Carries out the longer vector routines: limited steps, projection, angles, damped following and
 * spherical interpolation. SlerpUnclamped and RotateTowards split their inputs into unit
 * directions and lengths, turn the direction through RotateInPlane and multiply the new length
 * back in. When a length comes out non-finite in float, SlerpUnclamped hands over to SlerpWide,
 * which repeats the steps in double. Inputs too short to have a direction fall back to
 * straight-line movement. No state is kept between calls; SmoothDamp's velocity lives with the
 * caller.
 */
#include "engine/Vector3.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqDist = to.sqrMagnitude();
    // The zero test keeps the division below from being 0/0. A negative maxDistanceDelta skips the
    // arrival test and moves away: from 0 towards 10, a delta of 3 gives 3 and -3 gives -3.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
    // 0) gives 2 * 6 / 4 = 3 along x.
    return onNormal * Dot(vector, onNormal) / sqrMag;
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    // With no usable normal there is nothing to remove, so the vector comes back whole where
    // Project gives zero.
    if (sqrMag < Mathf::Epsilon) return vector;
    return vector - planeNormal * Dot(vector, planeNormal) / sqrMag;
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // inNormal has to be a unit vector, as nothing here divides by its length. (1, -1, 0) against
    // (0, 1, 0) gives a factor of 2 and the result (1, 1, 0).
    float factor = -2.0f * Dot(inNormal, inDirection);
    return inNormal * factor + inDirection;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Cross(right, up) is (0, 0, 1), so right to up is +90 about forward and -90 about back.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqrMag = v.sqrMagnitude();
    // An infinite maxLength never gets here, so v then passes through unchanged.
    if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
    return v;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 goal = target;
    const float maxChange = maxSpeed * smoothTime;
    Vector3 change = ClampMagnitude(current - target, maxChange);
    // The working target moves to match the clamped gap; goal keeps the real one for the overshoot
    // test.
    target = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never overshoot the goal.
    if (Dot(goal - current, output - goal) > 0.0f) {
        // The step has passed the goal when both differences point the same way: from 0 to 10 with
        // an output of 11, 10 * 1 > 0.
        output = goal;
        currentVelocity = (output - goal) / deltaTime;
    }
    return output;
}

namespace {

// Some unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(Vector3 n) {
    // Crossing with a nearly parallel axis would give almost nothing, so an n close to the x axis
    // uses y instead: (1, 0, 0) gives (0, 0, 1).
    Vector3 axis = std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Normalize(Vector3::Cross(n, axis));
}

// Rotates the unit vector a towards the unit vector b by the angle (radians) in their plane.
Vector3 RotateInPlane(Vector3 a, Vector3 b, float angle) {
    float dot = Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    // Taking away the part of b along a leaves the direction at right angles to a, so the cosine
    // and sine sum below keeps unit length.
    Vector3 ortho = b - a * dot;
    float orthoLen = ortho.magnitude();
    // Equal or opposite ends define no plane, so a perpendicular is picked; this lets opposite
    // vectors still turn through half a circle.
    ortho = orthoLen > 1e-6f ? ortho / orthoLen : AnyPerpendicular(a);
    return a * std::cos(angle) + ortho * std::sin(angle);
}

// The slerp steps in double, for ends whose squared lengths overflow single precision
// (a coordinate past about 1.8e19).
struct Wide {
    double x, y, z;
    explicit Wide(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    Wide(double px, double py, double pz) : x(px), y(py), z(pz) {}
    Wide operator*(double s) const { return {x * s, y * s, z * s}; }
    Wide operator+(Wide o) const { return {x + o.x, y + o.y, z + o.z}; }
    double Dot(Wide o) const { return x * o.x + y * o.y + z * o.z; }
    double Length() const { return std::sqrt(Dot(*this)); }
};

// Follows SlerpUnclamped with RotateInPlane written out, so a change to either path belongs in
// both.
Vector3 SlerpWide(Vector3 a, Vector3 b, float t) {
    const Wide wa(a), wb(b);
    const double lenA = wa.Length();
    const double lenB = wb.Length();
    if (lenA < Vector3::kEpsilon || lenB < Vector3::kEpsilon) return Vector3::LerpUnclamped(a, b, t);
    const Wide na = wa * (1.0 / lenA);
    const Wide nb = wb * (1.0 / lenB);
    const double dot = std::clamp(na.Dot(nb), -1.0, 1.0);
    const double angle = std::acos(dot) * static_cast<double>(t);
    Wide ortho = nb + na * -dot;
    const double orthoLen = ortho.Length();
    if (orthoLen > 1e-6) {
        ortho = ortho * (1.0 / orthoLen);
    } else {
        ortho = Wide(AnyPerpendicular(Vector3(static_cast<float>(na.x), static_cast<float>(na.y), static_cast<float>(na.z))));
    }
    const Wide r = (na * std::cos(angle) + ortho * std::sin(angle)) * (lenA + (lenB - lenA) * static_cast<double>(t));
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
}

} // namespace

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float lenA = a.magnitude();
    float lenB = b.magnitude();
    if (!std::isfinite(lenA) || !std::isfinite(lenB)) return SlerpWide(a, b, t);
    if (lenA < kEpsilon || lenB < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 na = a / lenA;
    Vector3 nb = b / lenB;
    float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
    float len = lenA + (lenB - lenA) * t;
    // Angle and length share t: from (1, 0, 0) to (0, 3, 0), t = 0.5 turns 45 degrees and gives
    // length 2.
    return RotateInPlane(na, nb, angle * t) * len;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
    float lenA = current.magnitude();
    float lenB = target.magnitude();
    if (lenA < kEpsilon || lenB < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 na = current / lenA;
    Vector3 nb = target / lenB;
    float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
    float len = Mathf::MoveTowards(lenA, lenB, maxMagnitudeDelta);
    // Returning nb itself lets repeated calls settle on the target's direction without rotation
    // error.
    if (angle <= maxRadiansDelta) return nb * len;
    return RotateInPlane(na, nb, maxRadiansDelta) * len;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = Normalize(normal);
    if (normal == zero()) normal = right();
    // Subtracting the projection this way only works once normal has unit length, so it is
    // normalised first.
    tangent = tangent - normal * Dot(normal, tangent);
    tangent = Normalize(tangent);
    if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

} // namespace engine
