/*
 * Builds the local single-player participant and finds the car's starting pose, as two independent
 * helpers that keep no state.
 */
#include "session/modes/SpawnPlace.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/RoomClient.h"
#include "replay/GameSessionPlayer.h"

namespace spawn_place {

void CarSpawnPoint(engine::Vector3& position, engine::Quaternion& rotation) {
    // Both outputs are written before the search, so callers get a valid pose even when the scene
    // has no spawn point.
    position = engine::Vector3::zero();
    rotation = engine::Quaternion::identity();
    if (engine::GameObject* point = engine::GameObject::Find("carSpawnPoint")) {
        position = point->transform()->position();
        rotation = point->transform()->rotation();
    }
}

std::shared_ptr<GameSessionPlayer> MakeLocalSinglePlayer(const std::string& name) {
    auto p = std::make_shared<GameSessionPlayer>(true, 0, name);
    p->team = FootballTeam::Green;
    // Without a room client the player is still returned, with realOwner left as constructed.
    if (platform::RoomClient* client = platform::RoomClient::Game()) p->realOwner = client->LocalPlayer();
    return p;
}

} // namespace spawn_place
