#pragma once
// The level-up popup. So far its reward and the claim, which closes the popup (the rewards
// checker's claim joins when the store subsystem has it).
#include <string>

#include "engine/Behaviour.h"

class LevelUpPopup : public engine::Behaviour {
public:
    LevelUpPopup();
    LevelUpPopup(const LevelUpPopup&) = default;

    int gems = 0;
    std::string productId;
    bool claimed = false;

    void OnClaimReward();
};
