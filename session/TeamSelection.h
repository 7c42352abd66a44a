#pragma once
// The football side-choice overlay. So far only its instance.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class TeamSelection : public engine::Behaviour {
public:
    static engine::Ref<TeamSelection> Instance;

protected:
    void OnCreate() override;
};
