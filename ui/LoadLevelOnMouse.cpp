/*
 * Turns click, hover and press messages into Trigger values and starts the level load when one
 * equals the trigger field.
 */
#include "ui/LoadLevelOnMouse.h"

#include "ui/ProgressLoadingLevel.h"

LoadLevelOnMouse::LoadLevelOnMouse() {
    RegisterMessage("OnClick", &LoadLevelOnMouse::OnClick);
    RegisterMessage("OnHover", &LoadLevelOnMouse::OnHover);
    RegisterMessage("OnPress", &LoadLevelOnMouse::OnPress);
}

void LoadLevelOnMouse::OnClick() { LoadOn(Trigger::OnClick); }

void LoadLevelOnMouse::OnHover(bool isOver) { LoadOn(isOver ? Trigger::OnMouseOver : Trigger::OnMouseOut); }

void LoadLevelOnMouse::OnPress(bool isPressed) {
    // Updated on both edges of a press, even when neither matches the trigger.
    isHolded = isPressed;
    LoadOn(isPressed ? Trigger::OnPress : Trigger::OnRelease);
}

void LoadLevelOnMouse::LoadOn(Trigger event) {
    if (event == trigger) ProgressLoadingLevel::loadLevel(levelName, false);
}
