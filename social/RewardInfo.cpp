/*
 * Switches a panel between three reward descriptions according to the player's club. On start the
 * state held by the club manager picks the view, and the same view methods are registered as
 * messages. The views share one progress bar: the owner's view runs a routine that steps it up to
 * a target worked out from the club's points, the member's view leaves it at zero and the default
 * view hides it.
 */
#include "social/RewardInfo.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "race_view/hud/progressBarGUI.h"
#include "social/ClubPageRules.h"
#include "social/DriftClubManager.h"

namespace {

void ShowRewardPart(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

} // namespace

RewardInfo::RewardInfo() {
    RegisterMessage("CloseInfo", &RewardInfo::CloseInfo);
    RegisterMessage("showOwnerInfo", &RewardInfo::showOwnerInfo);
    RegisterMessage("showMemberInfo", &RewardInfo::showMemberInfo);
    RegisterMessage("showDefaultInfo", &RewardInfo::showDefaultInfo);
}

void RewardInfo::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(progress);
    map.Remap(ownerReward);
    map.Remap(memberReward);
    map.Remap(defaultReward);
}

void RewardInfo::OnStart() {
    if (!progress) progress = gameObject()->GetComponentInChildren<progressBarGUI>(true);
    auto* manager = DriftClubManager::instance();
    // Without a manager no view is chosen and the parts stay as they were.
    if (!manager) return;
    // The missing club is tested first because the ownership test dereferences both joinedClub and
    // club_info.
    if (!manager->joinedClub || !manager->joinedClub->club_info) showDefaultInfo();
    else if (club_rules::IsOwner(*manager->joinedClub->club_info)) showOwnerInfo();
    else showMemberInfo();
}

void RewardInfo::showOwnerInfo() {
    ShowRewardPart(defaultReward, false);
    ShowRewardPart(memberReward, false);
    ShowRewardPart(ownerReward, true);
    auto* bar = progress.get();
    if (!bar) return;
    bar->gameObject()->SetActive(true);
    bar->progress = 0;
    auto* manager = DriftClubManager::instance();
    const int points = manager && manager->joinedClub && manager->joinedClub->club_info ? manager->joinedClub->club_info->point : 0;
    progressToReach = club_pages::ProgressToReach(points);
    // A Fill still running from an earlier call would step the same bar alongside the new one, so
    // it is stopped first.
    StopAllRoutines();
    StartRoutine(Fill());
}

// Steps the bar by one, then waits progressFillSpeed seconds, so a larger value fills more slowly.
// With a target of 3 the bar shows 1, 2, 3 and the loop ends after the third wait. The reference
// is tested again after the wait because the bar may have gone meanwhile.
engine::Routine RewardInfo::Fill() {
    do {
        if (auto* bar = progress.get()) ++bar->progress;
        co_await engine::WaitForSeconds(progressFillSpeed);
    } while (progress && progress->progress < progressToReach);
}

void RewardInfo::showMemberInfo() {
    ShowRewardPart(defaultReward, false);
    ShowRewardPart(ownerReward, false);
    ShowRewardPart(memberReward, true);
    if (auto* bar = progress.get()) {
        bar->gameObject()->SetActive(true);
        bar->progress = 0;
    }
}

void RewardInfo::showDefaultInfo() {
    ShowRewardPart(ownerReward, false);
    ShowRewardPart(memberReward, false);
    if (auto* bar = progress.get()) bar->gameObject()->SetActive(false);
    ShowRewardPart(defaultReward, true);
}

void RewardInfo::CloseInfo() {
    engine::Transform* top = transform()->root();
    engine::Destroy(top->gameObject());
}
