#pragma once
// The scale handle of the controls layout editor: a drag resizes the selected control by its
// length, negative when dragged left.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class ControlsLayout;

class ControlGizmoTransform : public engine::Behaviour {
public:
    ControlGizmoTransform();
    engine::Ref<ControlsLayout> layout;

    void OnDrag(engine::Vector2 delta);
    void OnPress(bool) {}
    // The signed drag length: negative when dx < 0.
    static float ScaleDelta(engine::Vector2 delta);

protected:
    void OnCreate() override;
};
