#pragma once
// The car's view of the room service: whether this client is connected to it.
bool CarRoomConnected();
