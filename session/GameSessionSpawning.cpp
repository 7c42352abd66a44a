// The local ball and car of the two-against-two mode, every car back to its team spawn, and
// the session's messages and routines reached by name from this topic.
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/TextureProjector.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"

void GameSession::InitCar() {
    current_body_model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    const std::string customization = TextureProjector::GetLocalTexture(current_body_model);
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (!GetFootballCarPos(player, position, rotation) && spawnPosition) {
        position = spawnPosition->transform()->position();
        rotation = spawnPosition->transform()->rotation();
    }
    CreateBall(0, 0, true);
    const std::int32_t carId = --LastCreatedCarId;
    CreateCar(0, carId, true, current_body_model, position, rotation, false, customization);
}

bool GameSession::SpawnCars() {
    for (const auto& car : cars) {
        if (!car) continue;
        engine::Vector3 position;
        engine::Quaternion rotation;
        if (GetFootballCarPos(car->owner, position, rotation)) car->Teleport(position, rotation);
    }
    updateTeamRank();
    return true;
}

void GameSession::RegisterTeamAndDriverMessages() {
    RegisterMessage("updateTeamRank", &GameSession::updateTeamRank);
    RegisterMessage("sendRestartGameRPC", &GameSession::sendRestartGameRPC);
}
