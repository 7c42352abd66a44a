#pragma once
// The soccer ball. So far its fields and the calls the session and the records make.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class GameSessionPlayer;
namespace engine { class Rigidbody; class Collider; class UILabel; class Renderer; }

class NetworkBall : public engine::Behaviour {
public:
    NetworkBall();

    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    std::int32_t sessionId = 0;
    std::shared_ptr<GameSessionPlayer> Owner;
    float showSpeedFor = 0.0f;
    engine::Ref<engine::UILabel> teamName1;
    engine::Ref<engine::UILabel> teamName2;
    engine::Ref<engine::GameObject> Wind;
    engine::Ref<engine::GameObject> shadow;
    bool visible = true;
    bool neutralColours = true;
    engine::Vector3 pauseVel{};
    engine::Vector3 pauseAngularVel{};

    // Team colours of a hit: the glow's material colour and the labels' and trails' colour.
    engine::Ref<engine::Renderer> glow;
    engine::Color glowColorRed{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color glowColorBlue{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color glowColorGreen{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color teamColorRed{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color teamColorBlue{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color teamColorGreen{0.0f, 1.0f, 0.0f, 1.0f};
    // The neutral look the colours return to.
    engine::Color glowColorNormal = engine::Color::white();
    engine::Color teamColorNormal = engine::Color::white();

    // Position of the last recorded sample.
    engine::Vector3 lastrecordedPos{};
    // The last speed shown by ShowLabel.
    int shownSpeed = 0;

    // Shows or hides the ball with its shadow and wind.
    void SetVisible(bool show);
    // All rigid-body constraints on or off.
    void Freez(bool frozen);
    // Remember the velocities and freeze; unfreeze and restore.
    void Pause();
    void Resume();
    // The integer speed on both labels while showSpeedFor is above 0.
    void ShowLabel(int speed);
    // Colours every trail under Wind.
    void ChangeWindColor(engine::Color color);
    // Colours glow, both labels and the trails in one team's look.
    void SetTeamColours(engine::Color glowColor, engine::Color teamColor);
    // Cancels and reschedules the return to the neutral colours in 3 s.
    void backToNormal();
    void _backToNormal();
    // The ball-hit history every ball shares.
    static void ClearHits();
    static int hitsCleared;

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
