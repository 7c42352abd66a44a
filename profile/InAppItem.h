#pragma once
// A customisation item of the garage editor sold for coins or gems (decal category, wheel or
// prop): a lock overlay while not owned, the item's dialog with its prices, the purchase, and
// "OnBuyDone" to its own object once its purchase has been applied.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class InAppItem : public engine::Behaviour {
public:
    InAppItem();
    InAppItem(const InAppItem& other);

    std::string id;                            // the product id
    engine::Ref<engine::GameObject> lockGUI;   // the lock overlay
    bool unlock = false;                       // always unlocked

    // The id of the item whose purchase was started last.
    static inline std::string buy_id;

    // unlock, or the profile's integer named id is 1.
    bool isUnlocked() const;
    void SetState();
    void OnClick();
    void DoBuyWithCoins();
    void DoBuyWithGems();
    void OnBuyCallback();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RegisterMessages();
    bool IsWheel() const;
    bool IsProp() const;
    engine::GameObject* OpenDialog();

    engine::EventToken refreshed_;
};
