#pragma once
// A random test driver: picks steering and throttle targets at random intervals and eases
// the car's inputs towards them; hits bring the next decision forward.
#include "car/vehicle/CarExternalInput.h"
#include "engine/Random.h"

namespace engine { struct Collision; }

class CarExternalInputRandom : public CarExternalInput {
public:
    float steerInterval = 2.0f;
    float steerIntervalMargin = 1.0f;
    float steerSpeed = 4.0f;
    float steerStraightRandom = 0.4f;
    float throttleInterval = 5.0f;
    float throttleIntervalMargin = 2.0f;
    float throttleSpeed = 3.0f;
    float throttleForwardRandom = 0.8f;
    float throttleReverseRandom = 0.6f;   // carried, not read by the decisions
    float m_targetSteer = 0.0f;
    float m_nextSteerTime = 0.0f;
    float m_targetThrottle = 0.0f;
    float m_targetBrake = 0.0f;
    int m_targetGear = 0;
    float m_nextThrottleTime = 0.0f;

    // Draws from its own stream; seeded from the engine's at creation.
    void Seed(int seed) { random_.InitState(seed); }

    void OnCreate() override;
    void OnFrame() override;
    void OnHit(const engine::Collision& collision) override;

private:
    void DecideSteer(float now);
    void DecideThrottle(float now, float speed);
    engine::RandomStream random_;
};
