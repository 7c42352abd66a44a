/*
 * Turns a finger's direction around the wheel's centre into a steering angle. OnPress and OnDrag
 * write tempAngle, and OnFrame then eases the picture towards it and derives position.x from it.
 * oldTempAngle holds the reference for relative turning, so a press has to set it before drags are
 * measured.
 */
#include "ui/UISteering.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void UISteering::OnPress(bool pressed) {
    if (!target) return;
    if (!pressed) {
        ResetJoystick();
        return;
    }
    StopAllRoutines();
    CountTap();
    engine::Vector3 touch;
    const bool touched = TouchPoint(touch) && Finite(touch);
    touch.z = 0.0f;
    if (centerOnPress) {
        if (!touched) return;
        userInitTouchPos = touch;
        FadeIn();
        for (auto& t : widgetsToCenter)
            if (t) t->SetPosition(userInitTouchPos);
        return;
    }
    if (selModeInt == 1) {
        if (touched) userInitTouchPos = touch;
    } else {
        userInitTouchPos = target->position();
    }
    FadeIn();
    // A zero delta makes OnDrag take the finger's angle as its starting reference; unless
    // selModeInt is 1 the wheel also turns to it.
    OnDrag(engine::Vector2::zero());
}

void UISteering::OnDrag(engine::Vector2 delta) {
    if (!target) return;
    engine::Vector3 touch;
    if (!TouchPoint(touch)) return;
    const engine::Vector3 wheel = target->position();
    // With x first, atan2 gives 0 for a finger straight above the centre and 90 for one directly
    // to the right.
    const float a = std::atan2(touch.x - wheel.x, touch.y - wheel.y) * 180.0f / engine::Mathf::PI;
    if (!std::isfinite(a)) return;
    if (delta.x == 0.0f && delta.y == 0.0f) {
        if (selModeInt != 1) tempAngle = a;
        oldTempAngle = a;
    } else if (std::fabs(a - oldTempAngle) >= kIgnoredStep) {
        if (selModeInt != 0) oldTempAngle = a;
        return;
    } else {
        if (selModeInt == 0) tempAngle = a;
        else tempAngle = engine::Mathf::Clamp(tempAngle + a - oldTempAngle, -180.0f, 180.0f);
        oldTempAngle = a;
    }
    FlattenWorldZ(target.get());
}

void UISteering::ResetJoystick() {
    // lastTapTime is left as it is, so CountTap can still recognise a double tap across the
    // release.
    tapCount = 0;
    position = engine::Vector2::zero();
    tempAngle = 0.0f;
    if (target) target->SetLocalRotation(engine::Quaternion::identity());
    StartFadeOut();
}

void UISteering::OnFrame() {
    if (!target || !(tempAngle > -180.0f && tempAngle < 180.0f)) return;
    const engine::Quaternion want = engine::Quaternion::Euler(0.0f, 0.0f, -tempAngle);
    // At a frame time of 0.02 s the picture covers half of the remaining turn, while position
    // follows tempAngle at once: 90 degrees gives 0.5.
    target->SetLocalRotation(engine::Quaternion::Slerp(target->localRotation(), want, engine::Time::deltaTime() * 25.0f));
    position = engine::Vector2(tempAngle / 180.0f, 0.0f);
}
