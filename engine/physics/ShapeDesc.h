#pragma once
// Engine-internal: what a collider describes for the physics world to build.
#include <vector>

#include "engine/Vector3.h"

namespace engine {

struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, ConvexMesh };
    Kind kind = Kind::None;
    Vector3 center = Vector3::zero();
    Vector3 size = Vector3::one();
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
};

} // namespace engine
