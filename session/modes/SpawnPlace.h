#pragma once
// Where the single-player set-ups put the local car.
#include <memory>
#include <string>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class GameSessionPlayer;

namespace spawn_place {

// The local player of a single-player set-up: id 0, Green, owned by the local room player.
std::shared_ptr<GameSessionPlayer> MakeLocalSinglePlayer(const std::string& name);

// The scene object "carSpawnPoint" when it exists, else the origin with no rotation.
void CarSpawnPoint(engine::Vector3& position, engine::Quaternion& rotation);

} // namespace spawn_place
