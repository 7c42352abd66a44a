#pragma once
// The game's one room-service client: made on first use, pointed at the configured
// "room_service" host, serviced at every frame start.
#include <string>

#include "engine/Event.h"
#include "platform/RoomClient.h"

class GameRoomService {
public:
    static platform::RoomClient& Client();
    // "host:port" split at the last colon; false for anything else.
    static bool SplitHost(const std::string& hostPort, std::string& host, int& port);
    static void Reset();

    // The game client's room notices, raised in its service step: joined (with the room's
    // name) and left.
    static inline engine::Event<const std::string&> RoomJoined;
    static inline engine::Event<> RoomLeft;
    // The room the game client is in; "" while in none or before the client is made.
    static std::string CurrentRoomName();
};
