#pragma once
// A session scene with the camera rig: the arena, the session, the player's test car and a ball.
#include "engine/Vector3.h"
#include "support/EngineFixture.h"

class GameSession;
class NetworkBall;
class SoccerCamera;
class CarControl;
namespace engine { class GameObject; }

class CameraFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The ball at a place, with a rigid body; becomes the session's own ball.
    NetworkBall* MakeBall(engine::Vector3 at);
    // The test car as the session's player car.
    engine::GameObject* MakePlayerCar(engine::Vector3 at = engine::Vector3(0, 0.5f, 0));
    // Holds the car's contact frame as if grounded on flat ground facing +z.
    void FlatGround(bool grounded = true);

    GameSession* session = nullptr;
    SoccerCamera* rig = nullptr;
    engine::GameObject* car = nullptr;
    CarControl* control = nullptr;
};
