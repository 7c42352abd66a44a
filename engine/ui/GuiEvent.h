#pragma once
// An event of the immediate-mode GUI pass. GUI coordinates are pixels from the screen's
// top-left corner, y down. The pass runs every behaviour's OnImmediateGui once per event,
// then once more for the distinct Repaint event, which is when controls draw.
#include <string>

#include "engine/KeyCode.h"
#include "engine/Vector2.h"

namespace engine {

enum class GuiEventType { MouseDown, MouseUp, MouseDrag, MouseMove, KeyDown, KeyUp, ScrollWheel, Repaint, Layout, Used, Ignore };

class GuiEvent {
public:
    GuiEventType type = GuiEventType::Ignore;
    Vector2 mousePosition;
    Vector2 delta;
    int button = 0;
    int clickCount = 0;
    KeyCode keyCode = KeyCode::None;
    char32_t character = 0;

    bool isMouse() const {
        return type == GuiEventType::MouseDown || type == GuiEventType::MouseUp || type == GuiEventType::MouseDrag ||
               type == GuiEventType::MouseMove;
    }
    bool isKey() const { return type == GuiEventType::KeyDown || type == GuiEventType::KeyUp; }
    // Marks the event as taken: controls after this one ignore it.
    void Use() { type = GuiEventType::Used; }

    // The event being handled (a Repaint outside the pass).
    static GuiEvent& current();
};

} // namespace engine
