#pragma once
// One room of the game server's web room list: its name, region, capacity and the custom
// properties it was created with, with typed reads of those properties.
#include <cstdint>
#include <string>
#include <vector>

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

    // Reads of the creation options' table; a key of another kind reads as absent.
    std::string GetPassword() const;
    std::int32_t PlayersCount() const;      // "PlayersCount" (0 reads 1), else ActorNr
    std::int32_t MaxPlayersCount() const;   // "MaxPlayers" (0 reads 1), else the capacity
    std::int32_t MaxTeamCount() const;      // half "MaxPlayers" (0 reads 1), else 0
    std::string RedTeamName() const;
    std::string BlueTeamName() const;
    std::int32_t RedTeamCount() const;
    std::int32_t BlueTeamCount() const;
    bool WithAI() const;
    const std::string& GetRegionCodeStr() const { return Region; }
    int SignalStrength() const;
    // Club rooms as a player of the club team playerTeam sees them.
    bool IsPractice(const std::string& playerTeam) const;
    bool IsRanked(const std::string& playerTeam) const;
    bool IsChallenge(const std::string& playerTeam) const;
};

// The unused wrapper form of a list; the reply itself is a bare array.
struct WebRooms {
    std::vector<WebRoomInfo> Rooms;
};
