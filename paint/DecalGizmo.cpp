/*
 * Forwards the move handle's drags to the current editor and reports the release, not the press,
 * as the end of the move. Without an editor both are dropped.
 */
#include "paint/DecalGizmo.h"

#include "paint/ProjectorNGUI.h"

DecalGizmo::DecalGizmo() { RegisterNames(); }

void DecalGizmo::RegisterNames() {
    RegisterMessage("OnDrag", &DecalGizmo::OnDrag);
    RegisterMessage("OnPress", &DecalGizmo::OnPress);
}

void DecalGizmo::OnDrag(engine::Vector2 delta) {
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->GizmoMoveDrag(delta);
}

void DecalGizmo::OnPress(bool pressed) {
    if (pressed) return;
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->GizmoMoveDragDone();
}
