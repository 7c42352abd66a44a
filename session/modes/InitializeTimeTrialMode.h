#pragma once
// The time trial's set-up on the session object: player, ball and car, the tutorial, its
// clock, score panel, start and game-over screen. Inert while disabled.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
namespace engine { class UILabel; }

class InitializeTimeTrialMode : public engine::Behaviour {
public:
    static engine::Ref<InitializeTimeTrialMode> instance;

    engine::Ref<GameSession> session;
    engine::Ref<engine::UILabel> timeLeftLabel;
    float DefaultTime = 30.0f;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::UILabel> ScoreLabel;
    std::vector<engine::Ref<engine::GameObject>> timetrialTutorials;

    void InitCar();
    void InitCameraFlyBy();
    void StartTimetrialMode();
    void ResetTimer();
    void showGameOver();
    // The game-over record going backwards: the clock back, the game-over screen away.
    void HideGameOver();
    void Top10() {}

protected:
    void OnCreate() override;
    void OnStart() override;
};
