/*
 * Keeps the pending-gift badge in step with the gifting page. Inbox and fetch events trigger a
 * recount from the page's received gifts, while OnNewNotification supplies its own count and
 * applies it after a delay. Both paths end in OnUpdate, which hides the badge or fills its label.
 */
#include "social/GiftsCount.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UILabel.h"
#include "social/GiftingPage.h"
#include "social/InboxManager.h"

namespace {

int PendingCount() {
    const GiftingPage* page = GiftingPage::Instance();
    return page ? page->totalPendingGiftsCount() : 0;
}

// Depth-first search that includes the starting object. An object with the right name ends the
// search of its branch, even if it carries no UILabel.
engine::UILabel* FindLabel(engine::Transform* t) {
    if (t->gameObject()->name() == "notif_label") return t->gameObject()->GetComponent<engine::UILabel>();
    for (int i = 0; i < static_cast<int>(t->childCount()); ++i)
        if (engine::UILabel* label = FindLabel(t->GetChild(i))) return label;
    return nullptr;
}

} // namespace

// A count of zero or less hides the badge. Without a label, the badge's visibility is left as it
// was.
void ShowGiftsCount::OnUpdate(int count, bool anim) {
    if (!notif) return;
    if (count <= 0) {
        notif->SetActive(false);
        return;
    }
    engine::UILabel* label = FindLabel(notif->transform());
    if (!label) return;
    notif->SetActive(true);
    auto* source = notif->GetComponent<engine::AudioSource>();
    if (source) source->mute = false;
    label->SetText(std::to_string(count));
    auto* animation = notif->GetComponent<engine::Animation>();
    if (!anim || !animation) return;
    if (source) source->clip = giftsound;
    animation->Play("notification");
}

void ShowGiftsCount::UpdateNotif() {
    // Without a page the badge is left alone, whereas OnNewGiftRecieved would count 0 and hide it.
    if (GiftingPage::Instance()) OnUpdate(PendingCount(), false);
}

void ShowGiftsCount::OnNewGiftRecieved(bool anim) { OnUpdate(PendingCount(), anim); }

void ShowGiftsCount::OnNewNotification(int count, bool anim) {
    // A newer notification replaces one still waiting: counts 2 and 3 arriving within half a
    // second show just 3.
    StopAllRoutines();
    StartRoutine(UpdateLater(count, anim));
}

engine::Routine ShowGiftsCount::UpdateLater(int count, bool anim) {
    co_await engine::WaitForSeconds(0.5f);
    OnUpdate(count, anim);
}

void ShowGiftsCount::OnActivated() {
    newGift_ = InboxManager::OnNewGiftRecieved.Subscribe([this](bool anim) { OnNewGiftRecieved(anim); });
    received_ = GiftingPage::OnReceiveItems.Subscribe([this] { OnNewGiftRecieved(false); });
    // Catches up with changes made while this object was inactive and unsubscribed.
    UpdateNotif();
}

void ShowGiftsCount::OnDeactivated() {
    newGift_.Reset();
    received_.Reset();
}

void ShowGiftsCount::RemapReferences(const engine::ReferenceMap& map) { map.Remap(notif); }
