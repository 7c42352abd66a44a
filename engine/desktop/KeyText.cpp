/*
 * Maps editing keys to string literals, so the returned view never dangles; other keys give an
 * empty view.
 */
#include "engine/desktop/KeyText.h"

namespace engine {

std::string_view KeyDownText(KeyCode key) {
    switch (key) {
        case KeyCode::Backspace: return "\b";
        case KeyCode::Return:
        case KeyCode::KeypadEnter: return "\n";
        default: return {};
    }
}

} // namespace engine
