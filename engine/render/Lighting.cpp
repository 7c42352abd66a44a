/*
 * Collects the lights for a layer into a small fixed set, then sums their diffuse light at a
 * vertex. GatherLights encodes direction or position in a Vector4 whose w tells LightVertex which
 * it is. NormalMatrix supplies the transform that takes normals to the world space LightVertex
 * expects.
 */
#include "engine/render/Lighting.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"

namespace engine {

LightSet GatherLights(int layer) {
    LightSet set;
    for (Light* l : Light::All()) {
        // Lights are taken in list order, not by distance or strength, so those after the fourth
        // match are left out.
        if (set.count == LightSet::kMaxLights) break;
        if (!l->isActiveAndEnabled() || (l->type != LightType::Directional && l->type != LightType::Point)) continue;
        // A layer outside 0..31 skips the mask test, which also keeps the shift in range.
        if (layer >= 0 && layer < 32 && (l->cullingMask & (1 << layer)) == 0) continue;
        const int i = set.count++;
        if (l->type == LightType::Directional) {
            Vector3 f = l->transform()->forward();
            set.position[i] = Vector4(f.x, f.y, f.z, 0.0f);
        } else {
            Vector3 p = l->transform()->position();
            set.position[i] = Vector4(p.x, p.y, p.z, 1.0f);
        }
        set.color[i] = l->color * l->intensity;
        // LightVertex divides by the range squared, so it must not be 0.
        set.range[i] = std::max(l->range, 1e-4f);
    }
    return set;
}

Color LightVertex(const LightSet& lights, Vector3 worldPosition, Vector3 worldNormal) {
    if (lights.count == 0) return Color::white();
    const Vector3 n = worldNormal.normalized();
    float r = LightSet::kAmbient, g = LightSet::kAmbient, b = LightSet::kAmbient;
    for (int i = 0; i < lights.count; ++i) {
        const Vector4 p = lights.position[i];
        Vector3 toLight;
        float fade = 1.0f;
        if (p.w == 0.0f) {
            toLight = -Vector3(p.x, p.y, p.z).normalized();
        } else {
            const Vector3 d = Vector3(p.x, p.y, p.z) - worldPosition;
            const float q = d.sqrMagnitude() / (lights.range[i] * lights.range[i]);
            // Fading follows squared distance: at half the range q is 0.25 and the light keeps
            // 0.75.
            fade = std::clamp(1.0f - q, 0.0f, 1.0f);
            toLight = d.normalized();
        }
        const float k = std::max(0.0f, Vector3::Dot(n, toLight)) * fade;
        r += lights.color[i].r * k;
        g += lights.color[i].g * k;
        b += lights.color[i].b * k;
    }
    return Color(r, g, b, 1.0f);
}

// Under uneven scale the model matrix would tilt normals: a scale of 2 along x must halve a
// normal's x. LightVertex restores unit length.
Matrix4x4 NormalMatrix(const Matrix4x4& model) { return model.inverse().transpose(); }

} // namespace engine
