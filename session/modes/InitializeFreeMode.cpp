/*
 * Prepares a single-player free drive on the shared GameSession and launches its intro flight.
 * InitCar registers the one local player, then creates the ball and the car; InitCameraFlyBy
 * follows once the car exists and may hand the session a tutorial to show.
 */
#include "session/modes/InitializeFreeMode.h"

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "paint/TextureProjector.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/modes/SpawnPlace.h"

engine::Ref<InitializeFreeMode> InitializeFreeMode::instance;

namespace {
constexpr std::int32_t kLocalPlayer = 0;
} // namespace

void InitializeFreeMode::OnCreate() { instance = this; }

engine::AudioSource* InitializeFreeMode::audio() {
    // Remembers that the search was made, not just its result, so an object without an AudioSource
    // isn't searched again on each call.
    if (!audioLooked_) {
        audio_ = gameObject()->GetComponent<engine::AudioSource>();
        audioLooked_ = true;
    }
    return audio_.get();
}


void InitializeFreeMode::InitCar() {
    session = GameSession::Instance;
    if (GameManager::IsFullReplay || !session) return;
    const std::string name = PlayerPrefsWrapper::GetString("playerName", "Player");
    const std::string model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    session->AddPlayers({spawn_place::MakeLocalSinglePlayer(name)});
    session->SetMyPlayer(kLocalPlayer);
    engine::Vector3 position;
    engine::Quaternion rotation;
    // The football position is preferred; the general spawn point fills both values only when
    // there is none.
    if (!session->GetFootballCarPos(session->player, position, rotation)) spawn_place::CarSpawnPoint(position, rotation);
    session->CreateBall(kLocalPlayer, 0, true);
    const std::string customization = TextureProjector::GetLocalTexture(model);
    // Local car ids count downwards: if the last one was 0, this car gets -1.
    const std::int32_t carId = --session->LastCreatedCarId;
    session->CreateCar(kLocalPlayer, carId, true, model, position, rotation, false, customization);
}

void InitializeFreeMode::InitCameraFlyBy() {
    if (!session) session = GameSession::Instance;
    if (!session) return;
    // The flag is saved before the flight, so the tutorial is offered once. A full replay or an
    // empty list doesn't use it up.
    if (PlayerPrefsWrapper::GetInt("TutorialFree") != 1 && !freemodeTutorials.empty() && !GameManager::IsFullReplay) {
        PlayerPrefsWrapper::SetInt("TutorialFree", 1);
        const int pick = engine::Random::Range(0, static_cast<int>(freemodeTutorials.size()));
        session->tutorialObject = freemodeTutorials[static_cast<std::size_t>(pick)];
    }
    session->StartFlyBy();
}
