/*
 * Fills the shop's optional labels with balances computed by BuyCurrencyButton and publishes the
 * screen through Instance.
 */
#include "profile/BuyCurrency.h"

#include <string>

#include "engine/ui/UILabel.h"
#include "profile/BuyCurrencyButton.h"
#include "ui/UIRadioButton.h"

engine::Ref<BuyCurrency> BuyCurrency::Instance;

void BuyCurrency::UpdateLabel() {
    if (coinsLabel) coinsLabel->SetText(std::to_string(BuyCurrencyButton::Balance("Coins", "ConsumedCoins")));
    if (gemsLabel) gemsLabel->SetText(std::to_string(BuyCurrencyButton::Balance("Gems", "ConsumedGems")));
}

void BuyCurrency::OnCreate() { Instance = this; }

void BuyCurrency::OnStart() { UpdateLabel(); }

void BuyCurrency::OnDestroyed() {
    // A newer screen may already have replaced Instance, so only the current holder clears it.
    if (Instance.get() == this) Instance = nullptr;
}

void BuyCurrency::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(goldButton);
    map.Remap(creditsButton);
    map.Remap(coinsLabel);
    map.Remap(gemsLabel);
}
