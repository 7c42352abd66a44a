#pragma once
// The peer behind tools/roompeer: one room client and what it does in the room.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/RoomClient.h"
#include "platform/RoomView.h"

namespace roompeer {

struct PeerOptions {
    std::string serversFile;
    std::string name = "peer";
    std::string room = "peer-room";
    bool create = false;
    int updates = 100;
};

bool ParseOptions(int argc, char** argv, PeerOptions& out, std::string& error);

class RoomPeer : public platform::ConnectionCallbacks,
                 public platform::MatchmakingCallbacks,
                 public platform::InRoomCallbacks {
public:
    explicit RoomPeer(PeerOptions options);
    // Reads the room_service host from the settings text and connects.
    bool Start(const std::string& settingsText, std::string& error);
    // One service step; false once the peer is disconnected.
    bool Step();

    void OnDisconnected(platform::DisconnectCause cause) override;
    void OnConnectedToMaster() override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnPlayerEnteredRoom(const platform::RoomPlayer& player) override;
    void OnPlayerLeftRoom(const platform::RoomPlayer& player) override;
    void OnRoomPropertiesUpdate(const PropertyTable& changed, const platform::PropertyChange& change) override;

private:
    void Say(const std::string& line);
    void EnterRoom();
    void WatchView(std::int32_t actor);

    PeerOptions options_;
    std::unique_ptr<platform::RoomClient> client_;
    platform::RoomView lobbyView_;
    platform::RoomView ownView_;
    std::map<std::int32_t, std::unique_ptr<platform::RoomView>> others_;
    std::map<std::int32_t, std::int32_t> lastSeen_;
    int sent_ = 0;
    double retryAt_ = -1;
    bool done_ = false;
};

} // namespace roompeer
