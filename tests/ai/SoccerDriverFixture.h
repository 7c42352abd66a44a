#pragma once
// A session on the arena with its two goals (red at z -60, blue at z +60), the computer
// cars registered, cars made by the recorded operation and a ball; poses set by hand.
#include <memory>
#include <string>

#include "engine/Vector3.h"
#include "replay/FootballTeam.h"
#include "support/EngineFixture.h"

class AICar;
class GameSession;
class GameSessionPlayer;
class NetworkBall;
class NetworkRigidbody;
namespace engine { class Component; }

class SoccerDriverFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames with exactly one 0.02 s physics step each.
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    std::shared_ptr<GameSessionPlayer> AddPlayer(int id, FootballTeam team);
    // A car of a new player of that team (player id = car id), with its driver when the
    // model carries one.
    NetworkRigidbody* MakeCar(int id, FootballTeam team, engine::Vector3 at, const std::string& model = "AIcars/Jetfire");
    AICar* DriverOf(NetworkRigidbody* car) const;
    NetworkBall* MakeBall(engine::Vector3 at);
    // Position, heading (degrees about up from +z) and a zero velocity, body and transform.
    static void Pose(engine::Component* c, engine::Vector3 at, float yaw = 0.0f);
    static void SetVelocity(engine::Component* c, engine::Vector3 v);
    // The analysis alone: an empty stack, one analysis call.
    static void Analyse(AICar* driver);

    GameSession* session = nullptr;
};
