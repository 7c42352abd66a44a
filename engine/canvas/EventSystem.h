#pragma once
// Pointer input for the canvas model. At each frame's start, for the left mouse button
// (pointer -1) and for touches: a press selects the nearest interactable Selectable from
// the object hit upwards (or clears the selection); a release over the object pressed
// clicks every click handler of the nearest object, from the hit upwards, that has any;
// while a pressed pointer moves, the nearest drag handlers from the pressed object upwards
// get its movement.
// The most recently activated event system is current; without one no pointer is read.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/canvas/CanvasEvents.h"

namespace engine {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
};

class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    GameObject* selectedObject() const { return selected_.get(); }
    // Deselect handlers of the old object run first, then select handlers of the new one.
    void SetSelectedObject(GameObject* object);
    void SetSelectedObject(GameObject* object, const PointerEvent& event);
    // Raycast-target graphics under the event's position, front first.
    void RaycastAll(const PointerEvent& event, std::vector<RaycastResult>& results) const;
    // Whether a raycast-target graphic lies under the mouse pointer (or the first touch).
    bool IsPointerOverGameObject() const;
    // Clicks the object's click handlers from code; false when it has none.
    static bool SendClick(GameObject* object);
    static bool SendClick(GameObject* object, const PointerEvent& event);

    // The frame loop's side.
    static void ProcessPointers();
    static void ResetState();

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Press(const PointerEvent& event);
    void Release(const PointerEvent& event);
    void Move(const PointerEvent& event);

    Ref<GameObject> selected_;
};

} // namespace engine
