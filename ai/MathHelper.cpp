/*
 * Turns a car pose and a destination into a signed angle, a turning radius, an arc length and a
 * speed limit, keeping no state between calls. GetTurn works out radius and angle together and the
 * overloads taking a Turn reuse them, so the Turn passed in must come from the same pose and
 * destination. A straight or zero-length path has no finite radius; it travels on as infinity or
 * NaN until Unbounded catches it.
 */
#include "ai/MathHelper.h"

#include <cmath>

#include "engine/Mathf.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.29578f;

bool Unbounded(float r) { return std::isinf(r) || std::isnan(r); }

} // namespace

float MathHelper::GetAngle(Vector3 a, Vector3 b, Vector3 normal) {
    // Both atan2 arguments scale with the lengths of a and b, so only normal has to be a unit
    // vector.
    return std::atan2(Vector3::Dot(normal, Vector3::Cross(a, b)), Vector3::Dot(a, b)) * kRadToDeg;
}

float MathHelper::GetCircleRadius(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition) {
    const Vector3 F = originRotation * Vector3::forward();
    const Vector3 D = destinationPosition - originPosition;
    const float m = std::sqrt(D.sqrMagnitude() * F.sqrMagnitude());
    // The clamp stops rounding from pushing the cosine outside -1..1, where acos gives NaN.
    const float theta = m < 1e-15f ? 0.0f : std::acos(engine::Mathf::Clamp(Vector3::Dot(D, F) / m, -1.0f, 1.0f));
    // Distance over the tangent of the angle: 10 units away at 45 degrees gives 10. Straight ahead
    // the sine is 0 and the result infinite; a destination on the origin gives 0 / 0, NaN.
    return std::fabs((D.magnitude() * std::cos(theta)) / std::sin(theta));
}

MathHelper::Turn MathHelper::GetTurn(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition) {
    Turn turn;
    turn.radius = GetCircleRadius(originPosition, originRotation, destinationPosition);
    turn.angle = GetAngle(originRotation * Vector3::forward(), destinationPosition - originPosition,
                          originRotation * Vector3::up());
    return turn;
}

Vector3 MathHelper::GetCircleCenter(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition) {
    return GetCircleCenter(originPosition, originRotation, GetTurn(originPosition, originRotation, destinationPosition));
}

Vector3 MathHelper::GetCircleCenter(Vector3 originPosition, Quaternion originRotation, const Turn& turn) {
    const float s = turn.angle >= 0.0f ? 1.0f : -1.0f;
    return originPosition + (originRotation * Vector3::left()) * (turn.radius * s);
}

float MathHelper::GetArcDistance(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition) {
    return GetArcDistance(originPosition, originRotation, destinationPosition,
                          GetTurn(originPosition, originRotation, destinationPosition));
}

float MathHelper::GetArcDistance(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition,
                                 const Turn& turn) {
    const float R = turn.radius;
    // Must come before the centre, which needs a finite radius. In GetMaxSpeed an infinite arc
    // with positive deceleration leaves the corner speed as the only upper limit.
    if (Unbounded(R)) return engine::Mathf::Infinity;
    const Vector3 C = GetCircleCenter(originPosition, originRotation, turn);
    const Vector3 a = originPosition - C;
    const Vector3 b = destinationPosition - C;
    const float m = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    const float alpha = m < 1e-15f ? 0.0f : std::acos(engine::Mathf::Clamp(Vector3::Dot(a, b) / m, -1.0f, 1.0f)) * kRadToDeg;
    return R * 6.2831855f * alpha / 360.0f;
}

float MathHelper::GetCircleRadius(float maxSpeed, float grip, float gravity) {
    return std::fabs(maxSpeed * maxSpeed / (grip * gravity));
}

float MathHelper::GetMaxSpeed(float radius, float grip, float gravity) {
    const float r = Unbounded(radius) ? 10000.0f : radius;
    return std::sqrt(std::fabs(r * grip * gravity));
}

float MathHelper::GetMaxSpeed(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition,
                              float destinationSpeed, float grip, float deceleration, float gravity) {
    return GetMaxSpeed(originPosition, originRotation, destinationPosition, destinationSpeed, grip, deceleration, gravity,
                       GetTurn(originPosition, originRotation, destinationPosition));
}

float MathHelper::GetMaxSpeed(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition,
                              float destinationSpeed, float grip, float deceleration, float gravity, const Turn& turn) {
    const float R = turn.radius;
    const float A = GetArcDistance(originPosition, originRotation, destinationPosition, turn);
    const float corner = GetMaxSpeed(R, grip, gravity);
    const float braking = destinationSpeed + deceleration * A;
    // Destination speed 10, deceleration 0.5 and arc 20 allow 20, so a corner speed of 15 wins.
    // The floor of 1 keeps the target above zero for SpeedControl, which divides by it.
    return engine::Mathf::Max(engine::Mathf::Min(corner, braking), 1.0f);
}

Quaternion MathHelper::Facing(Vector3 f, Vector3 up) {
    if (Vector3::Normalize(f) == Vector3::zero()) return Quaternion::identity();
    return Quaternion::LookRotation(f, up);
}
