/*
 * Times the fading of a touch joystick: starting, activating or releasing it schedules
 * fadeOutWidget, which starts the routine that recentres the target and fades the widgets.
 */
#include "car/input/WidgetControls.h"

#include "engine/Transform.h"

namespace {
constexpr float kFirstFadeDelay = 0.1f;
} // namespace

WidgetControls::WidgetControls() {
    RegisterMessage("fadeOutWidget", &WidgetControls::fadeOutWidget);
    RegisterRoutine("_fadeOutWidget", &WidgetControls::_fadeOutWidget);
}

void WidgetControls::OnCreate() { userInitTouchPos = engine::Vector3::zero(); }

void WidgetControls::ScheduleFadeOut(float delay) {
    // Dropping the pending call first means the latest delay counts and at most one fade is
    // waiting.
    CancelInvoke();
    Invoke("fadeOutWidget", delay);
}

void WidgetControls::OnStart() { ScheduleFadeOut(kFirstFadeDelay); }

void WidgetControls::OnActivated() {
    // An activation before creation is skipped; OnStart schedules that first fade.
    if (created()) ScheduleFadeOut(kFirstFadeDelay);
}

void WidgetControls::OnDeactivated() { CancelInvoke(); }

void WidgetControls::OnFrame() {
    if (target) FlattenWorldZ(target.get());
}

void WidgetControls::OnPress(bool pressed) {
    if (!target) return;
    if (!pressed) {
        mPressed = false;
        ResetJoystick();
        return;
    }
    mPressed = true;
    StartPress();
}

void WidgetControls::ResetJoystick() {
    tapCount = 0;
    ScheduleFadeOut(fadeOutDelay);
}

void WidgetControls::fadeOutWidget() {
    StopRoutine("_fadeOutWidget");
    // The delayed call can find the object inactive in the hierarchy, and then no routine is
    // started.
    if (gameObject()->activeInHierarchy()) StartRoutine("_fadeOutWidget");
}

engine::Routine WidgetControls::_fadeOutWidget() {
    if (target) target->SetLocalPosition(engine::Vector3::zero());
    FadeOutWidgets();
    co_return;
}
