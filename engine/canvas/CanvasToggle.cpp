/*
 * Stores the new state before raising the event, so listeners already read the new value.
 */
#include "engine/canvas/CanvasToggle.h"

namespace engine {

void CanvasToggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    onValueChanged.Raise(on);
}

void CanvasToggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

} // namespace engine
