/*
 * A missing game client counts as not connected.
 */
#include "car/vehicle/RoomConnection.h"

#include "platform/RoomClient.h"

bool CarRoomConnected() {
    const platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->IsConnected();
}
