#pragma once
// Front, rear and side wheelie counters; nothing measures them yet (the frame hook is empty).
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControl;
class GameSession;

class WheelieTime : public engine::Behaviour {
public:
    engine::Ref<CarControl> carControl;
    engine::Ref<engine::Behaviour> rlInput;
    engine::Ref<GameSession> session;
    float timeOffset = 0.5f;
    float currentFrontWheelie = 0.0f;
    float currentRearWheelie = 0.0f;
    float currentSideWheelie = 0.0f;
    float totalFrontWheelie = 0.0f;
    float totalRearWheelie = 0.0f;
    float totalSideWheelie = 0.0f;
    engine::Vector3 rigidVelocity = engine::Vector3::zero();
    float tempElapsed = 0.0f;

    float getFinalScore();

    void OnStart() override;
};
