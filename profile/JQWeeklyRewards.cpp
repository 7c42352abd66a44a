#include "profile/JQWeeklyRewards.h"

#include "engine/GameObject.h"

JQWeeklyReward::JQWeeklyReward() { RegisterMessage("OnClaimReward", &JQWeeklyReward::OnClaimReward); }

void JQWeeklyReward::OnClaimReward() {
    claimed = true;
    engine::Destroy(gameObject());
}
