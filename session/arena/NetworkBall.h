#pragma once
// The soccer ball: one per player, the own one solid and visible, the others hidden ghost
// copies fed by their owners' state streams. A shared last-hit record says whose ball leads;
// the local ball follows the leading copy. It also detects hits and saves, shows speed or
// side on its labels, carries team colours, and can be hidden, frozen and paused.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "platform/NetworkView.h"

class GameSession;
class GameSessionPlayer;
namespace engine { class Rigidbody; class Collider; class UILabel; class Renderer; struct Collision; }

class NetworkBall : public platform::NetworkBehaviour {
public:
    NetworkBall();

    // --- state
    float CurrentServerTime = 0.0f;
    std::int32_t Delay = 0;
    float PhysicsDrag = 0.1f;
    float lastPhotonUpdateTime = 0.0f;
    int mask = 0;
    int carBodyLayer = -1;
    int goalLayer = -1;
    int ghostLayer = -1;
    int soccerBallLayer = -1;
    int ballColliderLayer = -1;
    engine::Vector3 lastVel{};
    engine::Vector3 LastUpdateVelocity{};
    engine::Vector3 lastrecordedPos{};
    std::int32_t photonOwner = 0;
    std::shared_ptr<GameSessionPlayer> Owner;
    std::int32_t sessionId = 0;
    engine::Ref<engine::UILabel> teamName1;
    engine::Ref<engine::UILabel> teamName2;
    engine::Ref<engine::Renderer> glow;
    engine::Ref<engine::GameObject> shadow;
    engine::Ref<engine::GameObject> Wind;
    engine::Color teamColorGreen{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color teamColorRed{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color teamColorBlue{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color glowColorGreen{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color glowColorRed{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color glowColorBlue{0.0f, 0.0f, 1.0f, 1.0f};
    // The neutral look (green, as the hit colours' neutral).
    engine::Color glowColorNormal{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color teamColorNormal{0.0f, 1.0f, 0.0f, 1.0f};
    float lastSide = 0.0f;
    float showSpeedFor = 0.0f;
    int lastVel_int = -1;
    engine::Vector3 prdSrvPos{};
    engine::Vector3 wallCollisionPoint{};
    bool DoDebug = false;
    engine::Vector3 pauseVel{};
    engine::Vector3 pauseAngularVel{};
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;
    engine::Ref<GameSession> session;
    bool visible = true;
    bool neutralColours = true;
    // The last speed handed to ShowLabel.
    int shownSpeed = 0;

    // --- shared last-hit record
    static std::int32_t myLastHitBallTime;
    static std::int32_t myLastHitter;
    static std::int32_t lastHitBallTime;
    static std::int32_t lastHitter;
    static engine::Ref<NetworkBall> lastBallHitted;
    static engine::Ref<NetworkBall> masterBall;
    static float lastConnectionLostMessageTime;
    static int hitsCleared;

    // Hit order on the wrapping millisecond clock: later when int32(a - b) > 0; a hit time
    // of 0 is never later, and a known 0 means no hit is known.
    static bool IsLaterHit(std::int32_t a, std::int32_t known);
    // The room service's millisecond clock; 0 without a client.
    static std::int32_t NetworkMs();
    // The longest pushed vector "SendCollisionInfo" takes.
    static constexpr float kMaxCollisionPush = 200.0f;

    static NetworkBall* Get(std::int32_t playerActor);
    static void Reset();
    static void ClearHits();
    static void switchToBall(NetworkBall* ball, bool showSpeed);

    // This client simulates the ball: its view is the local player's, or no room is joined.
    bool IsOwned() const;
    // The session's own ball.
    bool IsSessionBall() const;

    void SetVisible(bool show);
    void Freez(bool frozen);
    void Pause();
    void Resume();
    void ChangeWindColor(engine::Color color);
    void SetTeamColours(engine::Color glowColor, engine::Color teamColor);
    void backToNormal();
    void _backToNormal();
    void ShowLabel(int speed);
    void ShowSpeed(int speed);
    void ShowSide();
    // The hit test of a car contact: v the velocity now, u the one after the last step.
    static bool IsProperHit(engine::Vector3 v, engine::Vector3 u);
    // After the local player's own hit: a shot at the own goal turned away from every goal.
    void SaveTest();

    void OnStateStream(platform::RoomStream& stream) override { SerializeState(stream); }
    virtual void SerializeState(platform::RoomStream& stream);
    void OnNetworkCreated() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnHit(const engine::Collision& collision) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    GameSession* Session();
    // A view id of the actor's range (actor x 1000 + n) names its owner.
    void BindOwner();
    void Receive(platform::RoomStream& stream);
    void Follow(NetworkBall* leader, float dt);
};
