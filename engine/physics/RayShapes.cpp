/*
 * Solves ray hits on a box, a sphere and a capsule, and the sweep of a sphere against a box, in
 * closed form. The sweep first uses RayBox on an enlarged box, then RayCapsule for its rounded
 * edges, which in turn falls back on RaySphere for its ends. Each test returns false when the
 * start already touches the shape, and writes hit only on success. The directions must be unit
 * vectors, since the sphere and capsule equations leave out the length of d.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::rayshapes {
namespace {

float DistanceToSegment2(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const float len2 = ab.length2();
    // A segment of zero length counts as the point a, which avoids dividing by zero.
    float t = len2 > 0.0f ? (p - a).dot(ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).length2();
}

} // namespace

// Box centered on the origin. The ray's intervals between the three pairs of faces are
// intersected; the latest entry gives the hit and its face. From (-5,0,0) along +x with half 1, x
// is entered at 4 and left at 6, so t is 4 and the normal is -x.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float maxT, Hit& hit) {
    if (std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() && std::fabs(o.z()) <= half.z()) return false;
    float t0 = -1e30f;
    float t1 = maxT;
    int axis = -1;
    float normalSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: dividing would blow up, and the ray is either between them all
        // along or never.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float enter = (-half[i] - o[i]) * inv;
        float leave = (half[i] - o[i]) * inv;
        float sign = -1.0f;
        if (enter > leave) {
            std::swap(enter, leave);
            sign = 1.0f;
        }
        if (enter > t0) {
            t0 = enter;
            axis = i;
            normalSign = sign;
        }
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
    }
    // A negative entry means the box lies behind the start.
    if (axis < 0 || t0 < 0.0f) return false;
    hit.t = t0;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[axis] = normalSign;
    return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& center, float r, float maxT, Hit& hit) {
    const btVector3 m = o - center;
    // Half the linear coefficient of t*t + 2*b*t + c = 0. From 5 away, heading at the center of a
    // sphere of radius 2, b is -5, c is 21, disc is 4 and t is 3.
    const float b = m.dot(d);
    const float c = m.length2() - r * r;
    if (c <= 0.0f || b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxT) return false;
    hit.t = t;
    hit.normal = (m + d * t) / r;
    return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, float r, float maxT,
                Hit& hit) {
    if (DistanceToSegment2(o, a, b) <= r * r) return false;
    const btVector3 ba = b - a;
    const btVector3 oa = o - a;
    const float baba = ba.dot(ba);
    if (baba <= 1e-12f) return RaySphere(o, d, a, r, maxT, hit);
    const float bard = ba.dot(d);
    const float baoa = ba.dot(oa);
    const float rdoa = d.dot(oa);
    const float oaoa = oa.dot(oa);
    // Quadratic for the endless cylinder, scaled by baba so that the axis needs no normalizing.
    // For an axis from (0,0,0) to (0,4,0), r = 1 and a ray from (-5,2,0) along +x, qa is 16, qb
    // -80, qc 384, h 256 and t 4.
    const float qa = baba - bard * bard;
    const float qb = baba * rdoa - baoa * bard;
    const float qc = baba * oaoa - baoa * baoa - r * r * baba;
    // Nearly parallel to the axis qa approaches 0, and only the caps can be hit first.
    if (qa > 1e-9f * baba) {
        const float h = qb * qb - qa * qc;
        // The caps lie within the endless cylinder, so missing it misses everything.
        if (h < 0.0f) return false;
        const float t = (-qb - std::sqrt(h)) / qa;
        // Position along the axis, scaled to run from 0 at a to baba at b; outside that range the
        // caps decide.
        const float y = baoa + t * bard;
        if (y > 0.0f && y < baba) {
            if (t < 0.0f || t > maxT) return false;
            hit.t = t;
            hit.normal = (oa + d * t - ba * (y / baba)) / r;
            return true;
        }
    }
    // The end caps: the nearer sphere the ray meets.
    Hit best;
    bool found = false;
    Hit h;
    if (RaySphere(o, d, a, r, maxT, h)) {
        best = h;
        found = true;
    }
    if (RaySphere(o, d, b, r, maxT, h) && (!found || h.t < best.t)) {
        best = h;
        found = true;
    }
    if (found) hit = best;
    return found;
}

bool SweepSphereBox(const btVector3& o, const btVector3& d, const btVector3& half, float s, float maxT, Hit& hit) {
    const btVector3 clamped(std::clamp(o.x(), -half.x(), half.x()), std::clamp(o.y(), -half.y(), half.y()),
                            std::clamp(o.z(), -half.z(), half.z()));
    if ((o - clamped).length2() <= s * s) return false;
    Hit entry;
    // The enlarged box encloses the rounded shape, so missing it rules out a hit.
    if (!RayBox(o, d, half + btVector3(s, s, s), maxT, entry)) return false;
    const btVector3 q = o + d * entry.t;
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        if (q[i] < -half[i]) below |= 1 << i;
        if (q[i] > half[i]) above |= 1 << i;
    }
    const int outside = below | above;
    const int count = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
    // Over a flat face the enlarged and rounded shapes coincide, so the box hit is exact.
    if (count <= 1) {
        hit = entry;
        return true;
    }
    // Edge or corner region: the rounded edges there decide.
    btVector3 corner;
    for (int i = 0; i < 3; ++i) corner[i] = (below >> i) & 1 ? -half[i] : half[i];
    bool found = false;
    Hit best;
    for (int axis = 0; axis < 3; ++axis) {
        // Beyond two faces only the edge along the remaining axis matters. With half 1, s 0.5 and
        // q (-1.5, 1.2, 0), outside is 3, leaving the z edge at x = -1, y = 1. Beyond three faces
        // all three axes are tried and the nearest hit wins.
        const bool edgeAxis = count == 2 ? !((outside >> axis) & 1) : true;
        if (!edgeAxis) continue;
        btVector3 a = corner, b = corner;
        a[axis] = -half[axis];
        b[axis] = half[axis];
        if (count == 3) {
            // The three edges leaving the corner.
            a[axis] = corner[axis];
            b[axis] = -corner[axis];
        }
        Hit h;
        if (RayCapsule(o, d, a, b, s, maxT, h) && (!found || h.t < best.t)) {
            best = h;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

} // namespace engine::rayshapes
