/*
 * Drives two carousels whose shown item is the setting itself. Stepping the sound carousel stores
 * the clip's name and passes the clip to the inbox client; stepping the push carousel sends the
 * level through that client. Both pages first move their carousel to the current setting when
 * activated, the sounds at once and the push levels on the next frame. Flags keep that first
 * positioning from being heard or sent.
 */
#include "social/SettingsPage.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "social/InboxManager.h"
#include "social/InboxUIHandler.h"
#include "ui/GuiManager.h"

engine::GameObject* InboxCarousel::Show(int i) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return nullptr;
    // The remainder of a negative number is negative in C++, hence the second round: with 4 items,
    // -1 gives -1, then 3, then 3, and 4 gives 0.
    index = ((i % n) + n) % n;
    for (int k = 0; k < n; ++k)
        if (items[static_cast<std::size_t>(k)]) items[static_cast<std::size_t>(k)]->SetActive(k == index);
    // Null if the reference at this place is empty, so callers test the result.
    return items[static_cast<std::size_t>(index)].get();
}

// ---- sounds

SettingsPage::SettingsPage() {
    RegisterMessage("GoNext", &SettingsPage::GoNext);
    RegisterMessage("GoBack", &SettingsPage::GoBack);
    RegisterMessage("ShowNotificationInfo", &SettingsPage::ShowNotificationInfo);
}

// The cached audio source is not copied; the copy looks up its own on first use.
SettingsPage::SettingsPage(const SettingsPage& o)
    : Behaviour(o), notificationInfoPage(o.notificationInfoPage), checkbox(o.checkbox), sounds(o.sounds) {}

engine::AudioSource* SettingsPage::audio() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    return _audio.get();
}

void SettingsPage::OnActivated() {
    if (InboxUIHandler* inbox = InboxUIHandler::instance()) inbox->Reset();
    // The stored sound shows first, without being heard.
    const std::string chosen = PlayerPrefsWrapper::GetString("InboxNotificationSound", "");
    // If no item carries the stored name the first one is shown, and OnSelectItem then stores it
    // as the choice. If several carry it, the last wins.
    int at = 0;
    for (std::size_t i = 0; i < sounds.items.size(); ++i)
        if (auto* s = sounds.items[i] ? sounds.items[i]->GetComponent<NotificationSound>() : nullptr; s && s->sound && s->sound->name() == chosen)
            at = static_cast<int>(i);
    if (engine::GameObject* item = sounds.Show(at)) OnSelectItem(item);
}

void SettingsPage::OnDeactivated() { preview = false; }

void SettingsPage::GoNext() {
    // Must be set before OnSelectItem, whose PreviewSound plays the clip just when this is true.
    preview = true;
    if (engine::GameObject* item = sounds.Show(sounds.index + 1)) OnSelectItem(item);
}

void SettingsPage::GoBack() {
    preview = true;
    if (engine::GameObject* item = sounds.Show(sounds.index - 1)) OnSelectItem(item);
}

void SettingsPage::OnSelectItem(engine::GameObject* item) {
    auto* sound = item ? item->GetComponent<NotificationSound>() : nullptr;
    if (!sound || !sound->sound) {
        Debug::LogError("OnSelectItem - no notif sound exist");
        return;
    }
    if (InboxManager* client = InboxManager::instance()) client->notifClip = sound->sound;
    // The clip's name is the key OnActivated searches for, so renaming a clip loses the player's
    // choice.
    PlayerPrefsWrapper::SetString("InboxNotificationSound", sound->sound->name());
    PreviewSound(sound->sound);
}

void SettingsPage::PreviewSound(std::shared_ptr<engine::AudioClip> clip) {
    if (engine::AudioSource* source = audio(); source && preview) {
        source->clip = std::move(clip);
        source->Play();
    }
    // Cleared whether or not a source was found, so one arrow press allows one preview at most.
    preview = false;
}

void SettingsPage::ShowNotificationInfo() {
    if (!notificationInfoPage) return;
    // A copy is pushed, so the template stays available for the next opening.
    engine::GameObject* copy = engine::Instantiate(notificationInfoPage.get());
    copy->SetName(notificationInfoPage->name());
    copy->SetActive(true);
    GuiManager::PushGui(copy, "");
}

void SettingsPage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(notificationInfoPage);
    map.Remap(checkbox);
    map.Remap(sounds.items);
}

// ---- push level

PushNotificationSettings::PushNotificationSettings() {
    RegisterMessage("GoNext", &PushNotificationSettings::GoNext);
    RegisterMessage("GoBack", &PushNotificationSettings::GoBack);
}

PushNotificationSettings::PushNotificationSettings(const PushNotificationSettings& o) : Behaviour(o), levels(o.levels) {}

void PushNotificationSettings::OnActivated() { update = true; }

void PushNotificationSettings::OnSelectItem(engine::GameObject* item) {
    // Until Setup has matched the client's level, a selection is not sent; it asks for another
    // Setup instead.
    if (!initialzed) {
        update = true;
        return;
    }
    auto* level = item ? item->GetComponent<PushState>() : nullptr;
    // lastState is shared by all instances, and a level equal to it is not sent again.
    if (!level || level->state == lastState) return;
    if (InboxManager* client = InboxManager::instance()) client->SetPushNotificationState(level->state);
    lastState = level->state;
}

void PushNotificationSettings::OnFrame() {
    if (!update) return;
    // Cleared before Setup, so one request leads to one run.
    update = false;
    Setup();
}

// Shows the item whose state equals the client's level, or NOTIFICAITION_ALL without a client. It
// calls Show directly and not OnSelectItem, so nothing goes back to the server. If no item
// matches, initialzed stays as it was.
void PushNotificationSettings::Setup() {
    InboxManager* client = InboxManager::instance();
    const int level = client ? client->pushState : NOTIFICAITION_ALL;
    for (std::size_t i = 0; i < levels.items.size(); ++i) {
        auto* p = levels.items[i] ? levels.items[i]->GetComponent<PushState>() : nullptr;
        if (!p || p->state != level) continue;
        lastState = level;
        initialzed = true;
        levels.Show(static_cast<int>(i));
        return;
    }
}

void PushNotificationSettings::GoNext() {
    if (engine::GameObject* item = levels.Show(levels.index + 1)) OnSelectItem(item);
}

void PushNotificationSettings::GoBack() {
    if (engine::GameObject* item = levels.Show(levels.index - 1)) OnSelectItem(item);
}

// The next activation has to match the client's level again before choices are sent.
void PushNotificationSettings::OnDeactivated() { initialzed = false; }

void PushNotificationSettings::RemapReferences(const engine::ReferenceMap& map) { map.Remap(levels.items); }
