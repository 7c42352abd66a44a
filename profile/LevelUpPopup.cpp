#include "profile/LevelUpPopup.h"

#include "engine/GameObject.h"

LevelUpPopup::LevelUpPopup() { RegisterMessage("OnClaimReward", &LevelUpPopup::OnClaimReward); }

void LevelUpPopup::OnClaimReward() {
    claimed = true;
    engine::Destroy(gameObject());
}
