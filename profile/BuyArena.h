#pragma once
// The soccer arena's item: shows `locked` while the arena is not the player's and `unlocked`
// once it is, and, when the arena has become available, tells whoever waits for it.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class BuyArena : public engine::Behaviour {
public:
    BuyArena();

    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> unlocked;
    // Once the arena is available, the online track item on this object is tapped.
    bool instantLoad = false;

    // Raised after the arena became available.
    static engine::Event<>& OnBuyArenaCallback();

    void UpdateGUI();
    void OnBuyArenaSucceed();

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnActivated() override;
};
