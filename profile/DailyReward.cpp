#include "profile/DailyReward.h"

#include <algorithm>

#include "engine/GameObject.h"

DailyReward::DailyReward() { RegisterMessage("Claim", &DailyReward::Claim); }

int DailyReward::RewardOf(int slotIndex) {
    static constexpr int kFirstDays[] = {50, 100, 200, 400};
    if (slotIndex < 0) return kFirstDays[0];
    return slotIndex < 4 ? kFirstDays[slotIndex] : 600;
}

int DailyReward::SetDay(int dayIndex) {
    const int last = static_cast<int>(daySlots.size()) - 1;
    const int index = std::clamp(dayIndex - 1, 0, std::max(last, 0));
    for (int i = 0; i <= last; ++i) {
        if (auto* overlay = daySlots[static_cast<std::size_t>(i)].overlay.get()) overlay->SetActive(i != index);
        if (auto* tick = daySlots[static_cast<std::size_t>(i)].tick.get()) tick->SetActive(i < index);
    }
    reward = RewardOf(index);
    return reward;
}

void DailyReward::Claim() {
    claimed = true;
    engine::Destroy(gameObject());
}

void DailyReward::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& slot : daySlots) {
        map.Remap(slot.overlay);
        map.Remap(slot.tick);
    }
}
