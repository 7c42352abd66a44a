#include "multiplayer/JoinWatchButton.h"

#include "engine/GameObject.h"

void JoinWatchButton::SetRoom(const platform::RoomListing* listing) {
    webRoom.reset();
    if (listing) room = *listing; else room.reset();
    roomName = listing ? listing->name : std::string();
    gameObject()->SetActive(listing != nullptr);
}

void JoinWatchButton::SetRoom(const WebRoomInfo* record) {
    room.reset();
    if (record) webRoom = *record; else webRoom.reset();
    roomName = record ? record->GameId : std::string();
    gameObject()->SetActive(record != nullptr);
}
