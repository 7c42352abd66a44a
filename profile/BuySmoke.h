#pragma once
// The smoke shop button. So far its count: the smoke balance on the scene's "SmokeCount" label.
#include "engine/Behaviour.h"

class BuySmoke : public engine::Behaviour {
public:
    void UpdateLabel();
};
