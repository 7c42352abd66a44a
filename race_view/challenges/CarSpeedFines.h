#pragma once
// A race car's speed fines: one entry per fine the car collected.
#include <vector>

#include "engine/Behaviour.h"

class CarSpeedFines : public engine::Behaviour {
public:
    struct Fine {
        float speed = 0.0f;   // km/h when fined
        float time = 0.0f;    // race seconds
    };
    std::vector<Fine> fines;
};
