#pragma once
// The time-trial mode's set-up component. So far what the session's score label needs.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }

class InitializeTimeTrialMode : public engine::Behaviour {
public:
    static inline engine::Ref<InitializeTimeTrialMode> instance;
    engine::Ref<engine::UILabel> ScoreLabel;

protected:
    void OnCreate() override { instance = this; }
};
