#pragma once
// Badges of the inbox: on the button that opens it (requests plus unread messages, with the
// "notification" clip and the chosen sound when something new arrives, half a second after the
// last notice) and per kind inside the screen; LoadInbox is the button that opens the inbox.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
class AudioSource;
}

class ShowInboxCount : public engine::Behaviour {
public:
    ShowInboxCount();
    ShowInboxCount(const ShowInboxCount& o) : Behaviour(o), notif(o.notif) {}

    static constexpr float kWait = 0.5f;
    engine::Ref<engine::GameObject> notif;
    engine::Ref<engine::AudioSource> notif_audio;
    engine::Ref<engine::Animation> notif_animation;
    bool initialized = false;
    bool update = false;

    void OnNewNotification(int count, bool anim);
    void OnUpdate(int count, bool anim);
    // Opens the inbox.
    void Show();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Delayed(int count, bool anim);
    engine::EventToken notification_, messages_;
};

// A count inside the inbox screen; hidden without an inbox client.
class ShowKindCount : public engine::Behaviour {
public:
    enum class Kind { Requests, UnreadMessages, UnreadNews };
    ShowKindCount() = default;
    ShowKindCount(const ShowKindCount& o) : Behaviour(o), notif(o.notif), kind(o.kind) {}

    engine::Ref<engine::GameObject> notif;
    Kind kind = Kind::Requests;

    void OnUpdate(int count, bool anim);
    int Count() const;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine WaitForManager();
    engine::EventToken notification_;
};

class LoadInbox : public engine::Behaviour {
public:
    LoadInbox();
    void OnClick();
};

class ShowRequestsCount : public ShowKindCount {
public:
    ShowRequestsCount() { kind = Kind::Requests; }
};
class ShowUnreadMsgCount : public ShowKindCount {
public:
    ShowUnreadMsgCount() { kind = Kind::UnreadMessages; }
};
class ShowUnreadNewsCount : public ShowKindCount {
public:
    ShowUnreadNewsCount() { kind = Kind::UnreadNews; }
};
