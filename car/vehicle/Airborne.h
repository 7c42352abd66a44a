#pragma once
// The car's air-time counter: a period is reported and added to the total on the first hit
// after it; nothing measures the period yet (the frame hook is empty).
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControl;
class GameSession;
namespace engine { struct Collision; }

class Airborne : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> main;
    engine::Ref<CarControl> carControl;
    engine::Ref<GameSession> session;
    float timeOffset = 1.0f;
    float tempElapsed = 0.0f;
    engine::Vector3 rigidVelocity = engine::Vector3::zero();
    bool isAirborne = false;
    float totalAirtime = 0.0f;
    float currentAirTime = 0.0f;
    engine::Vector3 vel = engine::Vector3::zero();
    float speed = 0.0f;

    void saveTime();
    float getFinalScore();

    void OnStart() override;
    void OnHit(const engine::Collision& collision) override;
};
