/*
 * Fills a gift-buying dialog and passes the player's choice back to the button that opened it.
 * Setup stores that button as the caller and sets the icon, counter, lock and prices. A buy
 * message calls the matching method on the caller and then destroys the dialog, so the purchase
 * itself is the caller's work.
 */
#include "social/BuyGiftMessage.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "social/GiftCarButton.h"
#include "ui/UITextureDynamic.h"

namespace {

// A price shows with its label's parent only when it is positive.
void ShowPrice(engine::UILabel* label, int price) {
    if (!label) return;
    label->SetText(std::to_string(price));
    engine::Transform* parent = label->transform()->parent();
    // Hiding the parent takes the whole price row away, not just the number; a label without a
    // parent is hidden by itself. A price of 0 is still written as "0" but its row is off.
    engine::GameObject* shown = parent ? parent->gameObject() : label->gameObject();
    shown->SetActive(price > 0);
}

} // namespace

BuyGiftMessage::BuyGiftMessage() {
    RegisterMessage("OnBuyFromCoin", &BuyGiftMessage::OnBuyFromCoin);
    RegisterMessage("OnBuyFromGold", &BuyGiftMessage::OnBuyFromGold);
    RegisterMessage("DoDestroy", &BuyGiftMessage::DoDestroy);
}

void BuyGiftMessage::Setup(GiftCarButton* giftButton, const std::string& iconFile, int count, int coinPrice,
                           int goldPrice) {
    caller = giftButton;
    if (iconImage) {
        iconImage->SetFile(iconFile);
        iconImage->ChangeWidthToAspectRatio();
    }
    if (counterLabel) {
        counterLabel->SetText(std::to_string(count));
        // Counter and lock exclude each other: 3 shows the counter, 0 shows the lock.
        counterLabel->gameObject()->SetActive(count > 0);
    }
    if (lockObject) lockObject->SetActive(count == 0);
    ShowPrice(coinLabel.get(), coinPrice);
    ShowPrice(goldLabel.get(), goldPrice);
}

void BuyGiftMessage::OnBuyFromCoin() {
    // The gift button may be gone by now; the dialog then closes without buying. The caller is
    // used before DoDestroy, while the dialog still stands.
    if (GiftCarButton* button = caller.get()) button->OnBuyFromCoin();
    DoDestroy();
}

void BuyGiftMessage::OnBuyFromGold() {
    if (GiftCarButton* button = caller.get()) button->OnBuyFromGold();
    DoDestroy();
}

void BuyGiftMessage::DoDestroy() { engine::Destroy(gameObject()); }

void BuyGiftMessage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(iconImage);
    map.Remap(counterLabel);
    map.Remap(lockObject);
    map.Remap(coinLabel);
    map.Remap(goldLabel);
    map.Remap(caller);
}
