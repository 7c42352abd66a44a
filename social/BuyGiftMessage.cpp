#include "social/BuyGiftMessage.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "ui/UITextureDynamic.h"

namespace {

// A price shows with its label's parent only when it is positive.
void ShowPrice(engine::UILabel* label, int price) {
    if (!label) return;
    label->SetText(std::to_string(price));
    engine::Transform* parent = label->transform()->parent();
    engine::GameObject* shown = parent ? parent->gameObject() : label->gameObject();
    shown->SetActive(price > 0);
}

} // namespace

void BuyGiftMessage::Setup(engine::Component* giftButton, const std::string& iconFile, int count, int coinPrice,
                           int goldPrice) {
    caller = giftButton;
    if (icon) icon->SetFile(iconFile);
    if (countLabel) {
        countLabel->SetText(std::to_string(count));
        countLabel->gameObject()->SetActive(count > 0);
    }
    if (lockObject) lockObject->SetActive(count == 0);
    ShowPrice(coinPriceLabel.get(), coinPrice);
    ShowPrice(goldPriceLabel.get(), goldPrice);
}

void BuyGiftMessage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(icon);
    map.Remap(countLabel);
    map.Remap(lockObject);
    map.Remap(coinPriceLabel);
    map.Remap(goldPriceLabel);
}
