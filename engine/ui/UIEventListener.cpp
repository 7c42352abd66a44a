/*
 * Binds eleven toolkit message names to the private handlers when the listener is built, so a
 * message with one of these names sent to its object ends in the matching event.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/GameObject.h"

namespace engine {

UIEventListener::UIEventListener() {
    RegisterMessage("OnSubmit", &UIEventListener::Submit);
    RegisterMessage("OnClick", &UIEventListener::Click);
    RegisterMessage("OnDoubleClick", &UIEventListener::DoubleClick);
    RegisterMessage("OnHover", &UIEventListener::Hover);
    RegisterMessage("OnPress", &UIEventListener::Press);
    RegisterMessage("OnSelect", &UIEventListener::Select);
    RegisterMessage("OnScroll", &UIEventListener::Scroll);
    RegisterMessage("OnDrag", &UIEventListener::Drag);
    RegisterMessage("OnDrop", &UIEventListener::Drop);
    RegisterMessage("OnInput", &UIEventListener::Input);
    RegisterMessage("OnKey", &UIEventListener::Key);
}

// A listener already on the object is reused, so subscribers from different places share one set
// of events.
UIEventListener* UIEventListener::Get(GameObject* go) {
    if (!go) return nullptr;
    auto* l = go->GetComponent<UIEventListener>();
    return l ? l : go->AddComponent<UIEventListener>();
}

} // namespace engine
