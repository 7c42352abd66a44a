/*
 * Hands the claim message and the popup's destruction to LevelUpPopup, passing the same
 * claimClicked both times.
 */
#include "profile/JQWeeklyRewards.h"

#include "profile/LevelUpPopup.h"

JQWeeklyReward::JQWeeklyReward() { RegisterMessage("OnClaimReward", &JQWeeklyReward::OnClaimReward); }

void JQWeeklyReward::OnClaimReward() { LevelUpPopup::ClaimAndClose(*this, productId, claimClicked); }

void JQWeeklyReward::OnDestroyed() { LevelUpPopup::ClosedWithoutClaim(claimClicked); }
