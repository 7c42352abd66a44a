/*
 * Builds, converts and blends rotations held as quaternions. Most results pass through Normalize,
 * which turns a near-zero quaternion into identity, so degenerate input yields a usable rotation.
 * LookRotation builds an orthonormal basis for FromBasis and falls back on FromToRotation when no
 * side axis exists; RotateTowards measures with Angle and then steps with SlerpUnclamped. Since q
 * and -q are the same rotation, measuring and blending both allow for the sign.
 */
#include "engine/Quaternion.h"

#include "engine/Log.h"

namespace engine {
namespace {

// Degrees wrapped into [0, 360), never -0.
float WrapDegrees(float radians) {
    // The input comes from atan2, so one turn is enough: -90 becomes 270. A tiny negative angle
    // can round to exactly 360 after the addition, which the second test brings back to 0.
    float deg = radians * Mathf::Rad2Deg;
    if (deg < 0.0f) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    // Adding positive zero turns -0 into 0.
    return deg + 0.0f;
}

Vector3 AnyPerpendicular(Vector3 n) {
    // Right is swapped for up when n lies close to the x axis, where the cross product would
    // nearly vanish.
    Vector3 axis = std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Normalize(Vector3::Cross(n, axis));
}

// Rotation whose matrix has the orthonormal columns r, u, f.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    // The trace equals 4w² - 1. Each branch first computes a component that is surely not small
    // and divides by it, which keeps s away from zero. For identity the trace is 3, s is 4 and w
    // is 1.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

} // namespace

Quaternion Quaternion::Normalize(Quaternion q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    // A zero quaternion has no inverse; this avoids dividing by zero.
    if (n == 0.0f) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // Near 1, acos is too coarse to trust, so angles below about 0.16 degrees read as exactly 0.
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)
    return {cy * sx * cz + sy * cx * sz,
            sy * cx * cz - cy * sx * sz,
            cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // Rounding can push the sine slightly past 1, hence the clamp.
    const float sinX = Mathf::Clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    const float cosX = std::sqrt(m10 * m10 + m11 * m11);
    const float ex = std::atan2(sinX, cosX);
    float ey, ez;
    // cosX is the cosine of the pitch. Near zero, both atan2 calls would work on rounding noise.
    if (cosX > 1e-5f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: only y -/+ z is defined; put it all in y.
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 n = Vector3::Normalize(axis);
    if (n == Vector3::zero()) return identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    const float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
    const float s = std::sqrt(1.0f - cw * cw);
    // With almost no rotation the axis is undefined, and dividing by s would blow up; right is an
    // arbitrary choice.
    if (s < 1e-6f) {
        axis = Vector3::right();
    } else {
        axis = Vector3(q.x / s, q.y / s, q.z / s);
    }
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 f = Vector3::Normalize(from);
    const Vector3 t = Vector3::Normalize(to);
    if (f == Vector3::zero() || t == Vector3::zero()) return identity();
    const float d = Vector3::Dot(f, t);
    // Opposite directions have a zero cross product and 1 + d of 0, so any perpendicular axis
    // serves for the half turn.
    if (d < -1.0f + 1e-6f) return AngleAxis(180.0f, AnyPerpendicular(f));
    const Vector3 c = Vector3::Cross(f, t);
    // This is the half-angle rotation scaled by 2cos(half), so normalizing finishes it without
    // trigonometry. At 90 degrees d is 0, and w becomes 1/√2, the cosine of 45.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = Vector3::Normalize(forward);
    if (f == Vector3::zero()) {
        Logger::Log("Look rotation viewing vector is zero");
        return identity();
    }
    Vector3 r = Vector3::Cross(upwards, f);
    // With up parallel to forward, or zero, there is no side axis to build from.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);   // up along forward
    r = Vector3::Normalize(r);
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    if (dot < 0.0f) {   // take the short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // For nearly equal rotations sinTheta approaches zero, so plain linear weights replace the
    // division.
    if (dot > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(Mathf::Min(dot, 1.0f));
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Negating the weight equals negating b, which gives the short way round.
    const float wb = Dot(a, b) < 0.0f ? -t : t;
    const float wa = 1.0f - t;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Also guards the division below; rotations this close snap to the target.
    if (angle == 0.0f) return to;
    // Only the upper end is capped, so it can't overshoot: 10 degrees of a 90 degree gap gives t =
    // 1/9. A negative delta turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

} // namespace engine
