/*
 * Copies a stored setting into a toggle at creation, then passes the toggle's change events on to
 * the store until destruction drops the subscription.
 */
#include "inhouse/TouchKeyboardToggle.h"

#include "engine/canvas/CanvasToggle.h"
#include "inhouse/TouchKeyboardHandler.h"

namespace QVStandardExt {

void TouchKeyboardToggle::OnCreate() {
    toggle = engine::Ref<engine::CanvasToggle>(GetComponent<engine::CanvasToggle>());
    if (!toggle) return;
    // Must come before the subscription, so that this call cannot reach OnValueChanged.
    toggle->SetIsOn(TouchKeyboardHandler::AllowTouchKeyboard());
    listening_ = toggle->onValueChanged.Subscribe([this](bool value) { OnValueChanged(value); });
}

void TouchKeyboardToggle::OnDestroyed() { listening_.Reset(); }

void TouchKeyboardToggle::OnValueChanged(bool value) { TouchKeyboardHandler::SetAllowTouchKeyboard(value); }

} // namespace QVStandardExt
