/*
 * A plain pair of floats whose arithmetic works component by component and mostly returns new
 * values; Set, Normalize, the member Scale and the compound assignments change the vector in
 * place. The longer functions are only declared here. Equality has a tolerance, so it does not
 * mean identical bits.
 */
#pragma once
// Two-component float vector.
#include "engine/Mathf.h"

namespace engine {

struct Vector2 {
    // Normalize turns vectors of this length or shorter into zero, and vectors closer together
    // than this compare equal.
    static constexpr float kEpsilon = 0.00001f;
    // Angle compares this with the product of the two lengths and returns 0 below it, which avoids
    // dividing by zero.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Index 0 is x and any other index is y, without a range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    void Set(float nx, float ny) { x = nx; y = ny; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    Vector2 normalized() const {
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    void Normalize() {
        // A vector too short for a dependable direction becomes zero instead of being divided by
        // almost nothing. (3,4) has length 5 and becomes (0.6,0.8).
        float mag = magnitude();
        if (mag > kEpsilon) { x /= mag; y /= mag; } else { x = 0.0f; y = 0.0f; }
    }
    void Scale(Vector2 s) { x *= s.x; y *= s.y; }

    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
    Vector2& operator/=(float d) { x /= d; y /= d; return *this; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static float SqrMagnitude(Vector2 v) { return v.sqrMagnitude(); }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // A quarter turn counter-clockwise with y pointing up: (1,0) becomes (0,1).
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Clamping t keeps the result between a and b, while LerpUnclamped goes beyond them: from 0 to
    // 10 with t at 1.5, this gives 10 and the other 15.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
// Not a dot product: (2,3) times (4,5) is (8,15).
inline Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
inline Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
inline Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
inline Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
// Approximate equality: squared distance below kEpsilon squared.
inline bool operator==(Vector2 a, Vector2 b) {
    // The tolerance makes equality non-transitive: with equal y, x values of 0, 0.000008 and
    // 0.000016 match their neighbours, but the first and last differ. A NaN component makes the
    // vector unequal even to itself.
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

} // namespace engine
