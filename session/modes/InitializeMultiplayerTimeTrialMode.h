#pragma once
// The online match's set-up on the session object: the local ball and car with their
// announcements, the clock, and the HUD when play starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class GameSession;
class CarMain;
class NetworkRigidbody;

class InitializeMultiplayerTimeTrialMode : public engine::Behaviour {
public:
    InitializeMultiplayerTimeTrialMode();
    static engine::Ref<InitializeMultiplayerTimeTrialMode> instance;

    engine::Ref<GameSession> session;
    engine::Ref<engine::GameObject> startMultButton;
    engine::Ref<CarMain> carMain;
    std::vector<engine::Ref<engine::GameObject>> spectatorTutorials;
    std::int32_t multiIndex = 0;

    // Starts the spawn routine, outside full replays.
    void InitCar();
    // The car is there: controls bound, clock reset.
    void init();
    void ResetTimer();
    void StartMultiplayerMode();
    void StartMultiGame();
    void sendRestartGameRPC();

    // The local player likes another player's car: counted on the car, recorded in the
    // profile, and "IGotLike" sent to the car's owner.
    void Like(NetworkRigidbody* car);
    // A like arrived from `senderActor` (stamped by the service). The animation names the
    // sender by its room nickname; a name argument that differs is logged, never shown.
    void IGotLike(std::int32_t senderActor, const std::string& sender, const std::string& bundle);
    static constexpr float kLikeShownSeconds = 2.0f;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine spawnCar();
    engine::Routine HideLikeLater(std::int32_t shown);
    void BindSession();
    std::int32_t likesShown_ = 0;   // the hide of an older like leaves a newer one on
};
