#pragma once
// The network component every car carries: its identity in the session, the state-stream
// records, and the car services (name tag, teleport, pause, visibility, resets, hits, shake).
// Outside online sessions it only marks the car as locally owned and switches itself off.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/NetworkView.h"
#include "platform/RoomTypes.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "profile/DriftOnlineMatch.h"
#include "replay/FootballTeam.h"

class CarControl;
class CarPhysicsController;
class CarSound;
class NosAnimation;
class GameSession;
class GameSessionPlayer;
namespace engine { class Rigidbody; class Texture; }
namespace platform { struct CallInfo; class RoomClient; }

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
    // Parts of the car that nitro and drift switch, found on first need.
    CarPhysicsController* PhysicsController();
    CarSound* Sound();
    NosAnimation* NosGlow();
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
    // Oldest first; hits older than kHitAge leave from the front. Its room is kept, so hits
    // after the first few allocate nothing.
    std::vector<CarHit> carHits;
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
    DriftOnlineMatch driftOnlineMatch;

    // The stream's constants.
    static constexpr float kJumpForce = 30000.0f;
    static constexpr float kJumpTorque = 1000.0f;
    static constexpr float kSilence = 2.0f;          // s of stream silence that pins a remote car
    static constexpr float kOwnerCheck = 3.0f;       // s between owner presence checks
    static constexpr float kHitAge = 2.0f;           // s a car hit is kept
    static constexpr std::size_t kCarHitRoom = 64;   // car hits kept without growing
    static constexpr float kFarDistance = 5.0f;      // beyond it the copy is moved, not pulled
    // What a car can reach: no arena spans further from the origin, no car drives faster. A
    // stream message beyond either is dropped whole; a prediction beyond is not followed.
    static constexpr float kReachPosition = 1e5f;    // m
    static constexpr float kReachSpeed = 1e4f;       // m/s
    // True when the vector's length is at most bound (false for NaN); never overflows.
    static bool WithinReach(engine::Vector3 v, float bound);

    // What one physics step does to a tracked remote car, worked out from its state and its
    // body; the step applies it. Pure, so the branches can be checked without a physics run.
    struct Correction {
        bool far = false;
        bool movePosition = false;        // far: position set
        engine::Vector3 position{};
        bool setRotation = false;         // far or near: rotation set
        engine::Quaternion rotation{};
        bool replaceVelocities = false;   // far: velocities set to the state's, wheels reset
        bool addVelocity = false;         // near: a velocity change
        engine::Vector3 velocityChange{};
        bool addTorque = false;           // near: an angular velocity change about world y
        engine::Vector3 torqueChange{};
        float yawNow = 0.0f;
        engine::Vector3 lookAhead{};      // Euler angles nine steps ahead, in (-180, 180]
    };
    // `state.timeProcess` grows by h. R, V: the body's position and velocity; C: the car's
    // rotation; W: the body's angular velocity.
    static Correction Correct(State& state, engine::Vector3 R, engine::Vector3 V, engine::Quaternion C,
                              engine::Vector3 W, float h, bool paused);
    // An Euler angle from 0..360 mapped into (-180, 180].
    static float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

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

    // --- the state stream
    // Writes when this player owns the view, else reads.
    void OnStateStream(platform::RoomStream& stream) override;
    // The correction and housekeeping of one fixed step.
    void OnPhysicsStep() override;
    void checkOwnerChanged();
    void checkCarDuplication();
    // The room client the car's view talks through; null: the game's.
    platform::RoomClient* roomClient = nullptr;

    // --- online services
    // Step-wise: marks an owned car mine and names a player car after "playerName".
    engine::Routine SetMultiplayerInfo();
    void ConeIsCollectedByMe(std::int32_t playerCount);
    void ConeIsCollectedByOther(std::int32_t playerCount);
    // Remote-call handlers that nothing sends; the view's owner alone is heard (the call rules).
    void receiveInit(std::int32_t type);
    void receiveNumberPlate(const std::string& region, const std::string& letters, const std::string& digits);
    void receiveBoardInfo(const std::string& carName, const std::string& driverName, const std::string& imageName);
    void receiveFlag(const std::string&) {}
    void receivePause();
    void receiveResume();
    // The view's calls are bound (once per view).
    void Listen();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnHit(const engine::Collision& collision) override;
    void OnNetworkCreated() override;

    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void SetBit(std::int32_t bit, bool on) { playerType = on ? (playerType | bit) : (playerType & ~bit); }
    GameSession* Session();
    platform::RoomClient* Client() const;
    platform::NetworkView* View();
    bool OwnsView();
    void WriteState(platform::RoomStream& stream);
    void ReadState(platform::RoomStream& stream);
    void SetInputs(const CarInput& input);
    CarInput Inputs() const;
    void Place(engine::Vector3 position, engine::Quaternion rotation, bool local);
    void Stop();
    void DirtProjectors();
    void AddCone(bool mine, std::int32_t playerCount);
    engine::Ref<engine::Rigidbody> rigidbody_;
    platform::NetworkView* listening_ = nullptr;
    void FindParts();
    bool partsFound_ = false;   // a copy's are mapped to its own by RemapReferences
    engine::Ref<CarPhysicsController> physicsController_;
    engine::Ref<CarSound> sound_;
    engine::Ref<NosAnimation> nosGlow_;
};
