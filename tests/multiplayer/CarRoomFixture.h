#pragma once
// The game's client and scripted peers in one room of the in-process room service, on the
// manual clock. The game's client creates the room (it is the master); peers join on demand.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

class GameSessionPlayer;
class NetworkRigidbody;

// A peer's view of one id: records the calls it hears and writes what a test gives it.
struct PeerView {
    platform::RoomView view;
    struct Heard {
        std::int32_t sender;
        std::string method;
        platform::RoomArray args;
    };
    std::vector<Heard> calls;
    std::vector<platform::RoomArray> streams;
    std::function<platform::RoomArray()> write;   // set: the peer streams it

    PeerView(platform::RoomClient& client, std::int32_t id, std::int32_t owner, std::vector<std::string> methods);
    int Count(const std::string& method) const;
};

class CarRoomFixture : public EngineFixture {
public:
    void SetUp() override;
    void TearDown() override;

    // A frame of 0.02 s; every client serviced after it.
    void Pump(int frames = 1);
    // A scripted peer joining the room (or connecting only).
    platform::RoomClient& Peer(bool join = true);
    // The session scene's objects, the session online.
    void BuildSession();
    std::shared_ptr<GameSessionPlayer> AddPlayer(int id, const std::string& name = "");
    NetworkRigidbody* MakeCar(int playerId, int carId, bool mine, engine::Vector3 at = engine::Vector3(0, 0.5f, 0));

    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> game;
    std::vector<std::unique_ptr<platform::RoomClient>> peers;
    GameSession* session = nullptr;
};
