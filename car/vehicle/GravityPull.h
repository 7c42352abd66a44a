#pragma once
// The car's gravity: the level's direction (flipped above a gravitron), the extra pull of
// interstellar scenes, air and wall-ride drag, the wall press of the wheels on a wall, and
// the reset of a flipped car.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarControl;
class GameSession;
class Gravitron;
namespace engine {
class ConstantForce;
class Rigidbody;
}

// dot(gravity direction, car up) > -0.3 while nearly still.
bool IsFlippedAndStationary(float dotProduct, float speed, float angularSpeed);
// The car-relative press of the wheels on a wall: a quarter of the rocket's y per wheel.
engine::Vector3 WallPressForce(float rocketY, int wheelWallCount);

class GravityPull : public engine::Behaviour {
public:
    float gravity = 9.8f;
    float vectorAngle = 0.0f;
    float dotProduct = 0.0f;
    engine::Ref<GameSession> session;
    engine::Ref<Gravitron> gravitron;
    engine::Ref<CarControl> currentCarControl;
    engine::Ref<engine::ConstantForce> cForce;
    bool carFlippedAndStationary = false;

    void DoHardReset();
    void ResetCarNew();

    void OnStart() override;
    void OnPhysicsStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Rigidbody* rigidbody() const;
    engine::Vector3 GravityDirection() const;
    bool Interstellar() const;
    float RocketY() const;
    bool RespawnHold() const;
    void ApplySessionState(engine::Rigidbody& rb, const GameSession& s);
    bool interstellar_ = false;
};
