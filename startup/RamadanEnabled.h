#pragma once
// Shows or hides a scene element, and a list of others, by one named scheduled event (or,
// without a name, by the device-wide switch "Ramadan").
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/animation/Animation.h"

class RamadanEnabled : public engine::Behaviour {
public:
    bool Enable = true;      // shown while the event runs (true) or while it does not (false)
    std::string OnEvent;     // "" follows the switch "Ramadan"
    std::vector<engine::Ref<engine::GameObject>> ApplyTo;
    engine::Ref<engine::Animation> eventAnimation;

    void StartEventLogic();
    void PlayAnimation();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine _StartEventLogic();
};
