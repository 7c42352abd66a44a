#pragma once
// The typed text a key gives besides the window's text events: text fields read a backspace
// as "\b" and Return or keypad Enter as "\n". Called for every key down and key repeat.
#include <string_view>

#include "engine/KeyCode.h"

namespace engine {

// "\b", "\n" or empty.
std::string_view KeyDownText(KeyCode key);

} // namespace engine
