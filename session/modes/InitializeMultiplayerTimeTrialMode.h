#pragma once
// The online match's set-up component. So far present so the set-up can bind and enable it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class InitializeMultiplayerTimeTrialMode : public engine::Behaviour {
public:
    static engine::Ref<InitializeMultiplayerTimeTrialMode> instance;
    void StartMultiplayerMode() { ++starts; }
    int starts = 0;

protected:
    void OnCreate() override { instance = this; }
};
