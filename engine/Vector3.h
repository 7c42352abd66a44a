/*
 * Supplies a small value type whose basic arithmetic is inline, while the longer routines are only
 * declared here. Both member forms of normalising go through the static Normalize, Lerp and Slerp
 * clamp t and pass on to their unclamped forms, and the shorter SmoothDamp calls the longer one
 * with no speed limit. Conversions to and from Vector2 are implicit, so a Vector3 can slip into a
 * Vector2 overload when no Vector3 one fits better. Equality is approximate, which also decides
 * comparisons with zero().
 */
#pragma once
// Three-component float vector. Left-handed, Y up, Z forward.
#include "engine/Vector2.h"

namespace engine {

struct Vector3 {
    // Serves both as the length at or below which a vector has no direction and as the distance
    // under which == holds.
    static constexpr float kEpsilon = 0.00001f;
    // Angle compares this with the product of the two lengths, so much shorter vectors than
    // kEpsilon still give an angle.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}   // implicit, drops nothing
    constexpr operator Vector2() const { return {x, y}; }       // implicit, drops z

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // There is no range check: 0 is x, 1 is y, and any other index, negative ones included,
    // reaches z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    void Set(float nx, float ny, float nz) { x = nx; y = ny; z = nz; }

    // Takes no square root, so it suits comparisons against a squared limit: a length under 5 is a
    // value under 25.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 normalized() const { return Normalize(*this); }
    // The inner call has an argument and so picks the static overload; it does not recurse.
    void Normalize() { *this = Normalize(*this); }
    void Scale(Vector3 s) { x *= s.x; y *= s.y; z *= s.z; }

    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
    Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }

    // A vector shorter than kEpsilon normalises to zero.
    static Vector3 Normalize(Vector3 v) {
        float mag = v.magnitude();
        // A NaN length fails this test too, so the result is then zero rather than NaN.
        if (mag > kEpsilon) return {v.x / mag, v.y / mag, v.z / mag};
        return zero();
    }
    static float Magnitude(Vector3 v) { return v.magnitude(); }
    static float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Operand order sets the sign: Cross(right(), up()) is forward() and Cross(up(), right()) is
    // back().
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // The Vector3 operator- is declared only after the struct, so a - b in this body would not
    // find it.
    static float Distance(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        // A t outside 0..1 extrapolates: from 2 to 6, t = 1.5 gives 8.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    // Together with Project this splits a vector in two: the part along the normal and the rest.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    static float Angle(Vector3 from, Vector3 to);                     // unsigned, 0..180
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);  // sign from the axis
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // currentVelocity is both read and written. The caller keeps one variable per followed value
    // and passes it again on the next step, or the motion loses its momentum.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
    // Spherical interpolation of directions, with the lengths interpolated linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // A t outside 0..1 carries the turn on past either end and extrapolates the length as well.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Turns current towards target by at most maxRadiansDelta and changes its length by at most maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    // normal keeps its direction and tangent is bent to fit it, so the argument order matters.
    // Inputs of no usable length are replaced, so both come back as unit vectors.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
};

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
inline Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
// A zero divisor is not checked and gives infinities or NaN by the usual float rules.
inline Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// No component-wise product of two Vector3s (use Scale); without these the Vector2 ones would apply.
Vector3 operator*(Vector3 a, Vector3 b) = delete;
Vector3 operator/(Vector3 a, Vector3 b) = delete;
// Approximate equality: squared distance below kEpsilon squared (9.99999944e-11).
inline bool operator==(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Being approximate, this is not transitive: a == b and b == c do not prove a == c. Infinite
    // or NaN components make the comparison false, so such a vector does not even equal itself.
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

} // namespace engine
