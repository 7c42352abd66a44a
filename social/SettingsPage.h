#pragma once
// The inbox's settings page: a carousel of notification sounds (the chosen one heard when the
// player picks it, used at once for the badge and stored), a carousel of push levels (none,
// friends only, all) whose choice goes to the inbox server, and the notifications' information
// screen. The carousels step through their items with arrows.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}

class NotificationSound : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> sound;
};

class PushState : public engine::Behaviour {
public:
    int state = 0;   // PushNotificationState
};

// A row of items of which one shows; the arrows step through them and tell the owner.
struct InboxCarousel {
    std::vector<engine::Ref<engine::GameObject>> items;
    int index = 0;
    // Shows item i (wrapped) alone; the shown item.
    engine::GameObject* Show(int i);
};

class SettingsPage : public engine::Behaviour {
public:
    SettingsPage();
    SettingsPage(const SettingsPage& o);

    bool preview = false;
    engine::Ref<engine::GameObject> notificationInfoPage;   // the information screen's template
    engine::Ref<engine::GameObject> checkbox;
    InboxCarousel sounds;

    engine::AudioSource* audio();
    void OnSelectItem(engine::GameObject* item);
    void GoNext();
    void GoBack();
    void ShowNotificationInfo();
    void PreviewSound(std::shared_ptr<engine::AudioClip> clip);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::AudioSource> _audio;
};

class PushNotificationSettings : public engine::Behaviour {
public:
    PushNotificationSettings();
    PushNotificationSettings(const PushNotificationSettings& o);

    static inline int lastState = -1;
    InboxCarousel levels;
    bool initialzed = false;
    bool update = false;

    void OnSelectItem(engine::GameObject* item);
    void Setup();
    void GoNext();
    void GoBack();

protected:
    void OnActivated() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
