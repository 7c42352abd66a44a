#pragma once
// The event tier page: four tier tabs ("Free", "Premium", "Gold", "Platinum"), each with its
// reward panel, and the action button. It opens on the tier above the club's event.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class BuyEventPage : public engine::Behaviour {
public:
    BuyEventPage();
    BuyEventPage(const BuyEventPage&) = default;

    engine::Ref<engine::GameObject> free, premium, gold, platinum;
    engine::Ref<engine::GameObject> freeReward, premiumReward, goldReward, platinumReward;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::GameObject> eventInfoImage;
    // The tier of the last LoadEventInfo.
    int selectedTier = 1;

    void OnFree();
    void OnPremium();
    void OnGold();
    void OnPlatinum();
    void Enable(engine::GameObject* tab);
    void Disable(engine::GameObject* tab);
    void LoadEventInfo(int tier);
    // The club's event type (-1: no event or no club).
    static int ClubEventType();

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Select(int tier);
    std::string paidCaption_;
};
