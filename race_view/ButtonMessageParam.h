#pragma once
// The button that sends a named message with a parameter. So far only the notification
// kinds that fire it, shared with the dialog buttons.
#include "engine/Behaviour.h"

class ButtonMessageParam : public engine::Behaviour {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };
};
