#pragma once
// A plane through the points p with Dot(normal, p) + distance == 0.
#include "engine/Ray.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(Vector3::Normalize(inNormal)), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(Vector3 inNormal, float d) : normal(Vector3::Normalize(inNormal)), distance(d) {}

    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    // Distance along the ray to the plane; false when parallel or behind (enter is then
    // the signed distance, 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.0f)) { enter = 0.0f; return false; }
        enter = ndot / vdot;
        return enter > 0.0f;
    }
};

} // namespace engine
