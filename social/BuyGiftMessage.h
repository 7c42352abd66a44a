#pragma once
// The gift-buying dialog: the gift's icon, how many the player owns and its two prices.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class UITextureDynamic;

class BuyGiftMessage : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> icon;
    engine::Ref<engine::UILabel> countLabel;
    engine::Ref<engine::GameObject> lockObject;
    engine::Ref<engine::UILabel> coinPriceLabel;
    engine::Ref<engine::UILabel> goldPriceLabel;
    engine::Ref<engine::Component> caller;      // the gift button that asked

    void Setup(engine::Component* giftButton, const std::string& iconFile, int count, int coinPrice, int goldPrice);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
