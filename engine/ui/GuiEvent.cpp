/*
 * Holds the one shared current event, a Repaint until a pass replaces it.
 */
#include "engine/ui/GuiEvent.h"

namespace engine {

GuiEvent& GuiEvent::current() {
    static GuiEvent e = [] {
        GuiEvent r;
        r.type = GuiEventType::Repaint;
        return r;
    }();
    return e;
}

} // namespace engine
