#include "core/PlayerPrefsWrapper.h"
#include "profile/BuyCurrency.h"
#include "profile/BuyCurrencyButton.h"
#include "ui/GuiManager.h"

namespace {

void RefreshCurrencyLabels() {
    for (auto* button : BuyCurrencyButton::Live()) button->UpdateLabel();
    if (BuyCurrency::Instance) BuyCurrency::Instance->UpdateLabel();
}

} // namespace

void GuiManager::SetCoins(int coinValue) {
    PlayerPrefsWrapper::SetInt("Coins", coinValue);
    RefreshCurrencyLabels();
}

void GuiManager::SetGems(int gemValue) {
    PlayerPrefsWrapper::SetInt("Gems", gemValue);
    RefreshCurrencyLabels();
}

void GuiManager::UpdateNose() {}
