#pragma once
// The monthly return meter of the garage: reward days out of 30 as a label and a bar, redrawn
// from the stored counter; a click opens the return-reward page.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UILabelDynamic;
class progressBarGUI;

class RewardMeter : public engine::Behaviour {
public:
    RewardMeter();
    RewardMeter(const RewardMeter&) = default;

    static inline engine::Ref<RewardMeter> instance;

    std::string rewardKey = "RewardDays";
    int _max = 30;
    engine::Ref<UILabelDynamic> pbLabel_MonthlyReturn;
    engine::Ref<progressBarGUI> pbGui_MonthlyReturn;

    void Refresh();
    void OnClick();
    // days / max × 100, a half going to the even neighbour (unclamped).
    static int ProgressOf(int days, int max);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine Redraw();
    engine::RoutineHandle redraw_;
};
