#pragma once
// The car reset of the session object. So far the reset button's call.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;

class CarMain : public engine::Behaviour {
public:
    bool timerOK = true;
    float lastTime = 0.0f;
    float respawnTime = 6.0f;
    engine::Ref<GameSession> session;

    // Rights the player car when it is slow enough and the last reset is long enough ago.
    void ResetCar();
};
