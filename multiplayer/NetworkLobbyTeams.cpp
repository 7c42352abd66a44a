// NetworkLobby: room players by their heartbeat and by nickname.
#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomExt.h"
#include "multiplayer/RoomJoiner.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"

namespace {
// A player without the entry, or with one of another type, counts as 0 and so sorts before
// positive times.
std::int64_t ServerTimeOf(const platform::RoomPlayer* p) {
    return PropertyOr<std::int64_t>(p->customProperties, "ServerTime", 0);
}
} // namespace

// Sorts a copy of the player list, earliest time first. The stable sort keeps the client's order
// among equal times: entries of 300, none and 200 come out as none, 200, 300.
std::vector<platform::RoomPlayer*> NetworkLobby::GetPlayersSortedByServersTimes() {
    auto players = Client().Players();
    std::stable_sort(players.begin(), players.end(), [](const platform::RoomPlayer* a, const platform::RoomPlayer* b) {
        return ServerTimeOf(a) < ServerTimeOf(b);
    });
    return players;
}

// Actor and nickname must both match; otherwise the result is null, which callers have to test.
platform::RoomPlayer* NetworkLobby::GetPlayer(std::int32_t actor, const std::string& name) {
    for (platform::RoomPlayer* p : Client().Players())
        if (p->actor == actor && p->nickname == name) return p;
    return nullptr;
}

// ---- teams

namespace {

constexpr std::int32_t kRed = 1, kBlue = 2;

// Takes a lower actor number to mean an earlier join. If the local player is actor 3 and actor 1
// is in the team, the answer is true.
bool EarlierJoinerInTeam(std::int32_t team) {
    auto& client = NetworkLobby::Client();
    const std::int32_t own = client.LocalPlayer().actor;
    for (const platform::RoomPlayer* p : client.Players())
        if (p->actor < own && PlayerExt::Team(*p) == team) return true;
    return false;
}

// The switch of one team's computer drivers: the master when the local club is that team;
// another player when it leads that team (no earlier joiner in it).
bool CanEdit(const std::string& teamName, const std::string& otherName, std::int32_t team) {
    auto& client = NetworkLobby::Client();
    if (client.IsMasterClient()) return NetworkLobby::PlayerTeam == teamName;
    // When both teams carry the same name, the local club's name cannot tell the sides apart, so
    // nobody but the master may edit.
    if (teamName == otherName || otherName.empty() || NetworkLobby::PlayerTeam != teamName) return false;
    return !EarlierJoinerInTeam(team);
}

} // namespace

// The master writes its own team directly. For another player the change depends on the call,
// which acts only on the master's machine, since that is where teams are assigned.
void NetworkLobby::SetMyTeam(std::int32_t team) {
    auto& client = Client();
    if (client.IsMasterClient()) SetTeam(client.LocalPlayer(), team);
    NetworkLobby* lobby = Get();
    if (!client.InRoom() || !lobby) return;
    client.Call(lobby->View().view, "setPlayerTeamForOthersRPC",
                platform::RoomClient::Target::Others, {platform::ActorRef{client.LocalPlayer().actor}, team});
}

void NetworkLobby::setPlayerTeamForOthersRPC(std::int32_t actor, std::int32_t team) {
    auto& client = Client();
    if (!client.IsMasterClient()) return;
    if (const platform::RoomPlayer* player = client.Player(actor)) SetTeam(*player, team);
}

