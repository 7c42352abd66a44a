#pragma once
// A triangle mesh. Convex meshes use their hull; a non-convex mesh can only be static
// (on a moving body it is simulated by its hull).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // Three indices per triangle into vertices.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    bool convex() const { return convex_; }
    void SetConvex(bool c) { convex_ = c; ShapeChanged(); }

    void Describe(ShapeDesc& out) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

} // namespace engine
