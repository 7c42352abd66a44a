/*
 * Looks up the ControlsLayout through the object's parents on creation and passes each drag on to
 * it as one signed length; without a layout a drag does nothing.
 */
#include "race_view/hud/ControlGizmoTransform.h"

#include "car/input/ControlsLayout.h"
#include "engine/GameObject.h"

ControlGizmoTransform::ControlGizmoTransform() {
    RegisterMessage("OnDrag", &ControlGizmoTransform::OnDrag);
    RegisterMessage("OnPress", &ControlGizmoTransform::OnPress);
}

void ControlGizmoTransform::OnCreate() { layout = gameObject()->GetComponentInParent<ControlsLayout>(); }

float ControlGizmoTransform::ScaleDelta(engine::Vector2 delta) {
    const float length = delta.magnitude();
    // A drag of (-3, 4) gives -5 and (3, -4) gives 5; a purely vertical drag counts as positive.
    return delta.x < 0.0f ? -length : length;
}

void ControlGizmoTransform::OnDrag(engine::Vector2 delta) {
    if (layout) layout->Scale(ScaleDelta(delta));
}
