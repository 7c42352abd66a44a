/*
 * Shows a stored day count as a label and a bar, and opens a page on click. Creation fills both
 * with placeholders and registers the component in the static instance; start and later Refresh
 * calls redraw them from the stored counter.
 */
#include "profile/RewardMeter.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "race_view/hud/progressBarGUI.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"

RewardMeter::RewardMeter() { RegisterMessage("OnClick", &RewardMeter::OnClick); }

void RewardMeter::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(pbLabel_MonthlyReturn);
    map.Remap(pbGui_MonthlyReturn);
}

void RewardMeter::OnCreate() {
    if (auto* label = pbLabel_MonthlyReturn.get()) label->SetTextKey("-");
    if (auto* bar = pbGui_MonthlyReturn.get()) bar->progress = 0;
    instance = this;
}

void RewardMeter::OnDestroyed() {
    // A destroyed meter clears the registration only while it is its own, so a newer meter stays
    // reachable.
    if (instance.get() == this) instance = nullptr;
}

void RewardMeter::OnStart() { Refresh(); }

int RewardMeter::ProgressOf(int days, int max) {
    // Avoids a division by zero. Otherwise 10 of 30 days gives 33.3, rounded to 33.
    if (max <= 0) return 0;
    return engine::Mathf::RoundToInt(static_cast<float>(days) / static_cast<float>(max) * 100.0f);
}

void RewardMeter::Refresh() {
    StopRoutine(redraw_);
    redraw_ = StartRoutine(Redraw());
}

engine::Routine RewardMeter::Redraw() {
    const int days = PlayerPrefsWrapper::GetInt(rewardKey, 0);
    if (auto* label = pbLabel_MonthlyReturn.get()) label->SetTextKey(std::to_string(days) + "/" + std::to_string(_max));
    if (auto* bar = pbGui_MonthlyReturn.get()) bar->progress = ProgressOf(days, _max);
    co_return;
}

void RewardMeter::OnClick() {
    if (engine::GameObject::Find("ProfileCarsGui")) return;
    GuiManager::SetGui(std::string("ProfileCarsGui"), "");
}
