#pragma once
// A fresh engine with the session arena: "MAIN" carries the session and its input relay;
// the session templates are registered; the replay state is reset around each test.
#include <memory>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

class GameSessionPlayer;
class NetworkRigidbody;

class SessionFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame with exactly one physics step.
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    std::shared_ptr<GameSessionPlayer> AddPlayer(int id, FootballTeam team, const std::string& name = "");
    // Creates the car through the recorded operation; the car's component.
    NetworkRigidbody* MakeCar(int playerId, int carId, bool mine, engine::Vector3 at = engine::Vector3(0, 0.5f, 0));
    int TypeCount(std::uint16_t typeId) const;

    GameSession* session = nullptr;
};
