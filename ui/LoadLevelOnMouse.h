#pragma once
// Loads a scene through the level loader when its element gets the chosen pointer event.
#include <string>

#include "engine/Behaviour.h"

class LoadLevelOnMouse : public engine::Behaviour {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };

    LoadLevelOnMouse();
    LoadLevelOnMouse(const LoadLevelOnMouse&) = default;

    std::string levelName;
    Trigger trigger = Trigger::OnClick;
    bool isHolded = false;

    void OnClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);

private:
    void LoadOn(Trigger event);
};
