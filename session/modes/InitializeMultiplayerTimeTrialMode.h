#pragma once
// The online match's set-up on the session object: the local ball and car with their
// announcements, the clock, and the HUD when play starts.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class GameSession;
class CarMain;

class InitializeMultiplayerTimeTrialMode : public engine::Behaviour {
public:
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

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine spawnCar();
    void BindSession();
};
