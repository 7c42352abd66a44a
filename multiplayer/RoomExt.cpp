#include "multiplayer/RoomExt.h"

bool RoomExt::EnableRedTeamAI(const PropertyTable& roomProperties) {
    return PropertyOr(roomProperties, "EnableRedTeamAI", true);
}

bool RoomExt::EnableBlueTeamAI(const PropertyTable& roomProperties) {
    return PropertyOr(roomProperties, "EnableBlueTeamAI", true);
}
