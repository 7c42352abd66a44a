#pragma once
// The button that sends a named message with a parameter to a target object on a click.
// The trigger kinds are shared with the dialog buttons.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ButtonMessageParam : public engine::Behaviour {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5 };

    ButtonMessageParam();
    ButtonMessageParam(const ButtonMessageParam&) = default;

    engine::Ref<engine::GameObject> target;
    std::string functionName;
    std::string parameter;

    void OnClick();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
