/*
 * Fills four price labels from the store's list and passes purchases on to the lock panel. Labels
 * and ids are paired by position, so their orders must match.
 */
#include "profile/BuyNosGUI.h"

#include "engine/ui/UILabel.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/InAppProducts.h"
#include "profile/InAppRecieptManager.h"
#include "profile/InAppStoreReplies.h"

BuyNosGUI::BuyNosGUI()
    : NosItemIds{InAppProducts::NosInApp25, InAppProducts::NosInApp75, InAppProducts::NosInApp150, InAppProducts::NosInApp500} {}

BuyNosGUI::BuyNosGUI(const BuyNosGUI& other) = default;

std::string BuyNosGUI::GetPrice(const std::string& id) {
    const InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    // Without a store or a loaded price list the label still gets a usable text.
    if (!store || store->ProductPriceFromServer.empty()) return "Buy";
    const VMPrice* price = InAppStoreReplies::FindPriceIgnoringCase(store->ProductPriceFromServer, id);
    // A price of 0 or less also reads "Buy"; 40 reads "40".
    return price && price->coins > 0 ? std::to_string(price->coins) : "Buy";
}

void BuyNosGUI::RefreshPrices() {
    const std::array<engine::UILabel*, 4> labels{nos25Value.get(), nos75Value.get(), nos150Value.get(), nos500Value.get()};
    // NosItemIds is public and resizable, so both lengths bound the loop.
    for (std::size_t i = 0; i < labels.size() && i < NosItemIds.size(); ++i)
        if (labels[i]) labels[i]->SetText(GetPrice(NosItemIds[i]));
}

void BuyNosGUI::OnNosBuy(const std::string& id) {
    // Without a panel the request is dropped.
    if (ToggleUnlockButton* panel = ToggleUnlockButton::Instance.get()) panel->OnNosBuy(id, "coins");
}

void BuyNosGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nos25Value);
    map.Remap(nos75Value);
    map.Remap(nos150Value);
    map.Remap(nos500Value);
}
