#pragma once
// A wheel of the customisation editor: fits it on the chosen axles (a locked one only for a
// look), marks itself when it is the car's current front wheel, and the first wheel bought
// earns the WheelDeal badge.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class InAppItem;
class MoveSelectionGUI;

class WheelButton : public engine::Behaviour {
public:
    WheelButton();

    static constexpr int kWheelDealXP = 500;

    std::int32_t WheelType = 0;   // the wheel's number
    std::string WheelName;        // its display name
    engine::Ref<MoveSelectionGUI> Selector;
    engine::Ref<InAppItem> inApp;
    // The live wheel buttons in creation order.
    static std::vector<WheelButton*> all;

    void OnClick();
    // The store's "OnBuyDone": the bought wheel is fitted.
    void OnBuyDone();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RegisterNames();
    // The item may be added after this button: looked up again while missing.
    bool Unlocked();
};
