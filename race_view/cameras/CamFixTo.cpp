/*
 * Copies the anchor's position and rotation whenever CustomLateUpdate is called; without an anchor
 * the camera stays put.
 */
#include "race_view/cameras/CamFixTo.h"

#include "engine/Transform.h"

void CamFixTo::CustomLateUpdate() {
    engine::GameObject* anchor = Pos.get();
    if (!anchor) return;
    transform()->SetPositionAndRotation(anchor->transform()->position(), anchor->transform()->rotation());
}
