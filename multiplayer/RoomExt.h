#pragma once
// Room-property switches of a match room.
#include "platform/PropertyTable.h"

struct RoomExt {
    // "EnableRedTeamAI" / "EnableBlueTeamAI": computer drivers may fill that side; true when
    // absent or not a bool.
    static bool EnableRedTeamAI(const PropertyTable& roomProperties);
    static bool EnableBlueTeamAI(const PropertyTable& roomProperties);
};
