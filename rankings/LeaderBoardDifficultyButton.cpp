/*
 * Keeps difficulty tabs in step with the leaderboard view. A tab enters allInstances in OnStart
 * and leaves it when destroyed. A click hands the object's name to the view as the difficulty, and
 * DoSelect later has the listed tabs compare their names with the view's value again.
 */
#include "rankings/LeaderBoardDifficultyButton.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "rankings/LeaderBoardView.h"
#include "rankings/ToggleLooks.h"

std::vector<engine::Ref<leaderBoardDifficultyButton>> leaderBoardDifficultyButton::allInstances;

leaderBoardDifficultyButton::leaderBoardDifficultyButton() {
    RegisterMessage("OnClick", &leaderBoardDifficultyButton::OnClick);
}

void leaderBoardDifficultyButton::OnStart() {
    Debug::LogError("===================== is this ever used ????????????????????????????");
    allInstances.push_back(this);
    updateSelect();
}

void leaderBoardDifficultyButton::OnDestroyed() {
    // Removes this tab and, in the same pass, entries whose Ref has become empty.
    allInstances.erase(std::remove_if(allInstances.begin(), allInstances.end(),
                                      [this](const auto& t) { return !t || t.get() == this; }),
                       allInstances.end());
}

void leaderBoardDifficultyButton::OnClick() {
    if (leaderBoardView) leaderBoardView->SetDifficulty(gameObject()->name());
}

void leaderBoardDifficultyButton::doSelect(bool selected) { ToggleLooks::Show(gameObject(), selected); }

void leaderBoardDifficultyButton::updateSelect() {
    doSelect(leaderBoardView && leaderBoardView->Difficulty() == gameObject()->name());
}

void leaderBoardDifficultyButton::DoSelect() {
    // Loops over a copy, so a tab joining or leaving the list meanwhile cannot invalidate the
    // iteration.
    const auto tabs = allInstances;
    for (const auto& tab : tabs)
        if (tab) tab->updateSelect();
}

void leaderBoardDifficultyButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(leaderBoardView); }
