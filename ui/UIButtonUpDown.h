#pragma once
// Pressed-state pictures: the children named "icon_d" show while pressed, "icon" while
// released; the other set goes after the frame of the change. UIGlowButtonUpDown: the
// children named "Glow" show exactly while pressed.
#include "engine/Behaviour.h"

class UIButtonUpDown : public engine::Behaviour {
public:
    UIButtonUpDown();
    UIButtonUpDown(const UIButtonUpDown& o) = default;

    void OnPress(bool pressed);
    bool pressed() const { return pressed_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    bool pressed_ = false;
    bool changed_ = false;
};

class UIGlowButtonUpDown : public engine::Behaviour {
public:
    UIGlowButtonUpDown();
    UIGlowButtonUpDown(const UIGlowButtonUpDown& o) = default;

    void OnPress(bool pressed);

protected:
    void OnStart() override { OnPress(false); }
    void OnActivated() override { OnPress(false); }
};
