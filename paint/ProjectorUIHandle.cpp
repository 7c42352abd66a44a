/*
 * Passes a handle's canvas drags and clicks to the current ProjectorUI by kind; without an editor,
 * or for a click on a Move handle, nothing happens.
 */
#include "paint/ProjectorUIHandle.h"

#include "paint/ProjectorUI.h"

void ProjectorUIHandle::OnDrag(const engine::PointerEvent& event) {
    ProjectorUI* editor = ProjectorUI::Instance.get();
    if (!editor) return;
    if (kind == Kind::Move) editor->GizmoMoveDrag(event);
    else editor->GizmoTransformDraged(event);
}

void ProjectorUIHandle::OnPointerClick(const engine::PointerEvent& event) {
    ProjectorUI* editor = ProjectorUI::Instance.get();
    if (editor && kind == Kind::RotateScale) editor->GizmoTransformClicked(event);
}
