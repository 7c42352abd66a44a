/*
 * Answers point, box and ray queries by turning centre and extents into a low and a high corner
 * and then comparing axis by axis.
 */
#include "engine/Bounds.h"

namespace engine {

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    // Boxes overlap only if their ranges overlap on all three axes; one separated axis is enough
    // for false.
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    const Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

// Zero inside the box. For a box from -1 to 1 on each axis, the point (3, 0, 0) has closest point
// (1, 0, 0) and gives 4.
float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the latest entry and the earliest exit over the three axes.
    const Vector3 lo = min(), hi = max();
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        // A ray almost parallel to this pair of faces would divide by nearly zero. It can hit only
        // if its origin already lies between them, and then the axis sets no limit.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A negative direction meets the high face first, so the two are put in order.
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
        // Misses if one axis is left before another is entered, or if the box lies wholly behind
        // the origin.
        if (tNear > tFar || tFar < 0.0f) {
            distance = 0.0f;
            return false;
        }
    }
    // With x faces at -1 and 1 and direction +x, an origin at x = -3 gives 2 to 4 and so distance
    // 2; an origin at 0 gives -1 to 1 and so 0.
    distance = tNear > 0.0f ? tNear : 0.0f;
    return true;
}

} // namespace engine
