#pragma once
// The gifting page's item buttons: one per giftable item, showing its held count or its lock
// and its coin and gem prices; a click gives a held item or offers to buy it as a gift. The
// list component keeps its buttons current.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class UILabel;
}
struct VMPrice;

class GiftCarButton : public engine::Behaviour {
public:
    GiftCarButton();

    std::string CarId;     // the item's id: looked up in the inventory, sent as the gift
    std::string inAppId;   // the store product that buys it
    engine::Ref<engine::GameObject> lockGui;   // none: the child "Lock"
    engine::Ref<engine::GameObject> buyFromCoinButton, buyFromGoldButton;
    engine::Ref<engine::UILabel> countLabel;

    void Refresh();
    void OnClick();
    void OnBuyFromCoin();
    void OnBuyFromGold();
    void DoSendGift();
    void OnPress(bool pressed);
    void OnSelectItem();
    void OnDrag(engine::Vector2 delta);

    // The store's price entry of inAppId, or none (without a store or its price list too).
    const VMPrice* Price() const;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine RefreshNextFrame();
    void Buy(bool gems);
    static void HoldCamera(float seconds, bool search);
};

// One gifting list: the buttons under CarsView refresh on every fetch and send.
class SetupGiftingList : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> CarsView;

    void Refresh();
    void OnClick(GiftCarButton* car);
    void OnSelect(GiftCarButton* car);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::EventToken received_, sent_;
};
