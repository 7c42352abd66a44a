/*
 * Hands the popup's product to the rewards checker when the player claims it and, when the popup
 * goes away unclaimed, brings back the checker's rewards button unless a claim has already
 * succeeded.
 */
#include "profile/LevelUpPopup.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "profile/RewardsChecker.h"

LevelUpPopup::LevelUpPopup() { RegisterMessage("OnClaimReward", &LevelUpPopup::OnClaimReward); }

void LevelUpPopup::ClaimAndClose(engine::Behaviour& popup, const std::string& productId, bool& claimClicked) {
    if (RewardsChecker* checker = RewardsChecker::instance.get()) checker->Claim(productId);
    // Set before the destroy, because OnDestroyed passes this flag on and ClosedWithoutClaim could
    // otherwise show the button again after a claim.
    claimClicked = true;
    engine::Destroy(popup.gameObject());
}

void LevelUpPopup::ClosedWithoutClaim(bool claimClicked) {
    if (claimClicked) return;
    Debug::Log("Destroy  RewardClaimGui ");
    RewardsChecker* checker = RewardsChecker::instance.get();
    if (checker && !checker->claimSucceed)
        if (auto* button = checker->checkRewardsButton.get()) button->SetActive(true);
}

void LevelUpPopup::OnClaimReward() { ClaimAndClose(*this, productId, claimClicked); }

void LevelUpPopup::OnDestroyed() { ClosedWithoutClaim(claimClicked); }
