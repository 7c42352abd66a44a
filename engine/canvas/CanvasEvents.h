#pragma once
// Events of the canvas model and the handler interfaces components implement to receive
// them. The event system finds handlers among an object's components:
//
//   class Pressable : public engine::Behaviour, public engine::PointerClickHandler {
//       void OnPointerClick(const engine::PointerEvent& e) override { ... }
//   };
#include "engine/Vector2.h"

namespace engine {

class GameObject;

// What a handler receives. Pointer events are one kind; a handler bound to events in
// general tells the kinds apart by type.
struct BaseEventData {
    virtual ~BaseEventData() = default;
};

struct PointerEvent : BaseEventData {
    PointerEvent() = default;
    PointerEvent(int id, Vector2 at, Vector2 moved = {}) : pointerId(id), position(at), delta(moved) {}

    int pointerId = -1;        // -1: the left mouse button; touches: their finger id
    Vector2 position;          // screen pixels, y up
    Vector2 delta;             // screen pixels moved since the pointer's last event (drags)
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// Called while a pressed pointer moves, on the nearest object with a drag handler from the
// object pressed upwards, once per frame in which the pointer moved.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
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
