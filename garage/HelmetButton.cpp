/*
 * Spins a carousel item while it is selected and keeps the garage camera still while the item is
 * handled. Selection messages switch the RotateObject that Spinner finds, and press and drag
 * messages go through Hold to the camera rig.
 */
#include "garage/HelmetButton.h"

#include <algorithm>

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "ui/RotateObject.h"

HelmetButton::HelmetButton() {
    RegisterMessage("OnSelectItem", &HelmetButton::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &HelmetButton::OnUnSelectItem);
    RegisterMessage("OnPress", &HelmetButton::OnPress);
    RegisterMessage("OnDrag", &HelmetButton::OnDrag);
}

// Its own spinning component, else the first below it (a turntable under the item).
engine::GameObject* HelmetButton::Spinner() const {
    auto* spin = GetComponent<RotateObject>();
    if (!spin) spin = GetComponentInChildren<RotateObject>(true);
    return spin ? spin->gameObject() : gameObject();
}

void HelmetButton::OnCreate() {
    if (helmetName.empty()) helmetName = gameObject()->name();
    // This is the item's own pose, taken before any selection; a turntable below it is reset to
    // the same angles.
    defaultRotationAngle = transform()->localEulerAngles();
}

void HelmetButton::OnSelectItem() { QVStandardExt::UTILES::SetCompnentEnable<RotateObject>(Spinner(), true); }

void HelmetButton::OnUnSelectItem() {
    engine::GameObject* spinner = Spinner();
    // Spinning stops before the pose is restored, so that it cannot turn the item away from it
    // again.
    QVStandardExt::UTILES::SetCompnentEnable<RotateObject>(spinner, false);
    spinner->transform()->SetLocalEulerAngles(defaultRotationAngle);
}

void HelmetButton::Hold(float seconds) {
    if (!r) r = CameraRotate::instance;
    // Extends a hold but never shortens one already set.
    if (r) r->DisableRotating = std::max(r->DisableRotating, seconds);
}

void HelmetButton::OnPress(bool pressed) {
    // Letting go adds no further hold.
    if (pressed) Hold(0.2f);
}

void HelmetButton::OnDrag(engine::Vector2) { Hold(0.1f); }

void HelmetButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Left);
    map.Remap(Right);
    map.Remap(r);
}
