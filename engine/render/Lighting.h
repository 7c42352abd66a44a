#pragma once
// The diffuse shaders' lighting, the same on every backend: per vertex, an ambient term plus
// each directional and point light (up to kMaxLights) by the angle to its direction, point
// lights fading out at their range. With no light in the scene lit shaders draw unlit.
#include "engine/Color.h"
#include "engine/Matrix4x4.h"

namespace engine {

// Laid out as the GL backend's uniform arrays read them.
static_assert(sizeof(Vector4) == 4 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));

struct LightSet {
    static constexpr int kMaxLights = 4;
    static constexpr float kAmbient = 0.2f;
    int count = 0;
    Vector4 position[kMaxLights];   // w 0: direction the light travels; w 1: point light position
    Color color[kMaxLights];        // colour x intensity
    float range[kMaxLights] = {};
};

// The enabled directional and point lights that light objects on this layer.
LightSet GatherLights(int layer);
// Light reaching a vertex (alpha 1); white when the set is empty.
Color LightVertex(const LightSet& lights, Vector3 worldPosition, Vector3 worldNormal);
// Turns normals to world space (the inverse transpose of the model matrix).
Matrix4x4 NormalMatrix(const Matrix4x4& model);

} // namespace engine
