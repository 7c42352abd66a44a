#pragma once
// Pointer events of the canvas model and the handler interfaces components implement to
// receive them. The event system finds handlers among an object's components:
//
//   class Pressable : public engine::Behaviour, public engine::PointerClickHandler {
//       void OnPointerClick(const engine::PointerEvent& e) override { ... }
//   };
#include "engine/Vector2.h"

namespace engine {

class GameObject;

struct PointerEvent {
    int pointerId = -1;        // -1: the left mouse button; touches: their finger id
    Vector2 position;          // screen pixels, y up
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect(const PointerEvent& event) = 0;
};

class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect(const PointerEvent& event) = 0;
};

// Called by the canvas pass when the object's rectangle changed size since the last pass.
class RectSizeHandler {
public:
    virtual ~RectSizeHandler() = default;
    virtual void OnRectSizeChanged() = 0;
};

} // namespace engine
