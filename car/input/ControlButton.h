#pragma once
// A button of the on-screen control set: its press and release reach the set's handlers by
// name (a press handler gets the pressed state; the others are called on press, release or
// click).
#include <string>

#include "engine/Behaviour.h"

class ControlButton : public engine::Behaviour {
public:
    ControlButton();
    ControlButton(const ControlButton& o) = default;

    std::string pressHandler;     // called with the pressed state, e.g. "doAccelerate"
    std::string onPress;          // called when pressed, e.g. "NosOn"
    std::string onRelease;        // called when released, e.g. "NosRelease"
    std::string onClick;          // called on a click, e.g. "CarJump"

    void OnPress(bool pressed);
    void OnClick();
};
