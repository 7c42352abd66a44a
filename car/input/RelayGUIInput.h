#pragma once
// Relays the active control scheme into the player's car. So far only its instance, which
// tells a driving scene with player controls.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class RelayGUIInput : public engine::Behaviour {
public:
    static engine::Ref<RelayGUIInput> instance;

protected:
    void OnCreate() override;
    void OnStart() override;
};
