#pragma once
// The soccer ball. So far its fields and the calls the session and the records make.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class GameSessionPlayer;
namespace engine { class Rigidbody; class Collider; class UILabel; }

class NetworkBall : public engine::Behaviour {
public:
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

    // Shows or hides the ball with its shadow and wind.
    void SetVisible(bool show);
    // All rigid-body constraints on or off.
    void Freez(bool frozen);
    // Remember the velocities and freeze; unfreeze and restore.
    void Pause();
    void Resume();
    void _backToNormal() { neutralColours = true; }
    // The ball-hit history every ball shares.
    static void ClearHits();
    static int hitsCleared;

protected:
    void OnCreate() override;
};
