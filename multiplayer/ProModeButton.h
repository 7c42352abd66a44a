#pragma once
// The older room panel's pro-mode switch. No screen of this game carries it: made, it logs
// and removes its object.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ProModeButton : public engine::Behaviour {
public:
    static inline engine::Ref<ProModeButton> instance;
    bool isPro = false;

protected:
    void OnCreate() override;
};
