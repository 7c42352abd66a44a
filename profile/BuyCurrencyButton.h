#pragma once
// The garage's currency-shop button: shows the coin and gem balances and asks the garage rig
// to open the currency shop on its tab.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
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
    engine::Ref<engine::GameObject> cameraObj; // receives "ShowBuyCurrencyGUI"
    std::string openTab = "Gold";

    // Live buttons in creation order.
    static std::vector<BuyCurrencyButton*> Live();

    // Balance = total - consumed, never below 0, as a plain decimal number.
    static int Balance(const std::string& totalKey, const std::string& consumedKey);
    void UpdateLabel();
    // Sends "ShowBuyCurrencyGUI" with openTab to cameraObj, then openTab is "Gold" again.
    void OnClick();
    // The profile's coin event.
    void OnAddCoins();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::EventToken coinsAdded_;
};
