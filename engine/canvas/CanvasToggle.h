#pragma once
// An on/off switch of the canvas model: a click flips it; a change raises onValueChanged.
#include "engine/Event.h"
#include "engine/canvas/CanvasEvents.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class CanvasToggle : public Selectable, public PointerClickHandler {
public:
    CanvasToggle() = default;
    CanvasToggle(const CanvasToggle& other) : Selectable(other), isOn_(other.isOn_) {}

    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void OnPointerClick(const PointerEvent& event) override;

private:
    bool isOn_ = false;
};

} // namespace engine
