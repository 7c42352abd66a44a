#pragma once
// The network component every car carries: its identity in the session, the state-stream
// records, and the car services (name tag, teleport, pause, visibility, resets, hits, shake).
// Outside online sessions it only marks the car as locally owned and switches itself off.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/NetworkView.h"
#include "platform/RoomTypes.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"

class CarControl;
class GameSession;
class GameSessionPlayer;
namespace engine { class Rigidbody; class Texture; }

class NetworkRigidbody : public platform::NetworkBehaviour {
public:
    enum PlayerType : std::int32_t { None = 0, Player = 1, AI = 2, MultiPlayer = 4, IsMineBit = 8 };

    struct State {
        double timeProcess = 0.0;
        double timestampCln = 0.0;
        double timestampSrv = 0.0;
        double timestampCorrection = 0.0;
        engine::Vector3 pos{};
        engine::Vector3 velocity{};
        engine::Quaternion rot{};
        engine::Vector3 angularVelocity{};
    };

    struct CarInput {
        float motorInput = 0.0f;
        float steerInput = 0.0f;
        std::int32_t gearInput = 0;
        float brakeInput = 0.0f;
        float handbrakeInput = 0.0f;
        bool flagOut = false;
        bool honkHorn = false;
        bool lightsOn = false;
        bool hazardsOn = false;
        bool sirenOn = false;
    };

    struct CarHit {
        std::shared_ptr<GameSessionPlayer> player;
        engine::Vector3 vel{};
        float time = 0.0f;
    };

    std::int32_t playerType = None;
    std::int32_t sessionId = 0;
    std::shared_ptr<GameSessionPlayer> owner;
    std::int32_t photonOwner = 0;   // actor number of the view's last owner
    engine::Ref<CarControl> carControl;
    engine::Ref<engine::Component> ai;
    engine::Ref<GameSession> session;
    float lastMessageTime = 0.0f;
    std::int32_t m_msgCount = 0;
    std::int32_t m_lastMsg = 0;
    State m_State;
    State m_PrevState;
    bool m_HasState = false;
    bool m_HasPrevState = false;
    CarInput lastCarInput;
    bool NosUsed = false;
    bool lastNosUsedValue = false;
    bool visible = true;
    bool isJumping = false;
    bool freezeByDelay = false;
    engine::Vector3 freezByDelayPos{};
    engine::Quaternion freezByDelayRot{};
    bool freez = false;
    engine::Vector3 freezPos{};
    engine::Quaternion freezRot{};
    float pauseTransformStreamingFor = -1.0f;
    float hasOwnerElapsed = 0.0f;
    std::deque<CarHit> carHits;
    std::int32_t myId = 0;
    static std::int32_t id;
    std::int32_t likes = 0;
    std::int32_t hitBallCount = 0;
    std::int32_t aerialHitBallCount = 0;
    // The owner's face picture as the rank boards show it, decoded once; bytes that did not
    // decode are not tried again for this car.
    std::shared_ptr<engine::Texture> faceImage;
    bool faceImageRejected = false;
    engine::Vector3 lastrecordedPos{};
    float totalNosTime = 0.0f;
    float nosOnTime = 0.0f;
    bool nosOn = false;
    engine::Vector3 JumpVector{};
    engine::Vector3 JumpTorqueVector{};
    float lastJumpTime = 0.0f;
    std::int32_t jumpCount = 0;
    bool teleported = false;
    engine::Ref<engine::Component> plate;
    engine::Ref<engine::GameObject> nameObject;
    engine::Vector3 pauseVel{};
    engine::Vector3 pauseAngularVel{};
    int carBodyLayer = -1;
    int soccerballLayer = -1;
    FootballTeam arrowTeam = FootballTeam::None;   // the team arrow shown
    std::string flag;                               // the flag texture on the pole

    // Flag accessors: each reads and writes one bit.
    bool IsPlayer() const { return (playerType & Player) != 0; }
    void SetIsPlayer(bool on) { SetBit(Player, on); }
    bool IsAI() const { return (playerType & AI) != 0; }
    void SetIsAI(bool on) { SetBit(AI, on); }
    bool IsMultiplayer() const { return (playerType & MultiPlayer) != 0; }
    void SetIsMultiplayer(bool on) { SetBit(MultiPlayer, on); }
    bool IsMine() const { return (playerType & IsMineBit) != 0; }
    void SetIsMine(bool on) { SetBit(IsMineBit, on); }
    bool IsJumping() const { return isJumping; }
    void SetIsJumping(bool on) { isJumping = on; }

    engine::Rigidbody* rigidbody();

    // Lookups by owner.
    static NetworkRigidbody* Get(std::int32_t playerId);
    static NetworkRigidbody* Get(const std::shared_ptr<GameSessionPlayer>& player);
    static NetworkRigidbody* Get(const platform::RoomPlayer& player);

    void ShowName();
    void ChangeArrowColor(FootballTeam team);
    void HideName();
    void SetFlagTo(const std::string& code);
    void Teleport(engine::Vector3 position, engine::Quaternion rotation);
    void teleportRPC(engine::Vector3 position, engine::Quaternion rotation);
    void Pause();
    void Resume();
    void setVisible(bool show);
    void Reset(bool resetStats);
    void ResetInput();
    void SetFlagOut();
    void SetHonkHorn();
    void SetLightsOn();
    void SetSirenOn();
    void SetHazardsOn();
    // The newest hit strictly before `time`, or null.
    const CarHit* getLastCarHitBefore(float time) const;
    void fixTransfor();
    void createRacer(std::int32_t) {}
    void hide() {}
    void show() {}

    // Shakes the chase camera for the player car above speed 40.
    void DoShake();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnHit(const engine::Collision& collision) override;
    void OnNetworkCreated() override;

private:
    void SetBit(std::int32_t bit, bool on) { playerType = on ? (playerType | bit) : (playerType & ~bit); }
    GameSession* Session();
    engine::Ref<engine::Rigidbody> rigidbody_;
};
