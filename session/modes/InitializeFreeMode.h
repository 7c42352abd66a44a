#pragma once
// Free drive's set-up on the session object: the local player, the ball and the car, the
// first-visit tutorial and the intro flight.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
namespace engine { class AudioSource; class UILabel; }

class InitializeFreeMode : public engine::Behaviour {
public:
    static engine::Ref<InitializeFreeMode> instance;

    engine::Ref<GameSession> session;
    engine::Ref<engine::UILabel> ScoreLabel;
    std::vector<engine::Ref<engine::GameObject>> freemodeTutorials;
    engine::AudioSource* audio();

    // Nothing in a full replay.
    void InitCar();
    void InitCameraFlyBy();

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::AudioSource> audio_;
    bool audioLooked_ = false;
};
