/*
 * Computes a rectangle from anchors, pivot and size delta on demand. Nothing is cached: each call
 * walks up through the parent rectangles, so a change in an ancestor's fields shows at once. The
 * chain ends at the first parent without a RectTransform.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

const RectTransform* RectTransform::ParentRect() const {
    Transform* t = transform();
    if (!t || !t->parent()) return nullptr;
    return t->parent()->gameObject()->GetComponent<RectTransform>();
}

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (const RectTransform* parent = ParentRect()) {
        const Rect p = parent->rect();
        // The anchor span takes a share of the parent: width 400, anchors 0.25 to 0.75 and delta
        // -20 give 180.
        size.x += p.width * (anchorMax.x - anchorMin.x);
        size.y += p.height * (anchorMax.y - anchorMin.y);
    }
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchoredLocalPosition() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return anchoredPosition;
    const Rect p = parent->rect();
    // The pivot picks a point between the anchors: 0.25 to 0.75 with pivot 0.5 gives 0.5, the
    // middle of the parent's width.
    const float fx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    const float fy = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {p.x + p.width * fx + anchoredPosition.x, p.y + p.height * fy + anchoredPosition.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    if (Transform* t = transform())
        for (auto& c : corners) c = t->TransformPoint(c);
    return corners;
}

} // namespace engine
