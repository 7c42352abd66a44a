/*
 * Supplies what the touch controls have in common: finding the touch point, counting taps and
 * fading widgets. Engine messages reach the derived class through the handlers registered in the
 * constructor. A press cancels a waiting fade-out before fading in, and a release or the start of
 * the control schedules one through StartFadeOut.
 */
#include "ui/UITouchControl.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"

namespace {
constexpr float kFadeInSeconds = 0.1f;
constexpr float kFadeOutSeconds = 0.5f;
} // namespace

UITouchControl::PressStart UITouchControl::StartPress() {
    // A fade-out still waiting from the last release would otherwise dim the control under the
    // finger.
    StopAllRoutines();
    CountTap();
    if (centerOnPress) {
        engine::Vector3 touch;
        // The tap has already been counted here, but the control neither moves nor fades in.
        if (!TouchPoint(touch) || !Finite(touch)) return PressStart::Lost;
        touch.z = 0.0f;
        userInitTouchPos = touch;
        FadeIn();
        for (auto& t : widgetsToCenter)
            if (t) t->SetPosition(userInitTouchPos);
        return PressStart::Centred;
    }
    // With centerOnPress off, target is used unchecked, so the caller must make sure it is set.
    userInitTouchPos = target->position();
    FadeIn();
    return PressStart::AtTarget;
}

bool UITouchControl::Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void UITouchControl::FlattenWorldZ(engine::Transform* t) {
    engine::Vector3 p = t->position();
    if (p.z == 0.0f) return;
    p.z = 0.0f;
    t->SetPosition(p);
}

UITouchControl::UITouchControl() {
    RegisterMessage("OnPress", &UITouchControl::PressMessage);
    RegisterMessage("OnDrag", &UITouchControl::DragMessage);
    // The name must match the one StartFadeOut passes to StartRoutine.
    RegisterRoutine("fadeOutJoystick", &UITouchControl::fadeOutJoystick);
}

void UITouchControl::Disable() { gameObject()->SetActive(false); }

bool UITouchControl::TouchPoint(engine::Vector3& out) const {
    engine::Camera* camera = engine::UICamera::currentCamera;
    if (!camera) {
        if (engine::UICamera* events = engine::UICamera::FindCameraForLayer(gameObject()->layer())) camera = events->cachedCamera();
    }
    // out is not written in this case, so callers must test the result before reading it.
    if (!camera) return false;
    const engine::Vector2 touch = engine::UICamera::lastTouchPosition;
    out = camera->ScreenPointToRay(engine::Vector3(touch.x, touch.y, 0.0f)).origin;
    return true;
}

void UITouchControl::CountTap() {
    const float now = engine::Time::time();
    // With a window of 0.5 s, presses at 10.0 and 10.4 make a double tap. The time is renewed on
    // each press, so a third at 10.8 sends the message again.
    if (now < lastTapTime + doubleTapTimeWindow) {
        if (doubleTapMessageTarget && !doubleTabMethodeName.empty()) {
            doubleTapMessageTarget->SendMessage(doubleTabMethodeName, engine::SendMessageOptions::DontRequireReceiver);
            ++tapCount;
        } else {
            Debug::LogWarning("Double Tab on Joystick but no Reciever or Methodename available", gameObject());
        }
    } else {
        tapCount = 1;
    }
    lastTapTime = now;
}

void UITouchControl::FadeIn() {
    for (auto& widget : widgetsToFade) {
        if (!widget) continue;
        // Begin's result is checked before use. The target is white whatever colour the widget
        // had, and the later fade-out starts from the colour it finds.
        if (auto* tween = engine::TweenColor::Begin(widget->gameObject(), kFadeInSeconds, engine::Color::white()))
            tween->method = engine::UITweener::Method::EaseIn;
    }
}

void UITouchControl::StartFadeOut() {
    if (gameObject()->activeInHierarchy()) StartRoutine("fadeOutJoystick");
}

engine::Routine UITouchControl::fadeOutJoystick() {
    // A press during this delay stops the routine, so neither the fade nor OnFadedOut happens.
    co_await engine::WaitForSeconds(fadeOutDelay);
    FadeOutWidgets();
    OnFadedOut();
}

void UITouchControl::FadeOutWidgets() {
    for (auto& widget : widgetsToFade) {
        if (!widget) continue;
        // Just the alpha is replaced, so the widget keeps its current red, green and blue.
        engine::Color faded = widget->color();
        faded.a = fadeOutAlpha;
        if (auto* tween = engine::TweenColor::Begin(widget->gameObject(), kFadeOutSeconds, faded))
            tween->method = engine::UITweener::Method::EaseOut;
    }
}

void UITouchControl::OnStart() { StartFadeOut(); }

void UITouchControl::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(target);
    map.Remap(widgetsToFade);
    map.Remap(widgetsToCenter);
    map.Remap(doubleTapMessageTarget);
}
