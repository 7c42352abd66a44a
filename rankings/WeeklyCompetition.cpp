/*
 * Runs the weekly panel's label and buttons. The static selected picks one of three static reward
 * slots, and a claim hands that reward out together with a callback, which hides the leaderboard
 * view's claim button if the same board is still in view. The time left is not counted here but
 * copied every frame from the label of the WeeklyLeaderboard found at start.
 */
#include "rankings/WeeklyCompetition.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "rankings/LeaderBoardView2.h"
#include "rankings/WeeklyLeaderboard.h"
#include "startup/GetTimeEvent.h"
#include "ui/GuiManager.h"

WeeklyCompetition::WeeklyCompetition() {
    RegisterMessage("OnRules", &WeeklyCompetition::OnRules);
    RegisterMessage("OnClaim", &WeeklyCompetition::OnClaim);
    RegisterMessage("OnLastWeekResult", &WeeklyCompetition::OnLastWeekResult);
}

void WeeklyCompetition::OnStart() {
    if (timeLeft) timeLeft->SetText("");
    wl = engine::FindObjectOfType<WeeklyLeaderboard>();
    // The weekly button is looked up only here, so if the scene has none at this moment the label
    // stays blank.
    update = static_cast<bool>(wl);
}

void WeeklyCompetition::OnFrame() {
    if (update && wl && wl->timeLeft && timeLeft) timeLeft->SetText(wl->timeLeft->text());
}

void WeeklyCompetition::OnRules() { GuiManager::ShowWeeklyRules(gameObject()); }

std::string WeeklyCompetition::getProductId(const MergedReward& reward) {
    if (reward.Merged.empty() || reward.Merged.back().Rewards.empty()) return "";
    // Entries holding [A, B] and then [C, D] give C.
    return reward.Merged.back().Rewards.front();
}

void WeeklyCompetition::OnClaim() {
    std::optional<MergedReward>* slot = nullptr;
    if (selected == "friends") slot = &lastWeekFriendsRewards;
    else if (selected == "country") slot = &lastWeekCountryRewards;
    else if (selected == "overall") slot = &lastWeekOverallRewards;
    if (!slot) {
        Debug::LogError("unalble to find selected " + selected);
        return;
    }
    // Here the board is known but its optional is empty, meaning nothing waits to be claimed.
    if (!*slot) {
        Debug::LogError("WeeklyCompetition : no " + selected + " reward to claim");
        return;
    }
    // The answer may arrive after this panel is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    engine::Ref<WeeklyCompetition> self = this;
    auto done = [self](const std::string& type) {
        if (self) self->onclaimSucess(type);
    };
    if (ClaimWeekly) {
        ClaimWeekly(**slot, getProductId(**slot), done);
    } else if (RewardsChecker* checker = RewardsChecker::instance.get()) {
        checker->ClaimWeekly(**slot, getProductId(**slot), done);
    } else {
        Debug::LogError("WeeklyCompetition : no rewards checker to claim with");
    }
}

void WeeklyCompetition::onclaimSucess(const std::string& type) {
    // The board in view may have changed while the claim was running; the claim button then
    // belongs to another board and must stay.
    if (type != selected) {
        Debug::LogError("selected id " + selected + " not " + type);
        return;
    }
    if (LeaderBoardView2* view = LeaderBoardView2::instance.get())
        if (view->claimButton) view->claimButton->SetActive(false);
}

void WeeklyCompetition::OnLastWeekResult() {
    if (GetTimeEvent::last_score != 0) {
        if (!engine::GameObject::Find("last_week_result")) GuiManager::PushGui("last_week_result", "weekly_competition");
    } else {
        GuiManager::PushGui("Messages/Weekly_notplayed", "weekly_competition");
    }
}

void WeeklyCompetition::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(timeLeft);
    map.Remap(wl);
}
