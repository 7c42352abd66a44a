#include "engine/ui/UIBoxCollider.h"

#include <algorithm>

#include "engine/Bounds.h"
#include "engine/TransformMatrix.h"
#include "engine/Transform.h"

namespace engine {
namespace {
std::vector<UIBoxCollider*>& Boxes() {
    static std::vector<UIBoxCollider*> b;
    return b;
}
} // namespace

UIBoxCollider::~UIBoxCollider() { std::erase(Boxes(), this); }
void UIBoxCollider::OnCreate() { Boxes().push_back(this); }
void UIBoxCollider::OnDestroyed() { std::erase(Boxes(), this); }
const std::vector<UIBoxCollider*>& UIBoxCollider::All() { return Boxes(); }

bool UIBoxCollider::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const {
    if (!transform()) return false;
    Matrix4x4 toWorld = LocalToWorldMatrix(*transform());
    Matrix4x4 toLocal = toWorld.inverse();
    Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 d = toLocal.MultiplyVector(ray.direction);
    float len = d.magnitude();
    if (len < 1e-12f) return false;
    Ray local;
    local.origin = o;
    local.direction = d / len;
    Bounds box(center, size);
    float t = 0.0f;
    if (!box.IntersectRay(local, t)) return false;
    point = toWorld.MultiplyPoint3x4(local.GetPoint(t));
    distance = Vector3::Distance(ray.origin, point);
    return maxDistance <= 0.0f || distance <= maxDistance;
}

} // namespace engine
