/*
 * Changes the stored coin and gem totals and brings the on-screen counters up to date. Every coin
 * or gem method writes the preference first and refreshes the labels second, so a label that reads
 * the store sees the new amount.
 */
#include <algorithm>
#include <cstdint>

#include "core/PlayerPrefsWrapper.h"
#include "profile/BuyCounter.h"
#include "profile/BuyCurrency.h"
#include "profile/BuyCurrencyButton.h"
#include "ui/GuiManager.h"

namespace {

void RefreshCurrencyLabels() {
    for (auto* button : BuyCurrencyButton::Live()) button->UpdateLabel();
    if (BuyCurrency::Instance) BuyCurrency::Instance->UpdateLabel();
}

// Server amounts can be anything: the sum stays within the 32-bit range.
void AddTo(const char* key, int value) {
    // The sum is formed in 64 bits because an int addition could overflow before the clamp. A
    // stored 2147483000 plus 1000 gives 2147484000, which is saved as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(PlayerPrefsWrapper::GetInt(key, 0)) + value;
    PlayerPrefsWrapper::SetInt(key, static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
}

} // namespace

void GuiManager::AddCoins(int coinValue) {
    AddTo("Coins", coinValue);
    RefreshCurrencyLabels();
}

void GuiManager::SetCoins(int coinValue) {
    PlayerPrefsWrapper::SetInt("Coins", coinValue);
    RefreshCurrencyLabels();
}

void GuiManager::AddGems(int gemValue) {
    AddTo("Gems", gemValue);
    RefreshCurrencyLabels();
}

void GuiManager::SetGems(int gemValue) {
    PlayerPrefsWrapper::SetInt("Gems", gemValue);
    RefreshCurrencyLabels();
}

void GuiManager::UpdateNose() {
    const std::vector<BuyNos*> counters = BuyNos::all();
    for (BuyNos* counter : counters) counter->UpdateLabel();
}

void GuiManager::AddNos(int) {}
