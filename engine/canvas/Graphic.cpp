/*
 * Shared base of canvas drawables. On creation it gives the object the rectangle and renderer it
 * needs; at draw time it offers derived classes helpers that snap points, tint colours and turn a
 * local rect into one screen quad. Corners pass through the to-screen matrix first and reach the
 * draw list only when all are finite.
 */
#include "engine/canvas/Graphic.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Matrix4x4.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasRenderer.h"
#include "engine/canvas/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Vector2 Graphic::PixelAdjustPoint(Vector2 local) const {
    // Rounding happens in world space, so one world unit counts as one pixel: world (10.4, 20.6)
    // becomes (10, 21) and is then taken back to local space. A non-finite point is returned
    // unchanged.
    const Vector3 world = transform()->TransformPoint(Vector3(local.x, local.y, 0.0f));
    if (!std::isfinite(world.x) || !std::isfinite(world.y)) return local;
    const Vector3 snapped = transform()->InverseTransformPoint(Vector3(std::round(world.x), std::round(world.y), world.z));
    return Vector2(snapped.x, snapped.y);
}

void Graphic::OnCreate() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (!GetComponent<CanvasRenderer>()) gameObject()->AddComponent<CanvasRenderer>();
}

void Graphic::AddLocalQuad(UIDrawList& list, const Matrix4x4& m, float x0, float y0, float x1, float y1, float u0,
                           float v0, float u1, float v1, Color32 c) {
    const Vector3 tr = m.MultiplyPoint3x4(Vector3(x1, y1, 0.0f));
    const Vector3 br = m.MultiplyPoint3x4(Vector3(x1, y0, 0.0f));
    const Vector3 bl = m.MultiplyPoint3x4(Vector3(x0, y0, 0.0f));
    const Vector3 tl = m.MultiplyPoint3x4(Vector3(x0, y1, 0.0f));
    for (const Vector3& v : {tr, br, bl, tl})
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;   // never hand the renderer NaN
    // Corners go in as top-right, bottom-right, bottom-left, top-left, each with its matching uv;
    // depth is flattened to 0.
    list.AddQuad({{tr.x, tr.y, 0}, {u1, v1}, c}, {{br.x, br.y, 0}, {u1, v0}, c}, {{bl.x, bl.y, 0}, {u0, v0}, c},
                 {{tl.x, tl.y, 0}, {u0, v1}, c});
}

Color32 Graphic::Tinted(Color colour, float alpha) {
    // Clamping first keeps an inherited alpha above 1 from making the colour more opaque than its
    // own alpha.
    colour.a *= Mathf::Clamp01(alpha);
    return Color32(colour);
}

} // namespace engine
