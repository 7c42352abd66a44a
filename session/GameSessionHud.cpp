// What a car's nitro looks and sounds like, and the single-player score label.
#include <string>

#include "car/vehicle/CarPhysicsController.h"
#include "car/vehicle/CarSound.h"
#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/NosAnimation.h"
#include "session/GameSession.h"
#include "session/modes/InitializeFreeMode.h"
#include "session/modes/InitializeTimeTrialMode.h"

namespace {
// Ceilings for the engine sound's pitch: nitro lifts the limit by 15 percent over normal.
constexpr float kNitroPitch = 1.15f;
constexpr float kNormalPitch = 1.0f;
} // namespace

// One flag drives each effect both ways, so a call with false undoes an earlier call with true.
// Physics, sound, camera and glow are checked separately, so a car lacking one still gets the
// others.
void GameSession::switchNos(NetworkRigidbody* car, bool on) {
    if (!car) {
        Debug::LogError("switchNos : car is null");
        return;
    }
    car->NosUsed = on;
    engine::GameObject* object = car->gameObject();
    using State = CarPhysicsController::CarPhysicsState;
    if (CarPhysicsController* physics = car->PhysicsController()) physics->SetCarPhysicsState(on ? State::Noose : State::Normal);
    QVStandardExt::UTILES::enableChildrenByName(object->transform(), on, "NOS");
    if (CarSound* sound = car->Sound()) sound->engineAudioMaxPitch = on ? kNitroPitch : kNormalPitch;
    // The camera boost is kept to this player's own car in live play; otherwise someone else's
    // nitro would move this player's view.
    if (!IsReplay && car->IsMine()) {
        if (!mainCamera) mainCamera = engine::GameObject::Find("MainCamera");
        if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->BoostCamera(on);
    }
    if (NosAnimation* glow = car->NosGlow()) {
        if (on) glow->PlayNosAnimationOpen();
        else glow->PlayNosAnimationClose();
    }
}

// The mode decides whose label is used. In other modes, or before the mode's instance exists,
// label stays null and the score is dropped without an error.
void GameSession::SetScore(std::int32_t score) {
    engine::UILabel* label = nullptr;
    if (mode == Mode::SingleBFG) {
        if (InitializeTimeTrialMode* timeTrial = InitializeTimeTrialMode::instance.get()) label = timeTrial->ScoreLabel.get();
    } else if (mode == Mode::SingleFree) {
        if (InitializeFreeMode* free = InitializeFreeMode::instance.get()) label = free->ScoreLabel.get();
    }
    if (label) label->SetText(std::to_string(score));
}
