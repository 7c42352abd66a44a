#pragma once
// A UI button that sends a named message with a boolean parameter to a target object (its own
// object when none), optionally to every active object below it, on one trigger of the
// toolkit's events. The trigger kinds are shared with the dialog buttons.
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
    bool parameter = false;
    Trigger trigger = Trigger::OnClick;
    bool includeChildren = false;
    bool isHolded = false;

    void OnClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    // Sends the message when enabled, active and named.
    void Send();

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Fire(Trigger kind);
};
