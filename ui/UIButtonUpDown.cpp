/*
 * A press or release is drawn in two steps: the new set of children is shown at once, and the late
 * step of the frame hides the other set, so there is no moment with neither shown. The glow
 * variant has only one set and switches it directly.
 */
#include "ui/UIButtonUpDown.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"

namespace {
constexpr const char* kUp = "icon";
constexpr const char* kDown = "icon_d";
constexpr const char* kGlow = "Glow";
} // namespace

UIButtonUpDown::UIButtonUpDown() { RegisterMessage("OnPress", &UIButtonUpDown::OnPress); }

// Begins in the released look; the next late step then hides the pressed set.
void UIButtonUpDown::OnStart() { OnPress(false); }

void UIButtonUpDown::OnPress(bool pressed) {
    QVStandardExt::UTILES::enableChildrenByName(transform(), true, pressed ? kDown : kUp);
    pressed_ = pressed;
    changed_ = true;
}

void UIButtonUpDown::OnLateFrame() {
    if (!changed_) return;
    changed_ = false;
    QVStandardExt::UTILES::enableChildrenByName(transform(), false, pressed_ ? kUp : kDown);
}

UIGlowButtonUpDown::UIGlowButtonUpDown() { RegisterMessage("OnPress", &UIGlowButtonUpDown::OnPress); }

void UIGlowButtonUpDown::OnPress(bool pressed) { QVStandardExt::UTILES::enableChildrenByName(transform(), pressed, kGlow); }
