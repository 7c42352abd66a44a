#pragma once
// A developer aid: counts the messages it receives.
#include "engine/Behaviour.h"

class DebugControls : public engine::Behaviour {
public:
    int count = 0;
    void recieveMessage();
};
