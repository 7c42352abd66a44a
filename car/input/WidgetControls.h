#pragma once
// The press-and-fade shell of a touch joystick: a press brightens its widgets (and with
// centerOnPress moves them under the finger), a release fades them out after fadeOutDelay,
// and a quick second tap sends the double-tap message.
#include "ui/UITouchControl.h"

class WidgetControls : public UITouchControl {
public:
    WidgetControls();
    WidgetControls(const WidgetControls& o) = default;

    bool mPressed = false;

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2) override {}
    void ResetJoystick() override;
    void fadeOutWidget();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void ScheduleFadeOut(float delay);
    engine::Routine _fadeOutWidget();
};
