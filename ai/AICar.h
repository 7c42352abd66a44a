#pragma once
// The soccer computer driver on a car. Least form: the entry points the session and the
// replay records call; the behaviour stack fills them in.
#include "engine/Behaviour.h"

class AICar : public engine::Behaviour {
public:
    void Run();        // starts or restarts the driver
    void OnBallHit();  // the car has hit the ball

    int runCount = 0;      // times Run was called
    int ballHitCount = 0;  // times OnBallHit was called
};
