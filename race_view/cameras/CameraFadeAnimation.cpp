/*
 * Switches the lens flare of the parent object's camera off when a fade-in starts and on when a
 * fade-out starts. The handlers are registered by name in the constructor, and the start hook
 * looks up the camera and then its flare. With no flare linked, they do nothing.
 */
#include "race_view/cameras/CameraFadeAnimation.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"

CameraFadeAnimation::CameraFadeAnimation() {
    RegisterMessage("FadeInStart", &CameraFadeAnimation::FadeInStart);
    RegisterMessage("FadeOutStart", &CameraFadeAnimation::FadeOutStart);
    RegisterMessage("Close", &CameraFadeAnimation::Close);
    RegisterMessage("Disable", &CameraFadeAnimation::Disable);
}

void CameraFadeAnimation::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(flare);
    map.Remap(cam);
}

void CameraFadeAnimation::OnStart() {
    engine::Transform* parent = transform()->parent();
    if (!parent) return;
    cam = parent->gameObject()->GetComponent<engine::Camera>();
    if (cam) flare = cam->GetComponent<engine::LensFlare>();
}

void CameraFadeAnimation::FadeInStart() {
    if (flare) flare->SetEnabled(false);
}

void CameraFadeAnimation::FadeOutStart() {
    if (flare) flare->SetEnabled(true);
}
