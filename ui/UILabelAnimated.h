#pragma once
// A typewriter label: writing a new text sets it on the object's label and restarts the typing.
#include <string>

#include "engine/Behaviour.h"

class UILabelAnimated : public engine::Behaviour {
public:
    const std::string& text() const { return text_; }
    // When changed: the label's text, and the typing starts again.
    void Text(const std::string& value);
    int typingStarts = 0;

private:
    std::string text_;
};
