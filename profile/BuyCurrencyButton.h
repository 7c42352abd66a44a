#pragma once
// The garage's currency-shop button: shows the coin and gem balances and opens the currency
// shop on its tab. The shop itself is built later; an opening is recorded.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class BuyCurrencyButton : public engine::Behaviour {
public:
    BuyCurrencyButton();
    BuyCurrencyButton(const BuyCurrencyButton& other);

    engine::Ref<engine::UILabel> coinsLabel;   // optional
    engine::Ref<engine::UILabel> gemsLabel;    // optional
    std::string openTab = "Gold";

    // Live buttons in creation order.
    static std::vector<BuyCurrencyButton*> Live();

    // Balance = total - consumed, never below 0, as a plain decimal number.
    static int Balance(const std::string& totalKey, const std::string& consumedKey);
    void UpdateLabel();
    // Opens the currency shop on openTab, then openTab is "Gold" again.
    void OnClick();

    std::string lastOpenedTab;   // the tab the shop last opened on
    int shopOpenings = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
