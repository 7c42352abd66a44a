/*
 * Defines a step of limited length towards a point and the projection of one vector onto another.
 */
#include "engine/Vector4.h"

namespace engine {

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    Vector4 to = target - current;
    float sqDist = to.sqrMagnitude();
    // The zero test keeps the division below from being 0/0.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    float sqrMag = Dot(b, b);
    if (sqrMag < Mathf::Epsilon) return zero();
    // b need not be a unit vector, thanks to this division.
    return b * (Dot(a, b) / sqrMag);
}

} // namespace engine
