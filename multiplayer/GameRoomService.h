#pragma once
// The game's one room-service client: made on first use, pointed at the configured
// "room_service" host, serviced at every frame start.
#include <string>

#include "platform/RoomClient.h"

class GameRoomService {
public:
    static platform::RoomClient& Client();
    // "host:port" split at the last colon; false for anything else.
    static bool SplitHost(const std::string& hostPort, std::string& host, int& port);
    static void Reset();
};
