/*
 * Forwards the handle's drags to the editor's transform step. The release ends in
 * GizmoMoveDragDone, the same method the move handle calls, so changing that method affects both
 * handles.
 */
#include "paint/DecalGizmoTransform.h"

#include "paint/ProjectorNGUI.h"

DecalGizmoTransform::DecalGizmoTransform() { RegisterNames(); }

void DecalGizmoTransform::RegisterNames() {
    RegisterMessage("OnDrag", &DecalGizmoTransform::OnDrag);
    RegisterMessage("OnPress", &DecalGizmoTransform::OnPress);
}

void DecalGizmoTransform::OnDrag(engine::Vector2 delta) {
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->GizmoTransformDraged(delta);
}

void DecalGizmoTransform::OnPress(bool pressed) {
    if (pressed) return;
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->GizmoMoveDragDone();
}
