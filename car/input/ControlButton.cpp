/*
 * Looks up the parent CarControls at each event and hands it the handler names set on the button,
 * so a button outside a set does nothing.
 */
#include "car/input/ControlButton.h"

#include "car/input/CarControls.h"
#include "core/Debug.h"
#include "engine/GameObject.h"

namespace {

CarControls* SetOf(const ControlButton& button) { return button.gameObject()->GetComponentInParent<CarControls>(); }

void Call(CarControls* set, const std::string& handler) {
    // An empty name means that no handler is wanted and stays quiet; only a name the set does not
    // know is logged.
    if (set && !handler.empty() && !set->Call(handler)) Debug::LogError("CarControls has no handler " + handler);
}

} // namespace

ControlButton::ControlButton() {
    RegisterMessage("OnPress", &ControlButton::OnPress);
    RegisterMessage("OnClick", &ControlButton::OnClick);
}

void ControlButton::OnPress(bool pressed) {
    CarControls* set = SetOf(*this);
    if (!set) return;
    if (!pressHandler.empty() && !set->Press(pressHandler, pressed)) Debug::LogError("CarControls has no handler " + pressHandler);
    Call(set, pressed ? onPress : onRelease);
}

void ControlButton::OnClick() { Call(SetOf(*this), onClick); }
