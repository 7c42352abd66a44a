#pragma once
// Room-service test helpers: a callback recorder and a client that joins quickly.
#include <memory>
#include <string>
#include <vector>

#include "platform/RoomClient.h"
#include "platform/RoomWire.h"

namespace platform { class RoomHub; }

// Writes every callback it gets as a line of text, in order.
class RoomRecorder : public platform::ConnectionCallbacks,
                     public platform::LobbyCallbacks,
                     public platform::MatchmakingCallbacks,
                     public platform::InRoomCallbacks {
public:
    std::vector<std::string> events;

    void AttachTo(platform::RoomClient& client) {
        client.AddCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
        client.AddCallbackTarget(static_cast<platform::LobbyCallbacks*>(this));
        client.AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
        client.AddCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
    }
    bool Has(const std::string& e) const;
    int Count(const std::string& prefix) const;

    void OnConnected() override { events.push_back("connected"); }
    void OnConnectedToMaster() override { events.push_back("master"); }
    void OnDisconnected(platform::DisconnectCause cause) override {
        events.push_back(std::string("disconnected ") + platform::CauseName(cause));
    }
    void OnJoinedLobby() override { events.push_back("lobby"); }
    void OnRoomListUpdate(const std::vector<platform::RoomListing>& changes) override;
    void OnCreatedRoom() override { events.push_back("created"); }
    void OnCreateRoomFailed(int code, const std::string&) override { events.push_back("create failed " + std::to_string(code)); }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnJoinRoomFailed(int code, const std::string&) override { events.push_back("join failed " + std::to_string(code)); }
    void OnJoinRandomFailed(int code, const std::string&) override { events.push_back("random failed " + std::to_string(code)); }
    void OnLeftRoom() override { events.push_back("left"); }
    void OnPlayerEnteredRoom(const platform::RoomPlayer& p) override { events.push_back("entered " + p.ToString()); }
    void OnPlayerLeftRoom(const platform::RoomPlayer& p) override { events.push_back("player left " + p.ToString()); }
    void OnRoomPropertiesUpdate(const PropertyTable& changed, const platform::PropertyChange& c) override;
    void OnPlayerPropertiesUpdate(const platform::RoomPlayer& p, const PropertyTable& changed,
                                  const platform::PropertyChange& c) override;
    void OnMasterClientSwitched(const platform::RoomPlayer& p, std::int32_t by) override {
        events.push_back("master " + p.ToString() + " by " + std::to_string(by));
    }
};

// The lobby-visible keys the game creates rooms with (a few of them).
platform::RoomOptions GameRoomOptions(std::int32_t maxPlayers, PropertyTable props);

// count clients of the hub in one room "r" of region "eu": the first made it, the rest joined.
std::vector<std::unique_ptr<platform::RoomClient>> ClientsInOneRoom(platform::RoomHub& hub,
                                                                    platform::RoomClient::ClockFn clock, int count);

// A scripted peer of the loopback room service speaking the wire itself, without the
// client's checks: it sends what a test gives it, frames or raw bytes, and keeps what comes
// back. Reads never block.
// A client of the loopback service on port, recorded and named nick, connecting to "eu";
// kept with its recorder in the two lists.
platform::RoomClient& AddTcpClient(std::vector<std::unique_ptr<platform::RoomClient>>& clients,
                                   std::vector<std::unique_ptr<RoomRecorder>>& recorders, int port,
                                   platform::RoomClient::ClockFn clock, const std::string& nick);

class WirePeer {
public:
    WirePeer();
    ~WirePeer();
    bool Connect(int port);
    void Send(const platform::RoomMessage& message);
    void SendBytes(const std::vector<std::uint8_t>& bytes);
    // Reads what has arrived; false once the service has closed the connection.
    bool Poll();
    bool Closed() const { return closed_; }
    // Every message received so far, in order.
    std::vector<platform::RoomMessage> received;
    // The received messages of that kind.
    std::vector<platform::RoomMessage> Of(platform::RoomOp op) const;
    // Hello, then a join of that room (app "app", version "23.0").
    void HelloAndJoin(const std::string& room, const std::string& nick = "hostile");

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool closed_ = false;
};
