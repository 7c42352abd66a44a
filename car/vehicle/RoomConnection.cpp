#include "car/vehicle/RoomConnection.h"

// Not connected until the room-service client lands.
bool CarRoomConnected() { return false; }
