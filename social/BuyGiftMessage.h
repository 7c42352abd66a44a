#pragma once
// The gift-buying dialog: the gift's icon, how many the player owns and its two prices, and
// the buttons that buy it with coins or gems or close the dialog.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class UITextureDynamic;
class GiftCarButton;

class BuyGiftMessage : public engine::Behaviour {
public:
    BuyGiftMessage();

    engine::Ref<UITextureDynamic> iconImage;
    engine::Ref<engine::UILabel> counterLabel;
    engine::Ref<engine::GameObject> lockObject;
    engine::Ref<engine::UILabel> coinLabel;   // each inside its price row, the label's parent
    engine::Ref<engine::UILabel> goldLabel;
    engine::Ref<GiftCarButton> caller;        // the gift button that asked

    void Setup(GiftCarButton* giftButton, const std::string& iconFile, int count, int coinPrice, int goldPrice);
    void OnBuyFromCoin();
    void OnBuyFromGold();
    void DoDestroy();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
