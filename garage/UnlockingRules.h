#pragma once
// Content data: the experience a car needs.
#include "engine/Behaviour.h"

class UnlockingRules : public engine::Behaviour {
public:
    int requiredXP = 0;
};
