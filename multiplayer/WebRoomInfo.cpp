/*
 * Answers questions about a listed room from the property table it was created with, falling back
 * to a default or another field when a key is absent. The three club tests build on the two team
 * names and exclude one another.
 */
#include "multiplayer/WebRoomInfo.h"

#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomExt.h"

namespace {
const PropertyTable& Props(const WebRoomInfo& room) { return room.CreateOptions.CustomProperties; }
} // namespace

std::string WebRoomInfo::GetPassword() const { return PropertyOr<std::string>(Props(*this), "room_password", ""); }

std::int32_t WebRoomInfo::PlayersCount() const { return RoomCounts::AtLeastOne(Props(*this), "PlayersCount", ActorNr); }

std::int32_t WebRoomInfo::MaxPlayersCount() const {
    return RoomCounts::AtLeastOne(Props(*this), "MaxPlayers", CreateOptions.MaxPlayers);
}

std::int32_t WebRoomInfo::MaxTeamCount() const { return RoomCounts::HalfCapacity(Props(*this), 0); }

std::string WebRoomInfo::RedTeamName() const { return PropertyOr<std::string>(Props(*this), "RedTeamName", ""); }
std::string WebRoomInfo::BlueTeamName() const { return PropertyOr<std::string>(Props(*this), "BlueTeamName", ""); }
std::int32_t WebRoomInfo::RedTeamCount() const { return PropertyOr<std::int32_t>(Props(*this), "RedPlayersCount", 0); }
std::int32_t WebRoomInfo::BlueTeamCount() const { return PropertyOr<std::int32_t>(Props(*this), "BluePlayersCount", 0); }
bool WebRoomInfo::WithAI() const { return PropertyOr(Props(*this), "withAI", true); }

int WebRoomInfo::SignalStrength() const { return NetworkLobby::GetSignalStrength(Region); }

// Both slots must carry the player's own team, so red "A" and blue "A" is practice for a player of
// "A" only.
bool WebRoomInfo::IsPractice(const std::string& playerTeam) const {
    const std::string red = RedTeamName(), blue = BlueTeamName();
    return !playerTeam.empty() && !red.empty() && !blue.empty() && red == playerTeam && blue == playerTeam;
}

// Both slots are taken and exactly one is the player's: for "A", red "A" and blue "B" passes,
// while "A" on both sides fails here and counts as practice.
bool WebRoomInfo::IsChallenge(const std::string& playerTeam) const {
    const std::string red = RedTeamName(), blue = BlueTeamName();
    if (red.empty() || blue.empty()) return false;
    return (playerTeam == red) != (playerTeam == blue);
}

bool WebRoomInfo::IsRanked(const std::string& playerTeam) const {
    const std::string red = RedTeamName(), blue = BlueTeamName();
    // With both slots named the room can only be practice or a challenge.
    if (!red.empty() && !blue.empty()) return false;
    return (playerTeam == red && playerTeam != blue) || (!red.empty() && red != playerTeam) ||
           (!blue.empty() && blue != playerTeam);
}
