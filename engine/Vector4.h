/*
 * Supplies a four-component value type in which w counts like the other components in lengths, dot
 * products and comparisons. Conversions to and from Vector3 are implicit, so a round trip through
 * Vector3 silently resets w to zero. Both member forms of normalising use the static Normalize,
 * and Lerp clamps t before calling LerpUnclamped.
 */
#pragma once
// Four-component float vector.
#include "engine/Vector3.h"

namespace engine {

struct Vector4 {
    static constexpr float kEpsilon = 0.00001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Leaves w at zero; a caller that needs another w has to use the four-argument form.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}   // implicit, w = 0
    // C++ does not chain two user-defined conversions implicitly, so a Vector2 does not slip in by
    // way of Vector3 either.
    constexpr explicit Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Nothing is divided by w: (2, 4, 6, 2) becomes (2, 4, 6).
    constexpr operator Vector3() const { return {x, y, z}; }            // implicit, drops w

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // No range check: any index other than 0, 1 or 2 reaches w.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }

    float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const { return Normalize(*this); }
    // Resolves to the static overload because of the argument, so it does not recurse.
    void Normalize() { *this = Normalize(*this); }
    void Scale(Vector4 s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }

    Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
    Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }

    static Vector4 Normalize(Vector4 v) {
        float mag = v.magnitude();
        // Lengths of kEpsilon or less, and NaN lengths, fall through to zero.
        if (mag > kEpsilon) return {v.x / mag, v.y / mag, v.z / mag, v.w / mag};
        return zero();
    }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) {
        // Written out because the Vector4 operator- is not yet declared at this point.
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    static Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        // Computed as a plus a scaled difference, so at t = 1 rounding can leave the result
        // slightly off b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    static Vector4 Project(Vector4 a, Vector4 b);
};

inline Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
inline Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
// Deleted so that a product of two vectors stops at this overload instead of being tried through
// the implicit conversion to Vector3. Scale gives the component-wise product.
Vector4 operator*(Vector4 a, Vector4 b) = delete;
Vector4 operator/(Vector4 a, Vector4 b) = delete;
// Approximate, with w included: (1, 2, 3, 0) and (1, 2, 3, 1) differ although their Vector3 parts
// match.
inline bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon; }
inline bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

} // namespace engine
