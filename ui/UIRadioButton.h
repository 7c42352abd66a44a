#pragma once
// The general radio button: activating it shows and hides lists of objects, forwards
// "Activate"/"DeActivate", tints its "Background" child and deactivates every other enabled
// radio button of its group number on an active object.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

struct MessageArg;

class UIRadioButton : public engine::Behaviour {
public:
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnHold = 5, None = 6 };
    using Objects = std::vector<engine::Ref<engine::GameObject>>;
    using Names = std::vector<std::string>;

    UIRadioButton();
    UIRadioButton(const UIRadioButton&) = default;

    bool activateOnEnable = false;
    bool deactivateOnWake = true;
    bool deactivateOnEnable = false;
    int myGroup = 0;
    engine::Color activeColor = engine::Color::white();
    engine::Color orginalColor = engine::Color::white();
    Objects onActivateEnable, onActivateDisable;
    Objects onDeActivateEnable, onDeActivateDisable;
    Objects forwardActivate;
    Names forwardActivateByName;
    Objects forwardDeActivate;
    Names onActivateEnable_N, onActivateDisable_N, onDeActivateEnable_N, onDeActivateDisable_N;
    Names forwardActivate_N, forwardDeActivate_N;
    bool isActive = false;
    Trigger trigger = Trigger::OnClick;
    bool isHolded = false;

    void Activate(MessageArg arg);
    void DeActivate(MessageArg arg);
    // The send step: "Activate" with the own object to the own object.
    void Send();

    // Fills the empty slots of objects from names (a slot per name; longer arrays kept).
    void ResolveNames(Objects& objects, const Names& names) const;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void OnClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void Fire(Trigger kind);
    void TintBackground(engine::Color color);
};
