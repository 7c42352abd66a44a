#pragma once
// The badge of waiting join requests: hidden at 0, else the count on its label.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
}

class ShowClubRequestsCount : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> notif;
    engine::Ref<engine::Behaviour> notif_animation;

    ShowClubRequestsCount() = default;
    ShowClubRequestsCount(const ShowClubRequestsCount&) = default;

    void ShowCount(int count);
    void OnNotice();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::EventToken notice_;
};
