#include "paint/WheelButton.h"

#include "core/Debug.h"

WheelButton::WheelButton() { RegisterMessage("OnBuyDone", &WheelButton::OnBuyDone); }

WheelButton::WheelButton(const WheelButton& other) : engine::Behaviour(other), WheelName(other.WheelName) {
    RegisterMessage("OnBuyDone", &WheelButton::OnBuyDone);
}

void WheelButton::OnBuyDone() {
    Debug::Log("WheelButton : OnBuyDone " + WheelName);
    ++buyDoneCount;
}
