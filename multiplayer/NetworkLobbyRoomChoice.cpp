/*
 * Ends the room client's connection and counts each request to do so.
 */
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"

void NetworkLobby::Disconnect() {
    ++disconnectCalls;
    Client().Disconnect();
}
