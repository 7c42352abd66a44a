#pragma once
// The level-up popup: its gems and the product it claims through the rewards checker.
#include <string>

#include "engine/Behaviour.h"

class LevelUpPopup : public engine::Behaviour {
public:
    LevelUpPopup();
    LevelUpPopup(const LevelUpPopup&) = default;

    int gems = 0;
    std::string productId;
    bool claimClicked = false;

    void OnClaimReward();

    // The claim of a single-product popup, and its closing without one.
    static void ClaimAndClose(engine::Behaviour& popup, const std::string& productId, bool& claimClicked);
    static void ClosedWithoutClaim(bool claimClicked);

protected:
    void OnDestroyed() override;
};
