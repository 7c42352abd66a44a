/*
 * Each press message, down or up, and each drag message sets DisableRotating on the current
 * CameraRotate to 0.5, if there is one.
 */
#include "car/vehicle/DragDummy.h"

#include "garage/CameraRotate.h"

namespace {
void HoldOrbit() {
    if (CameraRotate* orbit = CameraRotate::instance.get()) orbit->DisableRotating = 0.5f;
}
} // namespace

DragDummy::DragDummy() {
    RegisterMessage("OnPress", &DragDummy::OnPress);
    RegisterMessage("OnDrag", &DragDummy::OnDrag);
}

void DragDummy::OnPress(bool) { HoldOrbit(); }

void DragDummy::OnDrag(engine::Vector2) { HoldOrbit(); }
