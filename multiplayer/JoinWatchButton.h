#pragma once
// A row's join-or-watch button for a player in a running online game; the screens that follow
// online rooms show and bind it.
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"

class JoinWatchButton : public engine::Behaviour {
public:
    std::string roomName;
    std::optional<platform::RoomListing> room;
    std::optional<WebRoomInfo> webRoom;

    // Binds the button to a lobby listing or a web room (none clears it); shown while bound.
    void SetRoom(const platform::RoomListing* listing);
    void SetRoom(const WebRoomInfo* record);
};
