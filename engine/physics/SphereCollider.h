/*
 * Stores a sphere's centre and radius and calls ShapeChanged() after each is set, even to the same
 * value; Describe() reports the shape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }

    void Describe(ShapeDesc& out) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
};

} // namespace engine
