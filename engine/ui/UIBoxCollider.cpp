/*
 * Keeps a list of the existing boxes and tests a world ray against one by taking the ray into
 * local space, where the box is axis-aligned, and carrying the hit back.
 */
#include "engine/ui/UIBoxCollider.h"

#include <algorithm>

#include "engine/Bounds.h"
#include "engine/TransformMatrix.h"
#include "engine/Transform.h"

namespace engine {
namespace {
// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<UIBoxCollider*>& Boxes() {
    static auto* b = new std::vector<UIBoxCollider*>;
    return *b;
}
} // namespace

// Erasing an absent pointer does nothing, so this and OnDestroyed may both run; together they keep
// dead boxes out of the list.
UIBoxCollider::~UIBoxCollider() { std::erase(Boxes(), this); }
void UIBoxCollider::OnCreate() { Boxes().push_back(this); }
void UIBoxCollider::OnDestroyed() { std::erase(Boxes(), this); }
const std::vector<UIBoxCollider*>& UIBoxCollider::All() { return Boxes(); }

bool UIBoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const {
    return transform() && RaycastBox(*transform(), center, size, ray, maxDistance, distance, point);
}

bool UIBoxCollider::RaycastBox(const Transform& t, Vector3 center, Vector3 size, const Ray& ray, float maxDistance,
                               float& distance, Vector3& point) {
    Matrix4x4 toWorld = LocalToWorldMatrix(t);
    Matrix4x4 toLocal = toWorld.inverse();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    float len = d.magnitude();
    // A direction that shrinks to nothing in local space cannot be normalised and counts as a
    // miss.
    if (len < 1e-12f) return false;
    Ray local;
    local.origin = o;
    local.direction = d / len;
    Bounds box(center, size);
    float along = 0.0f;
    if (!box.IntersectRay(local, along)) return false;
    point = toWorld.MultiplyPoint3x4(local.GetPoint(along));
    // Measured again in world units, as along is local: at scale 2, 5 along is 10 here.
    distance = Vector3::Distance(ray.origin, point);
    // A maxDistance of 0 or less means no limit.
    return maxDistance <= 0.0f || distance <= maxDistance;
}

} // namespace engine
