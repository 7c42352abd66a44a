#pragma once
// The game as one player of a room on an in-process hub: scripted peers (their own clients)
// send what other machines would; the session is built once the game's client is in the room.
#include <memory>
#include <string>
#include <vector>

#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "platform/RoomView.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

class OnlineSessionFixture : public EngineFixture {
protected:
    struct Peer {
        std::unique_ptr<platform::RoomClient> client;
        platform::RoomView session;   // its copy of the session's view
        platform::RoomView lobby;     // of the controller's view
        std::vector<std::string> heard;
        platform::RoomClient* operator->() { return client.get(); }
        std::int32_t actor() const { return client->LocalPlayer().actor; }
    };

    void SetUp() override;
    void TearDown() override;
    void MakeHub(std::uint32_t clockStartMs);

    // A connected peer with its "ID"; listens to the session calls named.
    Peer& AddPeer(const std::string& nick, const std::string& id);
    // The game's own client, with its "ID".
    platform::RoomClient& Game(const std::string& nick, const std::string& id);
    // The first creates "r" with that capacity; the rest join in order.
    void Meet(const std::vector<platform::RoomClient*>& who, std::int32_t capacity = 6);
    // Builds the arena and the session of an online match; the clock shows `left` seconds.
    void BuildSession(float left = 300.0f);
    // Frames of the engine, each followed by every client's service step.
    void Step(int frames = 1, double dt = 0.02);
    void StepSeconds(double seconds, double dt = 0.05);
    // A peer's call to everyone on the session's view.
    void Send(Peer& from, const std::string& method, platform::RoomArray args,
              platform::RoomClient::Target target = platform::RoomClient::Target::Others);
    // Counts of a session call a peer heard.
    int Heard(const Peer& p, const std::string& method) const;

    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> game;
    std::vector<std::unique_ptr<Peer>> peers;
    GameSession* session = nullptr;
    engine::UILabel* timeLabel = nullptr;
};
