#pragma once
// A car effect that something starts; the base does nothing.
#include "engine/Behaviour.h"

class CarEffect : public engine::Behaviour {
public:
    virtual void StartEffect();
};
