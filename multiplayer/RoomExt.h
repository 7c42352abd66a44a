#pragma once
// Typed reads of room and player properties: a listing or the joined room (RoomInfoExt), the
// joined room only (RoomExt), a player (PlayerExt). A missing key, or one of another kind,
// always reads as the same default.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PropertyTable.h"
#include "platform/RoomTypes.h"

// The count rules shared by listings and web records.
struct RoomCounts {
    // The integer under key, a stored 0 reading as 1; absent: fallback.
    static std::int32_t AtLeastOne(const PropertyTable& props, std::string_view key, std::int32_t fallback);
    // Half of "MaxPlayers", truncated, a 0 reading as 1; absent: fallback.
    static std::int32_t HalfCapacity(const PropertyTable& props, std::int32_t fallback);
    static std::int32_t Half(std::int32_t value);
};

struct PlayerExt {
    static std::string TeamName(const platform::RoomPlayer& player);   // "TeamName", ""
    static std::int32_t Team(const platform::RoomPlayer& player);       // "FootballTeam", 0
};

struct RoomInfoExt {
    // "PlayersCount" (0 reads 1); absent: the count stored for that room name (0 until set).
    static std::int32_t PlayersCount(const platform::RoomListing& room);
    static void SetPlayersCount(const platform::RoomListing& room, std::int32_t count);
    static std::int32_t MaxPlayersCount(const platform::RoomListing& room);
    static std::int32_t MaxTeamCount(const platform::RoomListing& room);
    static std::int32_t RedTeamCount(const platform::RoomListing& room);
    static std::int32_t BlueTeamCount(const platform::RoomListing& room);
    static std::string RedTeamName(const platform::RoomListing& room);
    static std::string BlueTeamName(const platform::RoomListing& room);
    static bool WithAI(const platform::RoomListing& room);
    // The same over the joined room.
    static std::int32_t PlayersCount();
    static std::int32_t MaxPlayersCount();
    static std::int32_t MaxTeamCount();
    static std::int32_t RedTeamCount();
    static std::int32_t BlueTeamCount();
    static std::string RedTeamName();
    static std::string BlueTeamName();
    static bool WithAI();
    static void ResetForTests();
};

struct RoomExt {
    // "EnableRedTeamAI" / "EnableBlueTeamAI": computer drivers may fill that side; true when
    // absent or not a bool.
    static bool EnableRedTeamAI(const PropertyTable& roomProperties);
    static bool EnableBlueTeamAI(const PropertyTable& roomProperties);
    // Over the joined room.
    static bool EnableRedTeamAI();
    static bool EnableBlueTeamAI();
    static std::string GetPassword();
    // Either team name is a non-empty text.
    static bool HasClub();
    // Team 1 red, 2 blue; another team logs and reads 0.
    static std::int32_t GetTeamCount(std::int32_t team);
};
