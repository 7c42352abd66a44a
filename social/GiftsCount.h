#pragma once
// The pending-gift badge: how many received gifts wait for an answer, with the gift sound and
// the "notification" animation when a new one arrives through the inbox.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class AudioClip;
}

class ShowGiftsCount : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> notif;   // holds the label "notif_label"; may carry a sound and an animation
    std::shared_ptr<engine::AudioClip> giftsound;

    void OnUpdate(int count, bool anim);
    void UpdateNotif();
    void OnNewGiftRecieved(bool anim);
    void OnNewNotification(int count, bool anim);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine UpdateLater(int count, bool anim);
    engine::EventToken newGift_, received_;
};
