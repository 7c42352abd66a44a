/*
 * Each handler raises its own event, with the listener's object as first argument and the
 * message's value, if it has one, as second. One subscriber can therefore serve many objects and
 * still tell which of them was used.
 */
#pragma once
// Turns the toolkit's notifications on its object into events code can subscribe to.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/KeyCode.h"
#include "engine/Vector2.h"

namespace engine {

class UIEventListener : public Behaviour {
public:
    UIEventListener();
    // The events are left out of the copy, so a copied object starts without the original's
    // subscribers and anyone interested in it must subscribe again.
    UIEventListener(const UIEventListener& o) : Behaviour(o) {}

    Event<GameObject*> onSubmit, onClick, onDoubleClick;
    Event<GameObject*, bool> onHover, onPress, onSelect;
    Event<GameObject*, float> onScroll;
    Event<GameObject*, Vector2> onDrag;
    Event<GameObject*, GameObject*> onDrop;
    Event<GameObject*, std::string> onInput;
    Event<GameObject*, KeyCode> onKey;

    // The listener on go, added when missing.
    static UIEventListener* Get(GameObject* go);

private:
    void Submit() { onSubmit.Raise(gameObject()); }
    void Click() { onClick.Raise(gameObject()); }
    void DoubleClick() { onDoubleClick.Raise(gameObject()); }
    void Hover(bool v) { onHover.Raise(gameObject(), v); }
    void Press(bool v) { onPress.Raise(gameObject(), v); }
    void Select(bool v) { onSelect.Raise(gameObject(), v); }
    void Scroll(float v) { onScroll.Raise(gameObject(), v); }
    void Drag(Vector2 v) { onDrag.Raise(gameObject(), v); }
    // The first argument is the object that got the message, the second the one carried by it.
    void Drop(GameObject* g) { onDrop.Raise(gameObject(), g); }
    void Input(std::string s) { onInput.Raise(gameObject(), s); }
    void Key(KeyCode k) { onKey.Raise(gameObject(), k); }
};

} // namespace engine
