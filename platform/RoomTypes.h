#pragma once
// Plain records of the room-service client: players, listings, options, regions, states.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PropertyTable.h"

namespace platform {

enum class ClientState {
    PeerCreated,
    ConnectingToNameServer,
    ConnectedToNameServer,
    ConnectingToMasterServer,
    ConnectedToMasterServer,
    JoiningLobby,
    JoinedLobby,
    Joining,
    Joined,
    Leaving,
    Disconnecting,
    Disconnected,
};
const char* StateName(ClientState state);

enum class DisconnectCause {
    None,
    DisconnectByClient,
    DisconnectByServer,       // the service or the room's master closed the connection
    ConnectionLost,
    ConnectionRefused,
    AuthenticationFailed,
};
const char* CauseName(DisconnectCause cause);

struct RoomPlayer {
    std::int32_t actor = -1;
    std::string nickname;
    bool isLocal = false;
    bool isMaster = false;
    PropertyTable customProperties;

    // The actor number as decimal text.
    std::string ToString() const { return std::to_string(actor); }
};

struct RoomListing {
    std::string name;
    std::int32_t playerCount = 0;
    std::int32_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable customProperties;   // the lobby-visible keys only
    bool removedFromList = false;
};

struct RoomOptions {
    std::int32_t maxPlayers = 0;       // 0: no limit
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable customRoomProperties;
    std::vector<std::string> customRoomPropertiesForLobby;
};

enum class MatchmakingMode { FillRoom, RandomMatching };

struct PingMeasurement {
    bool done = false;
    int roundTrip = -1;   // ms
};

struct RegionInfo {
    std::string code;
    PingMeasurement ping;
};

// A property change as it reaches the callbacks: who wrote it and with which web flags.
struct PropertyChange {
    std::int32_t sender = 0;
    std::uint8_t webFlags = 0;
    bool senderIsMaster = false;   // the service held the writer as the room's master
};

} // namespace platform
