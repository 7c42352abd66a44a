#pragma once
// Camera shake on its object. So far the settings and the last request.
#include "engine/Behaviour.h"

class Shake : public engine::Behaviour {
public:
    float shakeTime = 0.0f;
    float lastAmount = 0.0f;
    int shakes = 0;

    void DoShake(float amount);
};
