#pragma once
// The in-race settings screen: hides the pause menu while it is open, shows it when it goes.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class SettingsInGame : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pauseMenu;   // "Anchor - Pause Menu"

protected:
    void OnStart() override;
    void OnDestroyed() override;
};
