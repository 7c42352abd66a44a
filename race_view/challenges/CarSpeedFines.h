#pragma once
// A race car's speed fines: one entry per time a speed camera caught it too fast.
#include <vector>

#include "engine/Behaviour.h"

class CarSpeedFines : public engine::Behaviour {
public:
    struct SpeedFine {
        float speed = 0.0f;   // km/h when fined
    };
    float lastFineTime = 0.0f;   // game time of the last check; 0: never checked
    std::vector<SpeedFine> fines;
};
