#pragma once
// A goal of the soccer arena. So far its identity, team, freeze point, board and the effect
// calls the goal records make; the trigger that detects goals comes with the arena's goals.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"

namespace engine { class UILabel; }

class FootballGoal : public engine::Behaviour {
public:
    // The goals defended by Red and by Blue, and every goal of the scene in creation order.
    static engine::Ref<FootballGoal> RedGoal;
    static engine::Ref<FootballGoal> BlueGoal;
    static std::vector<engine::Ref<FootballGoal>> all;
    // The live goal with that id, or null.
    static FootballGoal* Get(std::int32_t id);

    std::int32_t Id = 0;
    std::int32_t LastCarId = -1;
    FootballTeam Team = FootballTeam::None;   // the defending team
    engine::Ref<engine::GameObject> freezBallPos;
    engine::Ref<engine::UILabel> Board;
    float disableGoalEffectAfter = 10.0f;

    // Capture state: the capturer's name and team.
    std::string capturedByName;
    FootballTeam capturedTeam = FootballTeam::None;

    // Effect counters (what the scene would show).
    int effectsSpawned = 0;
    engine::Vector3 lastEffectPos{};
    int cheers = 0;
    int redEffects = 0;
    int blueEffects = 0;

    // Where a scored ball is held: the freeze point, else the goal itself.
    engine::Vector3 FreezePosition() const;

    void spawnEffect(engine::Vector3 position);
    void doCheerAnimation();
    void ShowRedEffect();
    void ShowBlueEffect();
    void SetCaptureState(const std::string& name, FootballTeam team);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
