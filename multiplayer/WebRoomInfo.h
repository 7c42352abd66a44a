#pragma once
// One room of the game server's web room list: its name, region, capacity and the custom
// properties it was created with.
#include <cstdint>
#include <string>

#include "replay/PropertyTable.h"

// The creation options of a web room; only the capacity and the properties are read.
struct CreateOptions {
    std::int32_t MaxPlayers = 0;
    std::string LobbyId;
    std::int32_t LobbyType = 0;
    PropertyTable CustomProperties;
    std::int32_t EmptyRoomTTL = 0;
    std::int32_t PlayerTTL = 0;
    bool CheckUserOnJoin = false;
    bool DeleteCacheOnLeave = false;
    bool SuppressRoomEvents = false;
};

struct WebRoomInfo {
    std::int32_t ActorNr = 0;
    std::string AppVersion;
    std::string AppId;
    ::CreateOptions CreateOptions;
    std::string GameId;
    std::string Region;
    std::string Type;
    std::string UserId;
    std::string Nickname;
};
