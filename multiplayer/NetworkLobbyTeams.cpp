// NetworkLobby: room players by their heartbeat and by nickname.
#include <algorithm>

#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"

namespace {
std::int64_t ServerTimeOf(const platform::RoomPlayer* p) {
    return PropertyOr<std::int64_t>(p->customProperties, "ServerTime", 0);
}
} // namespace

std::vector<platform::RoomPlayer*> NetworkLobby::GetPlayersSortedByServersTimes() {
    auto players = Client().Players();
    std::stable_sort(players.begin(), players.end(), [](const platform::RoomPlayer* a, const platform::RoomPlayer* b) {
        return ServerTimeOf(a) < ServerTimeOf(b);
    });
    return players;
}

platform::RoomPlayer* NetworkLobby::GetPlayer(std::int32_t actor, const std::string& name) {
    for (platform::RoomPlayer* p : Client().Players())
        if (p->actor == actor && p->nickname == name) return p;
    return nullptr;
}
