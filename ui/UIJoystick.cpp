/*
 * Moves the knob with the touch and turns its offset into position. A press that starts at the
 * target runs a drag step at once, later drags repeat it, and release goes through ResetJoystick,
 * which recentres the knob and starts the fade. The drag step measures from userInitTouchPos, not
 * from the previous step.
 */
#include "ui/UIJoystick.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/Transform.h"

void UIJoystick::OnPress(bool pressed) {
    if (!target) return;
    if (!pressed) {
        ResetJoystick();
        return;
    }
    mPressed = true;
    if (StartPress() != PressStart::AtTarget) return;
    const engine::Vector3 knob = target->position();
    OnDrag(engine::Vector2(knob.x, knob.y));
}

void UIJoystick::OnDrag(engine::Vector2) {
    if (target) DragStep();
}

void UIJoystick::DragStep() {
    engine::Vector3 touch;
    if (!TouchPoint(touch)) return;
    engine::Vector3 d = touch - userInitTouchPos;
    if (d.x != 0.0f || d.y != 0.0f) {
        // Scale applies along the knob's own axes, so a zero component locks that axis.
        d = target->TransformDirection(engine::Vector3::Scale(target->InverseTransformDirection(d), scale));
        d.z = 0.0f;
    }
    if (!Finite(d)) return;
    engine::Vector3 world = userInitTouchPos + d;
    const engine::Vector3 before = target->localPosition();
    target->SetPosition(world);
    FlattenWorldZ(target.get());
    engine::Vector3 local = target->localPosition();
    if (!Finite(local)) {
        // A non-finite result puts the knob back where it was and leaves position unchanged.
        target->SetLocalPosition(before);
        return;
    }
    const float length = std::hypot(local.x, local.y);
    if (length > radius) {
        // Pulls the knob back to the rim in the same direction: with radius 40, offset (30, 40) of
        // length 50 becomes (24, 32).
        local.x = local.x / length * radius;
        local.y = local.y / length * radius;
        target->SetLocalPosition(local);
    }
    position = engine::Vector2(local.x, local.y);
    if (normalize && radius != 0.0f) {
        const float k = radius == deadZone ? 0.0f : engine::Mathf::Clamp01((1.0f - radius) / (deadZone - radius));
        position = position / radius * k;
    }
}

void UIJoystick::ResetJoystick() {
    mPressed = false;
    tapCount = 0;
    position = engine::Vector2::zero();
    if (target) target->SetPosition(transform()->position());
    StartFadeOut();
}

void UIJoystick::OnFrame() {
    if (target) FlattenWorldZ(target.get());
}

void UIJoystick::OnFadedOut() {
    if (!widgetsToCenter.empty() && widgetsToCenter.front()) widgetsToCenter.front()->SetLocalPosition(engine::Vector3::zero());
}
