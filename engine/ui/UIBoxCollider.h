#pragma once
// The box a UI camera's touches hit: centre and size in the object's local space (size z
// may be 0: a flat rectangle). Disabled or inactive boxes are not hit.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ray.h"

namespace engine {

class UIBoxCollider : public Behaviour {
public:
    UIBoxCollider() = default;
    UIBoxCollider(const UIBoxCollider& o) : Behaviour(o), center(o.center), size(o.size) {}
    ~UIBoxCollider() override;

    Vector3 center;
    Vector3 size{1.0f, 1.0f, 0.0f};

    // Distance along the world ray and the world point where it enters the box.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& point) const;

    static const std::vector<UIBoxCollider*>& All();
    // A box of centre and size in t's local space against a world ray.
    static bool RaycastBox(const Transform& t, Vector3 center, Vector3 size, const Ray& ray, float maxDistance,
                           float& distance, Vector3& point);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};

} // namespace engine
