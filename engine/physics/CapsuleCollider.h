/*
 * Stores a capsule's centre, radius, height and axis as given; each setter writes its value before
 * calling ShapeChanged.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }
    // Total height, caps included.
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; ShapeChanged(); }
    // Axis of the height: 0 X, 1 Y, 2 Z.
    int direction() const { return direction_; }
    void SetDirection(int d) { direction_ = d; ShapeChanged(); }

    void Describe(ShapeDesc& out) const override;

private:
    Vector3 center_ = Vector3::zero();
    float radius_ = 0.5f;
    // With both caps included, the defaults leave a straight middle part of 2.0 - 2 * 0.5 = 1.0
    // along Y.
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
