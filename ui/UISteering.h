#pragma once
// The on-screen steering wheel: `target` turns with the finger around its centre;
// `position.x` is the wheel's angle / 180 (-1 full left, 1 full right).
#include "ui/UITouchControl.h"

class UISteering : public UITouchControl {
public:
    UISteering() = default;
    UISteering(const UISteering& o) = default;

    float tempAngle = 0.0f;      // degrees, positive to the right, within -180 to 180
    float oldTempAngle = 0.0f;   // the finger's angle at the previous step
    int selModeInt = 2;          // 0 absolute, 1 relative, 2 absolute at the press then relative

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void ResetJoystick() override;

protected:
    void OnFrame() override;

private:
    static constexpr float kIgnoredStep = 30.0f;   // degrees: larger steps are jumps
};
