#pragma once
// The online controller, kept across scene loads. Grows section by section: each block below
// belongs to one duty of the controller.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class NetworkLobby : public engine::Behaviour {
public:
    static engine::Ref<NetworkLobby> Instance;

    // --- configuration values set at start-up

    // --- server time and country

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
