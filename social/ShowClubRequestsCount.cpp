/*
 * Repaints the badge from the present size of the inbox's join request list, once on activation
 * and again at each request event, so it keeps no count of its own.
 */
#include "social/ShowClubRequestsCount.h"

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "social/InboxManager.h"

void ShowClubRequestsCount::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(notif);
    map.Remap(notif_animation);
}

void ShowClubRequestsCount::OnActivated() {
    const engine::Ref<ShowClubRequestsCount> self(this);
    // The callback goes through a Ref and tests it, so a notice does nothing once that Ref yields
    // null.
    notice_ = InboxManager::OnNewClubRequestRecieved.Subscribe([self] {
        if (auto* badge = self.get()) badge->OnNotice();
    });
    OnNotice();
}

void ShowClubRequestsCount::OnDeactivated() { notice_.Reset(); }

void ShowClubRequestsCount::OnNotice() {
    auto* inbox = InboxManager::instance();
    ShowCount(inbox ? static_cast<int>(inbox->clubJoinRequests.size()) : 0);
}

void ShowClubRequestsCount::ShowCount(int count) {
    auto* badge = notif.get();
    if (!badge) return;
    if (count <= 0) {
        badge->SetActive(false);
        return;
    }
    auto* found = ZDUtiles::findChildByName(badge, "notif_label");
    auto* label = found ? found->GetComponent<engine::UILabel>() : nullptr;
    // Without a label the badge keeps the visibility it had; only a count of 0 or less hides it
    // before this point.
    if (!label) return;
    label->SetText(std::to_string(count));
    if (auto* animation = notif_animation.get()) animation->SetEnabled(false);
    badge->SetActive(true);
}
