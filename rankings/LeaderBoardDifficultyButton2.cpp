/*
 * Links the leaderboard's tabs with the view's board type. A click stores the tab's type in the
 * view, brings up its page through the grid and, for weekly boards, sets the prizes. Redrawing
 * goes the other way: DoSelect has the listed tabs read the type back from the view.
 */
#include "rankings/LeaderBoardDifficultyButton2.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "rankings/LeaderBoardView2.h"
#include "rankings/ToggleLooks.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"

std::vector<engine::Ref<leaderBoardDifficultyButton2>> leaderBoardDifficultyButton2::allInstances;

leaderBoardDifficultyButton2::leaderBoardDifficultyButton2() {
    RegisterMessage("OnClick", &leaderBoardDifficultyButton2::OnClick);
}

bool leaderBoardDifficultyButton2::IsWeekly(LeaderboardType type) {
    return type == LeaderboardType::WeeklyFriends || type == LeaderboardType::WeeklyOverall ||
           type == LeaderboardType::WeeklyCountry;
}

void leaderBoardDifficultyButton2::OnStart() {
    allInstances.push_back(this);
    updateSelect();
}

void leaderBoardDifficultyButton2::OnDestroyed() {
    allInstances.erase(std::remove_if(allInstances.begin(), allInstances.end(),
                                      [this](const auto& t) { return !t || t.get() == this; }),
                       allInstances.end());
}

void leaderBoardDifficultyButton2::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(typeLabel);
    map.Remap(offset);
    map.Remap(leaderBoardView);
}

void leaderBoardDifficultyButton2::OnClick() {
    if (!leaderBoardView) return;
    // Comes first, because updateSelect reads the type back from the view.
    leaderBoardView->SetLType(lType);
    if (leaderBoardView->grid && offset) leaderBoardView->grid->ForceSelected(offset.get());
    if (IsWeekly(lType)) leaderBoardView->SetRewards(lType);
}

void leaderBoardDifficultyButton2::doSelect(bool selected) {
    ToggleLooks::Show(gameObject(), selected);
    if (typeLabel) typeLabel->gameObject()->SetActive(selected);
    // Only a selected weekly tab touches the prizes, so unselected tabs refreshed in the same
    // DoSelect pass cannot overwrite them.
    if (selected && IsWeekly(lType) && leaderBoardView) leaderBoardView->SetRewards(lType);
}

void leaderBoardDifficultyButton2::updateSelect() {
    doSelect(leaderBoardView && leaderBoardView->LType() == lType);
}

void leaderBoardDifficultyButton2::DoSelect() {
    // A copy, as the list may change while tabs are redrawn.
    const auto tabs = allInstances;
    for (const auto& tab : tabs)
        if (tab) tab->updateSelect();
}
