/*
 * Frame-rate independent springs, a rectangle constraint, and the measuring and listing of widget
 * hierarchies. The springs raise a per-millisecond factor to the time passed, so cutting the same
 * time into more frames gives the same result, up to a cap of one second a step. The constraint
 * returns an offset and leaves the moving to its caller. Nothing is kept between calls; the damped
 * velocity belongs to the caller.
 */
#include "engine/ui/UIMath.h"

#include <algorithm>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/TransformMatrix.h"
#include "engine/Transform.h"
#include "engine/ui/UIWidget.h"

namespace engine {

float UIMath::SpringLerp(float strength, float deltaTime) {
    if (deltaTime > 1.0f) deltaTime = 1.0f;
    if (deltaTime <= 0.0f) return 0.0f;
    // A step of 0.001 * strength per millisecond.
    float perMs = Mathf::Clamp01(0.001f * strength);
    // What is left after n milliseconds is (1 - perMs)^n. At strength 10 and 0.02 s that is
    // 0.99^20 = 0.818, so 0.182 is covered; two steps of 0.01 s leave the same 0.818.
    return 1.0f - std::pow(1.0f - perMs, deltaTime * 1000.0f);
}

float UIMath::SpringLerp(float from, float to, float strength, float dt) {
    return Mathf::LerpUnclamped(from, to, SpringLerp(strength, dt));
}

Vector3 UIMath::SpringLerp(Vector3 from, Vector3 to, float strength, float dt) {
    return Vector3::LerpUnclamped(from, to, SpringLerp(strength, dt));
}

Vector3 UIMath::SpringDampen(Vector3& velocity, float strength, float deltaTime) {
    if (deltaTime > 1.0f) deltaTime = 1.0f;
    if (deltaTime <= 0.0f) return Vector3::zero();
    // Each millisecond the velocity loses 0.001 * strength of itself, then moves the content.
    float n = deltaTime * 1000.0f;
    float q = 1.0f - Mathf::Clamp01(0.001f * strength);
    float qn = std::pow(q, n);
    // Closed form of q + q^2 + ... + q^n. Strength 100 over 10 ms gives q = 0.9 and a sum of about
    // 5.86, against 10 undamped. At strength 0 q is 1 and the formula would divide by zero, so n
    // is used.
    float sum = q < 1.0f ? q * (1.0f - qn) / (1.0f - q) : n;
    Vector3 offset = velocity * (0.001f * sum);
    velocity = velocity * qn;
    return offset;
}

Vector2 UIMath::ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea) {
    Vector2 offset;
    float contentX = maxRect.x - minRect.x, contentY = maxRect.y - minRect.y;
    float areaX = maxArea.x - minArea.x, areaY = maxArea.y - minArea.y;
    // Content 0..150 in an area 0..100 widens the area to -50..150 and may rest there; at 10..160
    // it is pushed back by 10.
    if (contentX > areaX) {
        float diff = contentX - areaX;
        minArea.x -= diff;
        maxArea.x += diff;
    }
    if (contentY > areaY) {
        float diff = contentY - areaY;
        minArea.y -= diff;
        maxArea.y += diff;
    }
    if (minRect.x < minArea.x) offset.x += minArea.x - minRect.x;
    if (maxRect.x > maxArea.x) offset.x -= maxRect.x - maxArea.x;
    if (minRect.y < minArea.y) offset.y += minArea.y - minRect.y;
    if (maxRect.y > maxArea.y) offset.y -= maxRect.y - maxArea.y;
    return offset;
}

namespace {

// Box around the corners of every enabled widget at or under root, each corner mapped by toLocal
// (world space when none).
Bounds WidgetBounds(Transform* root, const Matrix4x4* toLocal) {
    auto widgets = root->gameObject()->GetComponentsInChildren<UIWidget>(false);
    bool any = false;
    Bounds b;
    for (UIWidget* w : widgets) {
        if (!w->enabled()) continue;
        Vector3 c[4];
        w->GetWorldCorners(c);
        for (auto& p : c) {
            Vector3 l = toLocal ? toLocal->MultiplyPoint3x4(p) : p;
            // The first corner starts the box, which keeps the origin out of it. With no enabled
            // widget the default Bounds is returned.
            if (!any) { b = Bounds(l, Vector3::zero()); any = true; }
            else b.Encapsulate(l);
        }
    }
    return b;
}

} // namespace

Bounds UIMath::CalculateRelativeWidgetBounds(Transform* relativeTo, Transform* child) {
    if (!relativeTo || !child) return Bounds();
    const Matrix4x4 toLocal = WorldToLocalMatrix(*relativeTo);
    return WidgetBounds(child, &toLocal);
}

Bounds UIMath::CalculateAbsoluteWidgetBounds(Transform* t) {
    if (!t) return Bounds();
    return WidgetBounds(t, nullptr);
}

std::vector<Transform*> UIMath::LayoutChildren(Transform* parent, bool hideInactive, bool sorted) {
    std::vector<Transform*> list;
    for (Transform* c : parent->children())
        if (!hideInactive || c->gameObject()->activeSelf()) list.push_back(c);
    // Stable, so children with equal names keep their order under the parent.
    if (sorted)
        std::stable_sort(list.begin(), list.end(),
                         [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    return list;
}

} // namespace engine
