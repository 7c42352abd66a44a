#pragma once
// A goal of the soccer arena: the trigger that recognises the session's ball, decides pool
// shots and long goals, guards against double goals and hands the goal to the session; its
// effects, crowd and board; in capture-the-field its captured state and glows.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"

class GameSession;
class FollowBallOnActive;
namespace engine { class UILabel; class MeshAnimator; class Collider; }

class FootballGoal : public engine::Behaviour {
public:
    FootballGoal();

    // The goals defended by Red and by Blue, and every goal of the scene in creation order.
    static engine::Ref<FootballGoal> RedGoal;
    static engine::Ref<FootballGoal> BlueGoal;
    static std::vector<engine::Ref<FootballGoal>> all;
    // The shared goal explosion, loaded on the first goal.
    static engine::Ref<engine::GameObject> explosionObj;
    static engine::Ref<FollowBallOnActive> explosion;
    // Null for -1, else the first live goal with that id.
    static FootballGoal* Get(std::int32_t id);

    std::int32_t Id = -1;
    std::int32_t LastCarId = -1;
    FootballTeam Team = FootballTeam::None;   // the defending team (capture: the holder)
    engine::Ref<engine::GameObject> goalEffect;
    engine::Ref<engine::GameObject> selfGoalEffect;
    engine::Ref<engine::GameObject> bounceEffect;
    float disableGoalEffectAfter = 10.0f;
    engine::Ref<engine::GameObject> teamFans;
    std::vector<engine::Ref<engine::MeshAnimator>> meshAnimators;
    engine::Ref<engine::GameObject> freezBallPos;
    engine::Ref<engine::UILabel> Board;
    bool showScore = false;
    engine::Ref<engine::GameObject> blueEffect;
    engine::Ref<engine::GameObject> redEffect;
    std::string capturedByName;
    engine::Ref<GameSession> session;

    // The capture state's team as the capture records keep it.
    FootballTeam capturedTeam = FootballTeam::None;
    // Calls seen (what the scene showed).
    int effectsSpawned = 0;
    engine::Vector3 lastEffectPos{};
    int cheers = 0;
    int redEffects = 0;
    int blueEffects = 0;

    // Where a scored ball is held: the freeze point, else the goal itself.
    engine::Vector3 FreezePosition() const;
    // 1 when the session's red captured list holds this goal, 2 for the blue one, else 0.
    int TeamCTF() const;

    void SetCaptureState(const std::string& name, FootballTeam team);
    void ResetCaptureFootballTeam();
    void HideRedBlueEffects();
    void ShowRedEffect();
    void ShowBlueEffect();
    void spawnEffect(engine::Vector3 position);
    void spawnSelfGoalEffect();
    void spawnBounceEffect(engine::Vector3 position);
    void disableEffect();
    void doCheerAnimation();
    void doNormalAnimation();
    void reflectBall();
    void boardShow();

    // Goal detection for a collider in the trigger (entry, or a stay 25 s after the last goal).
    void Detect(engine::Collider* other);
    void OnZoneEnter(engine::Collider* other) override;
    void OnZoneStay(engine::Collider* other) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Explode(engine::Vector3 position);
    void WriteBoard(const std::string& text, float r, float g, float b);
};
