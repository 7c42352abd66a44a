#pragma once
// The reward screens: the claim screen with its cells, the daily reward slots, the prize rules,
// the return-reward pages, the reward pictures, and the garage's check-rewards button, reward
// meter and daily experience overlay.
namespace engine {
class GameObject;
}
class DailyReward;
class RewardsChecker;

namespace content {

// The templates and pictures; once, with the dialog templates.
void RegisterRewardScreens();
// The claim screen "claim_reward".
engine::GameObject* BuildClaimRewardScreen();
// Five day slots (dark overlay, tick, coins) on the daily reward dialog.
void BuildDailyRewardSlots(DailyReward* reward, engine::GameObject* root);
// The garage's check-rewards button and meter on content, and the daily experience overlay.
void BuildGarageRewards(engine::GameObject* content, RewardsChecker* checker);

} // namespace content
