#pragma once
// The NOS shop's pack panel: each pack's coin price from the store's price list, "Buy" where
// there is none; a pack bought through the lock panel.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class BuyNosGUI : public engine::Behaviour {
public:
    BuyNosGUI();
    BuyNosGUI(const BuyNosGUI& other);

    engine::Ref<engine::UILabel> nos25Value, nos75Value, nos150Value, nos500Value;
    std::vector<std::string> NosItemIds;   // 25, 75, 150, 500

    // The pack's coin price (its id compared ignoring case), else "Buy".
    static std::string GetPrice(const std::string& id);
    void OnNosBuy(const std::string& id);
    void RefreshPrices();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override { RefreshPrices(); }
};
