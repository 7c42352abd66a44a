#include "engine/canvas/CanvasButton.h"

namespace engine {

void CanvasButton::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Raise();
}

} // namespace engine
