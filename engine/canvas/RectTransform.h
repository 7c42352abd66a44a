#pragma once
// Layout rectangle of the canvas-style interface model: anchors relative to the parent's
// rectangle, a size delta, an anchored position and a pivot. The object's Transform
// carries the pose; this component adds the rectangle. The canvas pass places the
// Transform from these fields once per frame.
#include <array>

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Corners in local space, then world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // The local x, y the anchors, pivot and anchored position give inside the parent's rectangle.
    Vector2 AnchoredLocalPosition() const;
    const RectTransform* ParentRect() const;

    // Kept by the canvas pass: what it last wrote and measured (reset on copies).
    struct PassState {
        PassState() = default;
        PassState(const PassState&) {}
        PassState& operator=(const PassState&) { return *this; }
        Vector2 writtenLocal;
        Vector2 size;
        bool placed = false;
        bool sized = false;
    };
    PassState pass;
};

} // namespace engine
