#pragma once
// A button of the canvas model: a click raises onClick while it is interactable.
#include "engine/Event.h"
#include "engine/canvas/CanvasEvents.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class CanvasButton : public Selectable, public PointerClickHandler {
public:
    CanvasButton() = default;
    CanvasButton(const CanvasButton& other) : Selectable(other) {}

    Event<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
};

} // namespace engine
