#pragma once
// An online session in the arena with the session's car templates, on the manual clock, and
// a room client of the game that is not connected (so no car view is the local player's
// unless a test says so).
#include <memory>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "platform/RoomClient.h"
#include "platform/RoomValue.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

class GameSessionPlayer;
class NetworkRigidbody;

class NetworkCarFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame with exactly one physics step.
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    std::shared_ptr<GameSessionPlayer> AddPlayer(int id, const std::string& name = "");
    // A car of the session made through the recorded operation.
    NetworkRigidbody* MakeCar(int playerId, int carId, bool mine, engine::Vector3 at = engine::Vector3(0, 0.5f, 0));
    int TypeCount(std::uint16_t typeId) const;

public:
    GameSession* session = nullptr;
    std::unique_ptr<platform::RoomClient> offline;   // the game's client while a test has no hub
};

// The eleven items as an owner writes them.
struct CarMessage {
    engine::Vector3 position{}, velocity{}, angularVelocity{};
    engine::Quaternion rotation = engine::Quaternion::identity();
    bool nitro = false;
    int gear = 1;
    float motor = 0, steer = 0, brake = 0, handbrake = 0;
    bool visible = true;
    bool jumping = false;
    float clock = 0;
    int counter = 0;
    int items = 11;   // fewer: the last items are left out

    platform::RoomArray Items() const;
};
