/*
 * Paints inbox counts on badge objects and hides a badge whose count is 0 or less. The button's
 * badge gets its count from the notification event through a restartable delay, while the first
 * batch of messages only raises a flag that the next frame turns into a repaint. The badges per
 * kind ignore the event's numbers and ask the inbox client for their own count each time. Both
 * sorts subscribe on activation, paint once at that point, and drop their event tokens on
 * deactivation.
 */
#include "social/ShowInboxCount.h"

#include <string>

#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UILabel.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "startup/Manager.h"

namespace {

engine::UILabel* BadgeLabel(engine::GameObject* notif) {
    return ZDUtiles::findChildByName<engine::UILabel>(notif->transform(), "notif_label");
}

// The text is compared first, so a repeated count does not set the label again.
void SetCount(engine::UILabel* label, int count) {
    const std::string text = std::to_string(count);
    if (label->text() != text) label->SetText(text);
}

} // namespace

// ---- the inbox button's badge

ShowInboxCount::ShowInboxCount() { RegisterMessage("Show", &ShowInboxCount::Show); }

void ShowInboxCount::OnActivated() {
    // Both components are looked up on the badge object at each activation, which is how a copy
    // gets its own: the copy constructor takes over only notif.
    if (notif) {
        notif_audio = notif->GetComponent<engine::AudioSource>();
        notif_animation = notif->GetComponent<engine::Animation>();
    }
    notification_ = InboxManager::OnNewNotification.Subscribe([this](int c, bool a) { OnNewNotification(c, a); });
    // Only the first batch matters. The flag initialized stays set across deactivation, so later
    // batches return at once; the repaint itself is left to OnFrame.
    messages_ = InboxManager::OnReceiveIMMessages.Subscribe([this](const std::vector<IMMessage>&) {
        if (initialized) return;
        initialized = true;
        update = true;
    });
    if (InboxManager* client = InboxManager::instance()) OnUpdate(client->totalNotificationCount(), false);
}

void ShowInboxCount::OnDeactivated() {
    notification_.Reset();
    messages_.Reset();
}

void ShowInboxCount::OnNewNotification(int count, bool anim) {
    // A new notice cancels the waiting one, so a burst ends in one update with the last values.
    // Notices at 0 s and 0.3 s give a single update at about 0.8 s, with the count and the anim
    // flag of the second.
    StopAllRoutines();
    StartRoutine(Delayed(count, anim));
}

engine::Routine ShowInboxCount::Delayed(int count, bool anim) {
    co_await engine::WaitForSeconds(kWait);
    OnUpdate(count, anim);
}

void ShowInboxCount::OnFrame() {
    if (!update) return;
    // Cleared before the repaint, so one request leads to one repaint.
    update = false;
    if (notif_audio) notif_audio->mute = true;
    if (InboxManager* client = InboxManager::instance()) OnUpdate(client->totalNotificationCount(), false);
}

void ShowInboxCount::OnUpdate(int count, bool anim) {
    if (!notif) return;
    if (count <= 0) {
        notif->SetActive(false);
        return;
    }
    engine::UILabel* label = BadgeLabel(notif.get());
    if (!label) return;
    notif->SetActive(true);
    if (notif_audio) notif_audio->mute = false;
    SetCount(label, count);
    // No animation plays before the first batch of messages has arrived, even if the notice asks
    // for it.
    if (initialized && anim && notif_animation) {
        if (notif_audio)
            if (InboxManager* client = InboxManager::instance()) notif_audio->clip = client->notifClip;
        notif_animation->Play("notification");
    }
}

void ShowInboxCount::Show() {
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->Show();
}

// The audio and animation references need no remapping, since OnActivated finds them again from
// notif.
void ShowInboxCount::RemapReferences(const engine::ReferenceMap& map) { map.Remap(notif); }

// ---- counts inside the screen

int ShowKindCount::Count() const {
    InboxManager* client = InboxManager::instance();
    if (!client) return 0;
    switch (kind) {
    case Kind::Requests: return client->totalRequestsCount();
    case Kind::UnreadMessages: return client->totalUnreadMsgsCount();
    case Kind::UnreadNews: return client->totalUnreadNewsCount();
    }
    return 0;
}

void ShowKindCount::OnActivated() {
    // The unread news badge must not subscribe or count until the menu manager exists; the other
    // kinds start at once.
    if (kind == Kind::UnreadNews && !Manager::Instance()) {
        StartRoutine(WaitForManager());
        return;
    }
    // The event's own count is dropped because it is not specific to this badge's kind.
    notification_ = InboxManager::OnNewNotification.Subscribe([this](int, bool) { OnUpdate(Count(), true); });
    OnUpdate(Count(), true);
}

// Looks once per frame for the manager, then does the same subscription and first paint as
// OnActivated.
engine::Routine ShowKindCount::WaitForManager() {
    while (!Manager::Instance()) co_await engine::NextFrame();
    notification_ = InboxManager::OnNewNotification.Subscribe([this](int, bool) { OnUpdate(Count(), true); });
    OnUpdate(Count(), true);
}

void ShowKindCount::OnDeactivated() { notification_.Reset(); }

void ShowKindCount::OnUpdate(int count, bool anim) {
    if (!notif) return;
    if (count <= 0) {
        notif->SetActive(false);
        return;
    }
    engine::UILabel* label = BadgeLabel(notif.get());
    if (!label) return;
    SetCount(label, count);
    if (auto* animation = notif->GetComponent<engine::Animation>()) animation->SetEnabled(anim);
    notif->SetActive(true);
}

void ShowKindCount::RemapReferences(const engine::ReferenceMap& map) { map.Remap(notif); }

// ---- the button

LoadInbox::LoadInbox() { RegisterMessage("OnClick", &LoadInbox::OnClick); }

void LoadInbox::OnClick() {
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->Show();
}
