/*
 * Reads counts, team names and AI switches from property tables, with a fallback for each key.
 * RoomCounts holds the rules for counts, and the listing overloads call it with the listing's own
 * numbers as fallback. The overloads without a room serve the joined room: those that need its
 * name or capacity build a temporary listing from the client, the others read the client's table
 * directly. One map shared by the whole program, keyed by room name, supplies a player count when
 * a room has no integer "PlayersCount".
 */
#include "multiplayer/RoomExt.h"

#include <map>

#include "core/Debug.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"

namespace {

// Built at the first call, so it is ready whichever static asks first. A count is tied to the
// name, so it outlives the listing it was set through.
std::map<std::string, std::int32_t>& StoredCounts() {
    static std::map<std::string, std::int32_t> counts;
    return counts;
}

// Uses find rather than operator[], so asking about an unknown room adds no entry.
std::int32_t Stored(const std::string& name) {
    const auto it = StoredCounts().find(name);
    return it == StoredCounts().end() ? 0 : it->second;
}

// The joined room as a listing.
platform::RoomListing Joined() {
    // playerCount is not filled in here, so code given this listing must not rely on it.
    const auto& client = NetworkLobby::Client();
    platform::RoomListing room;
    room.name = client.RoomName();
    room.maxPlayers = client.RoomCapacity();
    room.customProperties = client.RoomProperties();
    return room;
}

const PropertyTable& JoinedProps() { return NetworkLobby::Client().RoomProperties(); }

} // namespace

// The cast cuts toward zero: 7 becomes 3.5 and then 3, and 1 becomes 0.
std::int32_t RoomCounts::Half(std::int32_t value) { return static_cast<std::int32_t>(value * 0.5); }

std::int32_t RoomCounts::AtLeastOne(const PropertyTable& props, std::string_view key, std::int32_t fallback) {
    const auto* v = props.Find(key);
    const auto* typed = v ? std::get_if<std::int32_t>(v) : nullptr;
    // A value of another kind ends here too, since get_if gives null for it. The fallback is
    // returned as it is, so a 0 passed in stays 0.
    if (!typed) return fallback;
    return *typed == 0 ? 1 : *typed;
}

std::int32_t RoomCounts::HalfCapacity(const PropertyTable& props, std::int32_t fallback) {
    const auto* v = props.Find("MaxPlayers");
    const auto* typed = v ? std::get_if<std::int32_t>(v) : nullptr;
    if (!typed) return fallback;
    // A stored 8 gives 4 and a stored 7 gives 3; a stored 1 halves to 0 and is raised to 1, so a
    // side keeps one seat.
    const std::int32_t half = Half(*typed);
    return half == 0 ? 1 : half;
}

std::string PlayerExt::TeamName(const platform::RoomPlayer& player) {
    return PropertyOr<std::string>(player.customProperties, "TeamName", "");
}

std::int32_t PlayerExt::Team(const platform::RoomPlayer& player) {
    return PropertyOr<std::int32_t>(player.customProperties, "FootballTeam", 0);
}

std::int32_t RoomInfoExt::PlayersCount(const platform::RoomListing& room) {
    return RoomCounts::AtLeastOne(room.customProperties, "PlayersCount", Stored(room.name));
}

void RoomInfoExt::SetPlayersCount(const platform::RoomListing& room, std::int32_t count) {
    // Replaces an earlier count for this name. The room's own table is untouched, so a
    // "PlayersCount" there still wins over this number.
    StoredCounts()[room.name] = count;
}

std::int32_t RoomInfoExt::MaxPlayersCount(const platform::RoomListing& room) {
    return RoomCounts::AtLeastOne(room.customProperties, "MaxPlayers", room.maxPlayers);
}

std::int32_t RoomInfoExt::MaxTeamCount(const platform::RoomListing& room) {
    return RoomCounts::HalfCapacity(room.customProperties, RoomCounts::Half(room.maxPlayers));
}

std::int32_t RoomInfoExt::RedTeamCount(const platform::RoomListing& room) {
    return PropertyOr<std::int32_t>(room.customProperties, "RedPlayersCount", 0);
}

std::int32_t RoomInfoExt::BlueTeamCount(const platform::RoomListing& room) {
    return PropertyOr<std::int32_t>(room.customProperties, "BluePlayersCount", 0);
}

std::string RoomInfoExt::RedTeamName(const platform::RoomListing& room) {
    return PropertyOr<std::string>(room.customProperties, "RedTeamName", "");
}

std::string RoomInfoExt::BlueTeamName(const platform::RoomListing& room) {
    return PropertyOr<std::string>(room.customProperties, "BlueTeamName", "");
}

// A room that says nothing about AI counts as having it.
bool RoomInfoExt::WithAI(const platform::RoomListing& room) { return PropertyOr(room.customProperties, "withAI", true); }

std::int32_t RoomInfoExt::PlayersCount() { return PlayersCount(Joined()); }
std::int32_t RoomInfoExt::MaxPlayersCount() { return MaxPlayersCount(Joined()); }
std::int32_t RoomInfoExt::MaxTeamCount() { return MaxTeamCount(Joined()); }
std::int32_t RoomInfoExt::RedTeamCount() { return PropertyOr<std::int32_t>(JoinedProps(), "RedPlayersCount", 0); }
std::int32_t RoomInfoExt::BlueTeamCount() { return PropertyOr<std::int32_t>(JoinedProps(), "BluePlayersCount", 0); }
std::string RoomInfoExt::RedTeamName() { return PropertyOr<std::string>(JoinedProps(), "RedTeamName", ""); }
std::string RoomInfoExt::BlueTeamName() { return PropertyOr<std::string>(JoinedProps(), "BlueTeamName", ""); }
bool RoomInfoExt::WithAI() { return PropertyOr(JoinedProps(), "withAI", true); }
void RoomInfoExt::ResetForTests() { StoredCounts().clear(); }

bool RoomExt::EnableRedTeamAI(const PropertyTable& roomProperties) {
    return PropertyOr(roomProperties, "EnableRedTeamAI", true);
}

bool RoomExt::EnableBlueTeamAI(const PropertyTable& roomProperties) {
    return PropertyOr(roomProperties, "EnableBlueTeamAI", true);
}

bool RoomExt::EnableRedTeamAI() { return EnableRedTeamAI(JoinedProps()); }
bool RoomExt::EnableBlueTeamAI() { return EnableBlueTeamAI(JoinedProps()); }
std::string RoomExt::GetPassword() { return PropertyOr<std::string>(JoinedProps(), "room_password", ""); }

bool RoomExt::HasClub() { return !RoomInfoExt::RedTeamName().empty() || !RoomInfoExt::BlueTeamName().empty(); }

std::int32_t RoomExt::GetTeamCount(std::int32_t team) {
    if (team == 1) return RoomInfoExt::RedTeamCount();
    if (team == 2) return RoomInfoExt::BlueTeamCount();
    // The 0 returned next is also what an empty side gives, so only the log tells them apart.
    Debug::LogError("wron team " + std::to_string(team));
    return 0;
}
