#pragma once
// The on-screen thumb stick: the knob (`target`) follows the finger within `radius` of its
// base; `position` is its offset (x right, y up), or that offset as a share of the radius
// with `normalize`.
#include "ui/UITouchControl.h"

class UIJoystick : public UITouchControl {
public:
    UIJoystick() = default;
    UIJoystick(const UIJoystick& o) = default;

    bool mPressed = false;

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void ResetJoystick() override;

protected:
    void OnFrame() override;
    void OnFadedOut() override;

private:
    void DragStep();
};
