#pragma once
// The older room path: ping the room service's master server (at most 5 s of real time), set
// the room time from the stored difficulty, then ask for the room.
#include "engine/Routine.h"

namespace engine {
class GameObject;
}

namespace master_server_ping {

constexpr float kLimitSeconds = 5.0f;

// The room time of a difficulty: "Hard" 300, "Medium" 600, "Easy" 900; 0 for another.
int RoomSecondsOf(const char* difficulty);
engine::Routine pingAndGo(engine::GameObject* item);

} // namespace master_server_ping
