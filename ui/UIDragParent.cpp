/*
 * Passes drag and scroll messages on to a room list that is settled once, at creation. A list that
 * is already set wins, then one on the target's object, which is added if absent, and without a
 * target the nearest in the parents. When none is found, both messages do nothing.
 */
#include "ui/UIDragParent.h"

#include "engine/GameObject.h"
#include "multiplayer/PhotonNetworkHostsFiller.h"

UIDragParent::UIDragParent() {
    RegisterMessage("OnDrag", &UIDragParent::OnDrag);
    RegisterMessage("OnScroll", &UIDragParent::OnScroll);
}

void UIDragParent::OnCreate() {
    if (target) {
        if (!draggableCamera) {
            engine::GameObject* holder = target->gameObject();
            auto* list = holder->GetComponent<PhotonNetworkHostsFiller>();
            draggableCamera = list ? list : holder->AddComponent<PhotonNetworkHostsFiller>();
        }
        target = nullptr;
    } else if (!draggableCamera) {
        draggableCamera = GetComponentInParent<PhotonNetworkHostsFiller>();
    }
}

void UIDragParent::OnDrag(engine::Vector2 delta) {
    if (!enabled() || !gameObject()->activeInHierarchy() || !draggableCamera) return;
    // The axis across the direction is zeroed: a delta of (5, 3) becomes (0, 3) for Vertical and
    // (5, 0) for Horizental, and passes unchanged for Both.
    const float x = dragDir == UIGridSelected::Alighnment::Vertical ? 0.0f : delta.x;
    const float y = dragDir == UIGridSelected::Alighnment::Horizental ? 0.0f : delta.y;
    draggableCamera->Drag(engine::Vector2(x, y));
}

void UIDragParent::OnScroll(float delta) {
    // Without a room list there is nothing to scroll.
    if (draggableCamera) draggableCamera->Scroll(delta);
}

void UIDragParent::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(draggableCamera);
    map.Remap(target);
}
