#pragma once
// The nitro boost effect of the race camera. So far the switch the chase camera forwards.
#include "engine/Behaviour.h"

class BoostCamera : public engine::Behaviour {
public:
    bool boosting = false;

    void _BoostCamera(bool ff) { boosting = ff; }
};
