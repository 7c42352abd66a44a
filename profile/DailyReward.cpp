/*
 * Writes each slot's price once at start, moves the lit slot on request, and passes a claim to the
 * shared RewardsChecker before the popup destroys itself. The claimClicked flag links Claim to
 * OnDestroyed. It lets the teardown tell a claimed popup from one that went away unclaimed, which
 * brings the rewards button back.
 */
#include "profile/DailyReward.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "profile/RewardsChecker.h"
#include "startup/ScoreConfig.h"

DailyReward::DailyReward() { RegisterMessage("Claim", &DailyReward::Claim); }

int DailyReward::CoinsOfSlot(int slot) {
    switch (slot) {
    case 1: return ScoreConfig::daily_1_coins;
    case 2: return ScoreConfig::daily_2_coins;
    case 3: return ScoreConfig::daily_3_coins;
    case 4: return ScoreConfig::daily_4_coins;
    case 5: return ScoreConfig::daily_5_coins;
    default: return 0;
    }
}

void DailyReward::OnStart() {
    for (std::size_t i = 0; i < Dayes.size(); ++i)
        if (auto* label = Dayes[i].price.get()) label->SetText(std::to_string(CoinsOfSlot(static_cast<int>(i) + 1)));
}

void DailyReward::SetDay(int day) {
    const int last = static_cast<int>(Dayes.size()) - 1;
    if (last < 0) return;
    // With five slots, day 3 gives index 2: slots 0 and 1 are dark and ticked, slot 2 is lit,
    // slots 3 and 4 are dark only. Day 9 is held at index 4.
    const int index = std::clamp(day - 1, 0, last);
    for (int i = 0; i <= last; ++i) {
        const DayGui& slot = Dayes[static_cast<std::size_t>(i)];
        if (auto* dark = slot.dark.get()) dark->SetActive(i != index);
        if (auto* tick = slot.tick.get()) tick->SetActive(i < index);
    }
}

void DailyReward::Claim() {
    if (RewardsChecker* checker = RewardsChecker::instance.get()) checker->Claim(productId);
    // Must be set before the destroy, or OnDestroyed would treat the popup as unclaimed.
    claimClicked = true;
    engine::Destroy(gameObject());
}

void DailyReward::OnDestroyed() {
    if (claimClicked) return;
    Debug::Log("Destroy  RewardClaimGui ");
    RewardsChecker* checker = RewardsChecker::instance.get();
    if (checker && !checker->claimSucceed)
        if (auto* button = checker->checkRewardsButton.get()) button->SetActive(true);
}

void DailyReward::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& slot : Dayes) {
        map.Remap(slot.dark);
        map.Remap(slot.tick);
        map.Remap(slot.price);
    }
}
