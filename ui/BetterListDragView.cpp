/*
 * Passes drags to a BetterList and holds off the garage camera while the player touches the list.
 * OnCreate settles which list to drive; OnDrag then masks the movement by direction before
 * forwarding it, and both press and drag renew the camera pause.
 */
#include "ui/BetterListDragView.h"

#include "engine/GameObject.h"
#include "garage/CameraRotate.h"
#include "ui/BetterList.h"

namespace {

CameraRotate* OrbitCamera() {
    if (CameraRotate::instance) return CameraRotate::instance.get();
    return engine::FindObjectOfType<CameraRotate>();
}

// Keeps the garage camera from orbiting for at least seconds.
void PauseOrbit(float seconds) {
    CameraRotate* orbit = OrbitCamera();
    // Raises the pause but never shortens it: 0.5 left stays 0.5 when a drag asks for 0.1.
    if (orbit && orbit->DisableRotating < seconds) orbit->DisableRotating = seconds;
}

} // namespace

BetterListDragView::BetterListDragView() {
    RegisterMessage("OnPress", &BetterListDragView::OnPress);
    RegisterMessage("OnDrag", &BetterListDragView::OnDrag);
    RegisterMessage("OnScroll", &BetterListDragView::OnScroll);
}

void BetterListDragView::OnCreate() {
    // A list already set wins over target, and target is dropped either way. Otherwise target's
    // object supplies the list, gaining one if it has none; with neither set, the parents are
    // searched.
    if (target) {
        if (!draggableCamera) {
            engine::GameObject* list = target->gameObject();
            BetterList* found = list->GetComponent<BetterList>();
            draggableCamera = found ? found : list->AddComponent<BetterList>();
        }
        target = nullptr;
    } else if (!draggableCamera) {
        draggableCamera = GetComponentInParent<BetterList>();
    }
}

void BetterListDragView::OnPress(bool pressed) {
    if (pressed) PauseOrbit(0.2f);
}

void BetterListDragView::OnDrag(engine::Vector2 delta) {
    if (!enabled() || !gameObject()->activeInHierarchy() || !draggableCamera) return;
    // The axis across the chosen direction is zeroed, so Horizental gives BetterList::Drag, which
    // reads delta.y, no movement.
    const float x = dragDir == UIGridSelected::Alighnment::Vertical ? 0.0f : delta.x;
    const float y = dragDir == UIGridSelected::Alighnment::Horizental ? 0.0f : delta.y;
    draggableCamera->Drag(engine::Vector2(x, y));
    PauseOrbit(0.1f);
}

void BetterListDragView::OnScroll(float) {}

void BetterListDragView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(draggableCamera);
    map.Remap(target);
}
