/*
 * Tells whether a game room client exists and is connected.
 */
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"

bool NetworkLobby::IsMultiplayer() {
    platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->IsConnected();
}
