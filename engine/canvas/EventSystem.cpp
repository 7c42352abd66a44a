/*
 * Turns mouse and touch input into click, drag and selection calls on canvas objects.
 * ProcessPointers feeds each pointer to Press, Move and Release, which share one Pressed record
 * per pointer id: Press fills it, Move advances its last position and Release removes it. A
 * pointer's click is sent only when press and release lead to the same nearest clickable object.
 * Handlers may destroy objects, so Refs are checked again between calls.
 */
#include "engine/canvas/EventSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Selectable.h"

namespace engine {
namespace {

struct Pressed {
    int pointerId = 0;
    Ref<GameObject> target;     // nearest object with click handlers at the press; may be none
    Ref<GameObject> dragTarget; // nearest object with drag handlers at the press; may be none
    Vector2 last;               // where the pointer was last seen
};

struct State {
    std::vector<Ref<EventSystem>> systems;   // activation order; the last live one is current
    std::vector<Pressed> pressed;
    // Working space for Press and Release, overwritten by each raycast.
    std::vector<RaycastResult> hits;
};

State& S() {
    static State s;
    return s;
}

template <class H>
bool HasHandler(const GameObject* g) {
    for (auto& c : g->components())
        if (dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Walks up from the hit object, so pressing a label inside a button finds the button. The hit
// object itself is tried first, and a null hit gives null.
GameObject* NearestClickable(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->Parent())
        if (HasHandler<PointerClickHandler>(g)) return g;
    return nullptr;
}

GameObject* NearestDraggable(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->Parent())
        if (HasHandler<DragHandler>(g)) return g;
    return nullptr;
}

// Selectables that are not interactable are passed over, and the search goes on to the parents.
GameObject* NearestSelectable(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->Parent())
        for (auto* s : g->GetComponents<Selectable>())
            if (s->IsInteractable()) return g;
    return nullptr;
}

// The result points into the pressed list, so it must not be used after an entry is added or
// erased.
Pressed* FindPressed(int pointerId) {
    for (auto& p : S().pressed)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

} // namespace

// Drops destroyed systems, then searches from the newest activation back. Disabling the newest
// system thus hands control to the one activated before it.
EventSystem* EventSystem::current() {
    auto& list = S().systems;
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return it->get();
    return nullptr;
}

void EventSystem::OnActivated() {
    // Removing an existing entry first avoids duplicates and moves a reactivated system to the
    // end, where current() looks first.
    std::erase_if(S().systems, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    S().systems.emplace_back(this);
}

void EventSystem::OnDeactivated() {
    std::erase_if(S().systems, [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

void EventSystem::SetSelectedObject(GameObject* object) { SetSelectedObject(object, PointerEvent{}); }

void EventSystem::SetSelectedObject(GameObject* object, const PointerEvent& event) {
    if (selected_.get() == object) return;
    if (GameObject* old = selected_.get()) {
        // Emptied before the handlers run, so an OnDeselect that clears the selection again
        // returns at once instead of recursing.
        selected_.Reset();
        for (auto* h : old->GetComponents<DeselectHandler>()) h->OnDeselect(event);
    }
    selected_ = Ref<GameObject>(object);
    if (object)
        for (auto* h : object->GetComponents<SelectHandler>()) h->OnSelect(event);
}

bool EventSystem::IsPointerOverGameObject() const {
    PointerEvent event;
    // The first touch takes precedence; the mouse position is used only when there are no touches.
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        event.pointerId = touch.fingerId;
        event.position = Vector2(touch.position.x, touch.position.y);
    } else {
        const InputVector2 mouse = Input::mousePosition();
        event.position = Vector2(mouse.x, mouse.y);
    }
    // A local list, so that a handler can ask this without overwriting the shared hits.
    std::vector<RaycastResult> hits;
    RaycastAll(event, hits);
    return !hits.empty();
}

void EventSystem::RaycastAll(const PointerEvent& event, std::vector<RaycastResult>& results) const {
    results.clear();
    CanvasSystem::Raycast(event.position, results);
}

bool EventSystem::SendClick(GameObject* object) { return SendClick(object, PointerEvent{}); }

bool EventSystem::SendClick(GameObject* object, const PointerEvent& event) {
    if (!object) return false;
    // Becomes empty if a handler destroys the object; the remaining handlers, which belonged to
    // it, are then not called.
    Ref<GameObject> keep(object);
    bool any = false;
    for (auto* h : object->GetComponents<PointerClickHandler>()) {
        if (!keep) break;
        h->OnPointerClick(event);
        any = true;
    }
    return any;
}

void EventSystem::Press(const PointerEvent& event) {
    RaycastAll(event, S().hits);
    GameObject* hit = S().hits.empty() ? nullptr : S().hits.front().gameObject;
    Pressed* p = FindPressed(event.pointerId);
    if (!p) {
        S().pressed.push_back({event.pointerId, {}, {}, {}});
        p = &S().pressed.back();
    }
    p->target = Ref<GameObject>(NearestClickable(hit));
    p->dragTarget = Ref<GameObject>(NearestDraggable(hit));
    p->last = event.position;
    // Selection changes at the press, and a press on empty space passes null and clears it. This
    // comes last because select and deselect handlers run here, and the record must be complete by
    // then.
    SetSelectedObject(NearestSelectable(hit), event);
}

void EventSystem::Release(const PointerEvent& event) {
    Pressed* p = FindPressed(event.pointerId);
    if (!p) return;
    // Read before the erase, which invalidates p. The record is gone before click handlers run.
    GameObject* pressedTarget = p->target.get();
    std::erase_if(S().pressed, [&](const Pressed& q) { return q.pointerId == event.pointerId; });
    if (!pressedTarget) return;
    RaycastAll(event, S().hits);
    GameObject* hit = S().hits.empty() ? nullptr : S().hits.front().gameObject;
    if (NearestClickable(hit) == pressedTarget) SendClick(pressedTarget, event);
}

void EventSystem::Move(const PointerEvent& event) {
    Pressed* p = FindPressed(event.pointerId);
    if (!p || !p->dragTarget) return;
    // The delta is measured from the last move that was reported: from (10, 10) to (14, 10) it is
    // (4, 0). Moves are reported wherever the pointer is now, since the target was fixed at the
    // press.
    const Vector2 delta(event.position.x - p->last.x, event.position.y - p->last.y);
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    p->last = event.position;
    // Copied out of the record, because a drag handler may change the pressed list.
    Ref<GameObject> target = p->dragTarget;
    const PointerEvent moved(event.pointerId, event.position, delta);
    for (auto* h : target->GetComponents<DragHandler>()) {
        if (!target) break;
        h->OnDrag(moved);
    }
}

void EventSystem::ProcessPointers() {
    EventSystem* system = current();
    if (!system) return;
    Ref<EventSystem> keep(system);
    const InputVector2 mouse = Input::mousePosition();
    // The mouse is pointer -1; touches use their fingerId.
    const PointerEvent mouseEvent{-1, Vector2(mouse.x, mouse.y)};
    if (Input::GetMouseButtonDown(0)) system->Press(mouseEvent);
    else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) system->Move(mouseEvent);
    // Not an else branch: a button pressed and released within one frame gets both Press and
    // Release, and so still clicks.
    if (keep && Input::GetMouseButtonUp(0)) system->Release(mouseEvent);
    const int touches = Input::touchCount();
    // Stops as soon as a handler has destroyed this system.
    for (int i = 0; i < touches && keep; ++i) {
        const Touch t = Input::GetTouch(i);
        const PointerEvent e{t.fingerId, Vector2(t.position.x, t.position.y)};
        if (t.phase == TouchPhase::Began) system->Press(e);
        else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended) system->Move(e);
        if (keep && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
            if (t.phase == TouchPhase::Ended) system->Release(e);
            else std::erase_if(S().pressed, [&](const Pressed& q) { return q.pointerId == e.pointerId; });
        }
    }
}

void EventSystem::ResetState() {
    S().systems.clear();
    S().pressed.clear();
    S().hits.clear();
}

} // namespace engine
