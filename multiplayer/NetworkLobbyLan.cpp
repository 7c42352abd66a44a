// NetworkLobby: the local-network broadcast's start and stop (the broadcast itself is the
// local-network rooms' own).
#include "multiplayer/NetworkLobby.h"

void NetworkLobby::StartBroadcastRoomName() {
    if (DisableLanRooms) return;
    ++broadcastStarts;
}

void NetworkLobby::StopBroadcastRoomName() { MyRoom.reset(); }
