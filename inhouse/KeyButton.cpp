/*
 * Looks the button up once at creation, then polls the key each frame and raises the button's
 * click event.
 */
#include "inhouse/KeyButton.h"

#include "engine/Input.h"
#include "engine/canvas/CanvasButton.h"

namespace QVStandardExt::HUD {

void KeyButton::OnCreate() { button_ = engine::Ref<engine::CanvasButton>(GetComponent<engine::CanvasButton>()); }

void KeyButton::OnFrame() {
    if (button_ && engine::Input::GetKeyDown(key)) button_->onClick.Raise();
}

} // namespace QVStandardExt::HUD
