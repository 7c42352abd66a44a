#pragma once
// The free-drive mode's set-up component. So far what the session's score label needs.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }

class InitializeFreeMode : public engine::Behaviour {
public:
    static inline engine::Ref<InitializeFreeMode> instance;
    engine::Ref<engine::UILabel> ScoreLabel;

protected:
    void OnCreate() override { instance = this; }
};