// Puts a player in a team and refreshes the room's two counters. An unknown team, one that is not
// joinable for the player's club or one that is full leaves everything as it was.
void NetworkLobby::SetTeam(const platform::RoomPlayer& player, std::int32_t team) {
    auto& client = Client();
    if (!client.IsMasterClient()) return;
    if (team != kRed && team != kBlue) {
        Debug::LogError("no such team " + std::to_string(team));
        return;
    }
    if (!RoomJoiner::IsTeamJoinable(PlayerExt::TeamName(player), team)) return;
    if (RoomExt::GetTeamCount(team) >= RoomInfoExt::MaxTeamCount()) return;
    const std::int32_t actor = player.actor;
    client.SetPlayerProperties(actor, {{std::string("FootballTeam"), team}});
    if (!client.IsConnected()) return;
    // The moved player is counted from the requested team and skipped in the loop, so the totals
    // do not depend on whether the table already shows the change. Someone moving from blue to
    // red, with one other red and two other blue players, gives red 2 and blue 2.
    std::int32_t red = team == kRed ? 1 : 0, blue = team == kBlue ? 1 : 0;
    for (const platform::RoomPlayer* p : client.Players()) {
        if (p->actor == actor) continue;
        if (PlayerExt::Team(*p) == kRed) ++red;
        if (PlayerExt::Team(*p) == kBlue) ++blue;
    }
    client.SetRoomProperties({{std::string("RedPlayersCount"), red}, {std::string("BluePlayersCount"), blue}}, wf);
}

bool NetworkLobby::CanEditEnableTeam1AI() {
    return CanEdit(RoomInfoExt::RedTeamName(), RoomInfoExt::BlueTeamName(), kRed);
}

bool NetworkLobby::CanEditEnableTeam2AI() {
    return CanEdit(RoomInfoExt::BlueTeamName(), RoomInfoExt::RedTeamName(), kBlue);
}

// Without the right to edit, the request is dropped silently and the room keeps its setting.
void NetworkLobby::EnableRedTeamAI(bool on) {
    if (CanEditEnableTeam1AI()) Client().SetRoomProperties({{std::string("EnableRedTeamAI"), on}});
}

void NetworkLobby::EnableBlueTeamAI(bool on) {
    if (CanEditEnableTeam2AI()) Client().SetRoomProperties({{std::string("EnableBlueTeamAI"), on}});
}

// Compares each player's ID, with the bundle suffix appended, to the profile id, so the caller has
// to pass the id with its suffix.
bool NetworkLobby::CheckJoinedPlayer(const std::string& profileId) {
    auto& client = Client();
    if (!client.InRoom()) return false;
    for (const platform::RoomPlayer* p : client.Players()) {
        const PropertyValue* id = p->customProperties.Find("ID");
        std::string text;
        // The ID may be stored as text or as a 32-bit number; both are brought to text, so 42 and
        // "42" match alike. Players with no ID or one of another type are skipped.
        if (const auto* s = id ? std::get_if<std::string>(id) : nullptr) text = *s;
        else if (const auto* i = id ? std::get_if<std::int32_t>(id) : nullptr) text = std::to_string(*i);
        else continue;
        if (text + ConfigFile::kBundleSuffix == profileId) return true;
    }
    return false;
}

// Returns the ranking from last to first: players without a positive time lead, then the slowest,
// and the fastest is at the end. Times of A 50, B 0 and C 40 are sorted to C, A, then B is
// appended, and the reversal gives B, A, C.
std::vector<platform::RoomPlayer*> NetworkLobby::GetRallyRanking() {
    std::vector<platform::RoomPlayer*> timed, others;
    for (platform::RoomPlayer* p : Client().Players()) {
        const PropertyValue* v = p->customProperties.Find("rallytime");
        const double* time = v ? std::get_if<double>(v) : nullptr;
        // Players whose rallytime is missing or not a double are left out altogether, while a
        // stored 0 keeps them in the list.
        if (!time) continue;
        (*time > 0 ? timed : others).push_back(p);
    }
    std::stable_sort(timed.begin(), timed.end(), [](const platform::RoomPlayer* a, const platform::RoomPlayer* b) {
        return PropertyOr(a->customProperties, "rallytime", 0.0) < PropertyOr(b->customProperties, "rallytime", 0.0);
    });
    timed.insert(timed.end(), others.begin(), others.end());
    std::reverse(timed.begin(), timed.end());
    return timed;
}
