#pragma once
// The daily reward popup: a row of day slots, the current one lit, earlier ones ticked.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class DailyReward : public engine::Behaviour {
public:
    struct DaySlot {
        engine::Ref<engine::GameObject> overlay;   // darkens a slot that is not today's
        engine::Ref<engine::GameObject> tick;      // marks a day already claimed
    };

    DailyReward();
    DailyReward(const DailyReward&) = default;

    std::vector<DaySlot> daySlots;
    std::string productId;
    int reward = 0;
    bool claimed = false;

    // Lights the slot of dayIndex (counted from 1, clamped) and returns its reward.
    int SetDay(int dayIndex);
    void Claim();

    static int RewardOf(int slotIndex);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
