/*
 * Computes currency balances from stored totals and shows them on a button that opens the shop.
 * While active, the button listens to the current profile's coin event and rewrites its labels on
 * each one.
 */
#include "profile/BuyCurrencyButton.h"

#include <algorithm>
#include <cstdint>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "garage/DirectorGarage.h"
#include "profile/GameData.h"

namespace {

std::vector<BuyCurrencyButton*>& All() {
    static std::vector<BuyCurrencyButton*> all;
    return all;
}

} // namespace

BuyCurrencyButton::BuyCurrencyButton() { RegisterMessage("OnClick", &BuyCurrencyButton::OnClick); }

// Leaves out coinsAdded_, so a copy gets its own subscription when it is activated.
BuyCurrencyButton::BuyCurrencyButton(const BuyCurrencyButton& other)
    : engine::Behaviour(other),
      coinsLabel(other.coinsLabel),
      gemsLabel(other.gemsLabel),
      cameraObj(other.cameraObj),
      openTab(other.openTab) {
    RegisterMessage("OnClick", &BuyCurrencyButton::OnClick);
}

std::vector<BuyCurrencyButton*> BuyCurrencyButton::Live() { return All(); }

int BuyCurrencyButton::Balance(const std::string& totalKey, const std::string& consumedKey) {
    // Subtracted in 64 bits, so extreme stored values cannot overflow. 500 less 120 gives 380; 100
    // less 130 is clamped to 0.
    const std::int64_t left = static_cast<std::int64_t>(PlayerPrefsWrapper::GetInt(totalKey, 0)) -
                              PlayerPrefsWrapper::GetInt(consumedKey, 0);
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
}

void BuyCurrencyButton::UpdateLabel() {
    if (coinsLabel) coinsLabel->SetText(std::to_string(Balance("Coins", "ConsumedCoins")));
    if (gemsLabel) gemsLabel->SetText(std::to_string(Balance("Gems", "ConsumedGems")));
}

void BuyCurrencyButton::OnClick() {
    // Returning here keeps openTab for a later tap.
    if (DirectorGarage::instance) return;
    Debug::Log("Show Buy currency gui");
    const std::string tab = openTab;
    // Reset before sending, so a tab chosen by a handler during the message is not overwritten.
    openTab = "Gold";
    if (cameraObj) cameraObj->SendMessage("ShowBuyCurrencyGUI", engine::Value(tab));
}

void BuyCurrencyButton::OnAddCoins() { UpdateLabel(); }

void BuyCurrencyButton::OnActivated() {
    GameData* profile = GameData::Current();
    if (!profile) return;
    engine::Ref<BuyCurrencyButton> self(this);
    coinsAdded_ = profile->OnAddCoins.Subscribe([self](GameData*, GameData::EventData) {
        // The callback holds a Ref and tests it, rather than relying on a raw pointer to the
        // button.
        if (self) self->OnAddCoins();
    });
}

void BuyCurrencyButton::OnDeactivated() { coinsAdded_ = {}; }

void BuyCurrencyButton::OnCreate() { All().push_back(this); }

void BuyCurrencyButton::OnStart() {
    openTab = "Gold";
    UpdateLabel();
}

void BuyCurrencyButton::OnDestroyed() { std::erase(All(), this); }

void BuyCurrencyButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(cameraObj);
    map.Remap(coinsLabel);
    map.Remap(gemsLabel);
}
