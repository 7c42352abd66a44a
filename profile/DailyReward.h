#pragma once
// The five-day daily reward popup: earlier days dark and ticked, the day being given lit, later
// days dark; each slot shows the scoring table's coins of its day.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class DailyReward : public engine::Behaviour {
public:
    struct DayGui {
        engine::Ref<engine::GameObject> dark;   // darkens a slot that is not the day given
        engine::Ref<engine::GameObject> tick;   // marks a day already given
        engine::Ref<engine::UILabel> price;
    };

    DailyReward();
    DailyReward(const DailyReward&) = default;

    std::vector<DayGui> Dayes;
    std::string productId;
    bool claimClicked = false;

    // Marks the slots for the day counted from 1, held within the slots.
    void SetDay(int day);
    void Claim();
    void setDay1() { SetDay(0); }
    void setDay2() { SetDay(1); }
    void setDay3() { SetDay(2); }
    void setDay4() { SetDay(3); }
    void setDay5() { SetDay(4); }

    // The coins shown on slot 1 … 5 (the scoring table's daily values).
    static int CoinsOfSlot(int slot);

protected:
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
