#include "paint/PropsButton.h"

#include "core/Debug.h"

PropsButton::PropsButton() { RegisterMessage("OnBuyDone", &PropsButton::OnBuyDone); }

PropsButton::PropsButton(const PropsButton& other) : engine::Behaviour(other), propName(other.propName) {
    RegisterMessage("OnBuyDone", &PropsButton::OnBuyDone);
}

void PropsButton::OnBuyDone() {
    Debug::Log("PropsButton : OnBuyDone " + propName);
    ++buyDoneCount;
}
