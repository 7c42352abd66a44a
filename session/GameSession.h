#pragma once
// The session controller of every driving scene: clock, action log, players, cars and ball,
// mode and game type, the time-scale easing and the recorded operations. Topics of the
// class live in session/GameSession<Topic>.cpp.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"
#include "replay/GameAction.h"
#include "replay/PropertyTable.h"
#include "platform/RoomCallbacks.h"
#include "platform/RoomTypes.h"
#include "platform/RoomValue.h"

class GameSessionPlayer;
class GameSessionRoom;
class GameSessionData;
class NetworkRigidbody;
class NetworkBall;
class CreateBallAction;
class CreateCarAction;
class CarControl;
class RelayGUIInput;
class FootballGoal;
class ReplayGUI;
class ReplayCamera;
class Shake;
class CarMain;
class GravityPull;
class JumpValue;
class RankBoard;
class ScoreCard;
class UITextureDynamic;
namespace engine { class AudioSource; class UILabel; }
namespace platform { class RoomView; }
class GameData;

class GameSession : public engine::Behaviour, public platform::InRoomCallbacks, public platform::MatchmakingCallbacks {
public:
    enum class Mode : std::int32_t {
        None = 100,
        SingleFree = 101,
        SingleBFG = 102,
        SingleAI = 103,
        Multiplayer = 104,
        MultiplayerCaptureTheField = 105,
    };
    enum class GameType : std::int32_t { None = 0, Multiplayer = 1, Single = 2 };

    static constexpr std::size_t kFreeCarActions = 7200;
    static constexpr std::size_t kFreeBallActions = 1200;
    static constexpr std::int32_t kSessionViewId = 2;
    static constexpr std::uint8_t kSessionGroup = 10;

    GameSession();

    // --- statics
    static engine::Ref<GameSession> Instance;
    static std::vector<engine::Ref<GameSession>> all;
    // The engine's global time scale, unchanged.
    static float timeScale();
    static void SetTimeScale(float scale);
    // The fixed step as it was when the last session was created; the current one while unset.
    static float originalFixedTime();
    static float originalFixedTime_;

    // --- data, in declaration order
    float lastBallHitTime = 0.0f;
    std::vector<std::string> aiCars;   // computer-car templates, filled on first use
    std::shared_ptr<GameSessionPlayer> player;
    std::vector<std::shared_ptr<GameSessionPlayer>> playerList;
    std::vector<std::shared_ptr<GameSessionPlayer>> blueTeam;
    std::vector<std::shared_ptr<GameSessionPlayer>> redTeam;
    std::vector<std::shared_ptr<GameSessionPlayer>> watchers;
    std::shared_ptr<GameSessionRoom> room;
    bool IsReplay = false;
    float speed = 1.0f;
    ActionList actions;
    std::vector<engine::Ref<NetworkRigidbody>> cars;
    std::int32_t LastCreatedCarId = 0;
    float currentTime = 0.0f;
    float deltaTime = 0.0f;
    std::vector<engine::Ref<NetworkBall>> allBalls;
    float lastGoalTime = -10.0f;
    float disableGoalEffectAfter = 10.0f;
    float replayTimeBeforeGoalMin = 4.0f;
    float replayTimeBeforeGoalMax = 10.0f;
    float replayTimeBeforeGoal = 0.0f;
    float replayTimeAfterGoal = 2.0f;
    float explosionPushForce = 1.0f;
    float explosionPushUpAmount = 0.2f;
    engine::Vector3 jumpForceVector{};
    engine::Vector3 jumpTorqueVector{};
    engine::Vector3 rocketTorque{};
    engine::Vector3 rocketForce{0.0f, -28000.0f, 90000.0f};
    float goalSlowStartAfter = 0.5f;
    float goalSlowPeriod = 0.75f;
    float airGravity = 20.0f;
    float angularDrag = 2.0f;
    float drag = 0.2f;
    float slowFor = -1.0f;
    std::int32_t totalMultiplayerGameTime = 300;
    float timeLeft = 30.0f;
    engine::Ref<Shake> shake;
    std::string userId;
    std::string bundleId;
    std::int32_t crc = 0;
    std::int32_t maxBlueTeamCount = 0;
    std::int32_t maxRedTeamCount = 0;
    engine::Ref<engine::Behaviour> replayGui;   // the goal-replay panel now playing
    bool isReplayPlaying = false;
    float lastRealTimeUpdate = -1.0f;
    float realTimeDelta = 0.0f;
    float recordElapsed = 0.2f;
    ActionList freeCarActions;
    ActionList freeBallActions;
    float updateAIElapsed = 0.0f;
    std::vector<engine::Ref<UITextureDynamic>> goals;
    engine::Ref<engine::GameObject> panelCTF;
    engine::Ref<engine::UILabel> timeLabel;
    engine::Ref<engine::UILabel> timeLabel2;
    engine::Ref<engine::GameObject> startMultButton;
    engine::Ref<engine::GameObject> skipIntroButton;
    bool lastGoalIsGolden = false;
    bool alreadyFixedAndStarted = false;
    bool exitProperly = false;   // the player left through the exit button
    engine::Ref<engine::GameObject> playerCar;
    engine::Ref<CarControl> carControl;
    engine::Ref<NetworkRigidbody> rigidPlayer;
    engine::Ref<GravityPull> gravityPull;
    engine::Ref<engine::Component> airTime;
    engine::Ref<engine::Component> wheelieTime;
    engine::Ref<engine::Component> detectDonut;
    engine::Ref<engine::Component> wallWalk;
    engine::Ref<engine::Component> carCam;
    engine::Ref<engine::Component> axleSupport;
    engine::Ref<engine::Component> policeSiren;
    engine::Ref<JumpValue> jumpvalue;
    engine::Ref<NetworkBall> myBall;
    engine::Ref<engine::GameObject> CenterSpawn;
    engine::Ref<engine::GameObject> sprite3, sprite2, sprite1, spriteGo, spriteGoFootball;
    bool started = false;
    bool logicStarted = false;
    bool goCounterDone = false;
    bool isGameOver = false;
    engine::Ref<CarMain> carMain;
    engine::Ref<engine::GameObject> rankObject, rankObject2;
    engine::Ref<RelayGUIInput> rInput;
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<ReplayCamera> replayCamera;
    engine::Ref<engine::GameObject> GoalSound;
    engine::Ref<engine::GameObject> MinObj;
    engine::Ref<engine::GameObject> MaxObj;
    engine::Ref<engine::GameObject> scoreCard;
    std::vector<engine::Ref<engine::UILabel>> ScoreLabels;
    engine::Ref<engine::GameObject> openReplayButton;
    bool preventPauseBeforeReplay = false;
    engine::Ref<engine::Component> replayShutter;
    float shutterLoadingTime = 0.0f;
    bool statsRegistered = false;
    std::string current_body_model;
    engine::Ref<engine::GameObject> spawnPosition;
    float DefaultTime = 6000.0f;
    engine::Ref<engine::UILabel> timeLeftLabel;
    engine::Ref<engine::UILabel> gameOverLabel;
    engine::Ref<engine::GameObject> teamScoreObject;
    float lastTime = 0.0f;
    float startTime = 0.0f;
    bool halfTime = false;
    std::vector<std::string> ai_names_list;
    bool warningStarted = false;
    std::int32_t maxTeamCount = 3;
    engine::Ref<engine::UILabel> restartCountdown;
    float watcherTime = 0.0f;
    float updateRoomTimeElapsed = 0.0f;
    float lastSubmitTime = 0.0f;
    float updateEveryOneSecElapsed = 1.0f;
    float updatePingElapsed = 5.0f;
    std::int32_t oldGameTime = 0;
    bool roomStopped = false;
    bool syncMyScoreCreated = false;
    std::shared_ptr<GameSessionPlayer> winnerPlayer;
    float lastRestartTime = 0.0f;
    std::int32_t restartCounter = 15;
    engine::Ref<engine::GameObject> oneVoneTutorial, twoVtwoTutorial, threeVthreeTutorial, ctfTutorial;
    std::shared_ptr<GameSessionPlayer> lastGoaler;
    std::string lastRedGoalerName;
    std::string lastBlueGoalerName;
    std::vector<engine::Ref<FootballGoal>> blueGoalsCaptured;
    std::vector<engine::Ref<FootballGoal>> redGoalsCaptured;
    bool gamePaused = false;
    bool isSlowMo = false;
    engine::Ref<engine::Component> freeModeScript;
    engine::Ref<engine::Component> multiplayerModeScript;
    engine::Ref<engine::Component> timetrialModeScript;
    engine::Ref<RelayGUIInput> relayGUIScript;
    GameType gameType = GameType::None;
    Mode mode = Mode::None;
    bool IsWatcher = false;
    engine::Ref<engine::GameObject> tutorialObject;
    engine::Ref<engine::GameObject> CameraButton;
    bool isMulti = false;

    // --- properties
    float CurrentTime() const { return currentTime; }
    void SetCurrentTime(float t) { currentTime = t; }
    float TimeLeft() const { return timeLeft; }
    void SetTimeLeft(float t) { timeLeft = t; }
    float gameTime() const;
    void SetGameTime(float t);
    bool IsReplayPlaying() const { return isReplayPlaying; }
    void SetIsReplayPlaying(bool v) { isReplayPlaying = v; }
    bool canChangeTeamIgnoreTime() const;
    bool shouldDisableChange() const;
    bool shouldAddToLeaderboard() const;
    bool isOnline() const { return gameType == GameType::Multiplayer; }
    engine::AudioSource* audio();

    // --- life cycle helpers
    std::shared_ptr<GameSessionPlayer> GetPlayer(std::int32_t playerId) const;
    std::shared_ptr<GameSessionPlayer> GetPlayer(const platform::RoomPlayer& networkPlayer) const {
        return GetPlayer(networkPlayer.actor);
    }
    float GetMemSize() const;
    void slowMotion();
    engine::GameObject* PlayerCar() const { return playerCar.get(); }
    void SetPlayerCar(engine::GameObject* car);
    void ResetTimer();
    void Reset();
    void FillLogicMembers();
    engine::Vector3 Clamp(engine::Vector3 position) const;
    NetworkRigidbody* FindCar(std::int32_t sessionId) const;
    NetworkBall* FindBall(std::int32_t sessionId) const;
    // Team lists: 0 watchers, 1 red, 2 blue, any other team none.
    std::vector<std::shared_ptr<GameSessionPlayer>>* TeamList(FootballTeam team);
    void AddToTeamList(const std::shared_ptr<GameSessionPlayer>& p);
    void RemoveFromTeamLists(const std::shared_ptr<GameSessionPlayer>& p);
    bool IsListed(const std::shared_ptr<GameSessionPlayer>& p) const;
    // Drops vanished cars and balls from the lists.
    void PruneObjects();
    // Starts the routine of every action due by `time` from `from`; the first not started.
    ActionList::iterator ExecuteAction(float time, ActionList::iterator from, bool remove);
    std::shared_ptr<GameSessionData> Snapshot() const;

    // --- recorded operations (nothing during a full replay unless stated)
    void AddPlayers(const std::vector<std::shared_ptr<GameSessionPlayer>>& players);
    // One player filled from each room-service player.
    void AddPlayers(const std::vector<platform::RoomPlayer>& networkPlayers);
    void RemovePlayers(const std::vector<std::int32_t>& ids);
    void RemovePlayers(const std::vector<platform::RoomPlayer>& networkPlayers);
    void BallHit(std::int32_t carId, engine::Vector3 velocity);
    void ChangeRoomProperties(const PropertyTable& properties);
    std::shared_ptr<CreateBallAction> CreateBall(std::int32_t playerId, std::int32_t ballId, bool mine);
    std::shared_ptr<CreateCarAction> CreateCar(std::int32_t playerId, std::int32_t carId, bool mine,
                                               const std::string& carModel, engine::Vector3 position,
                                               engine::Quaternion rotation, bool isAI, const std::string& customization);
    void DeleteBall(std::int32_t ballId);
    void DeleteCar(std::int32_t carId);
    void _DriftOn(std::int32_t carId);
    void _DriftOff(std::int32_t carId);
    void Jump(std::int32_t carId, engine::Vector3 jumpVector, engine::Vector3 torqueVector);
    void Nos(std::int32_t carId);
    void NosOff(std::int32_t carId);
    // Also applied (unrecorded) during a full replay.
    virtual void PauseGame();
    void SessionInit(const std::string& scene, Mode mode, GameType type, double date, bool isWatcher);
    void SessionStart();
    void SetMyPlayer(std::int32_t id);
    void SetTime(float timeLeft);
    void ShowCount(std::int32_t count);
    void ShowGameOver();
    void SkipReplay();
    void AddExtraTime();
    void SetPlayerTeam(std::int32_t playerId, FootballTeam team);
    void SetPlayerScore(std::int32_t playerId, const std::vector<std::int32_t>& counters);
    // Calls made so far (the pause key's observers read it).
    int pauseGameCalls = 0;

    std::string GetRandomCar();
    // Fetches another player's avatar picture.
    engine::Routine DownloadImage(std::shared_ptr<GameSessionPlayer> player);

    // --- filled by later topics; least bodies until then
    void updateTeamRank();
    void SetCounter(std::int32_t count);
    void SetScore(std::int32_t score);
    void StartWarning();
    void StopWarning();
    void fillTimeLabel(float secondsLeft);
    void StopFlyBy();
    void ShowGo();
    void ResetBallAndCar();
    void showGameOver();
    void showMultiGameOver();
    void RegisterStats();
    void switchNos(NetworkRigidbody* car, bool on);
    void updateAI();
    void updateMultiplayer();
    virtual void recordCarState(NetworkRigidbody* car);
    virtual void recordBallState(NetworkBall* ball);
    void SetRoom();
    void FillPhotonPlayers();

    // --- state recording, goals and the nitro look (GameSessionRecording.cpp,
    //     GameSessionGoals.cpp, GameSessionHud.cpp)
    // Recording allowed: logic started, match not over, no goal replay, no full replay.
    bool recordable() const;
    // Samples the ball, then records and applies the ball entering a goal.
    void GotGoal(std::int32_t goalId, std::int32_t carId);
    // The goal sequence a scored goal starts. So far it counts its calls.
    engine::Routine gotFootballGoal(GameAction* caller, FootballGoal* goal, std::int32_t byPlayerId, bool showStyle,
                                    std::int32_t serverTime, float lastBallHitTimeDiff, std::int32_t extraTimeAdded);
    int gotFootballGoalCalls = 0;
    // One goal to the scorer and the counters and badges its flags give.
    void CalculatePlayerStates(float time, const std::shared_ptr<GameSessionPlayer>& byPlayer, bool selfGoal,
                               std::int32_t extraTimeAdded, bool poolShotGoal, bool longGoal);
    void checkHattrick(const std::shared_ptr<GameSessionPlayer>& byPlayer);
    // The pool shot to the local player, where the goal trigger's test ran.
    void CreditPoolShot(float time, const GameSessionPlayer& scorer);
    // Red when the goal is in the red captured list, else Blue when in the blue one, else None.
    FootballTeam GetGoalTeam(const FootballGoal* goal) const;
    void updateCTF_TopGoalsScore();
    // Capture ownership: the goal joins the team's captured list with its board colour and glow.
    void SetGoalTeam(FootballGoal* goal, FootballTeam team);
    // The goal and skip calls on the session's network view.
    void RegisterSessionCalls(platform::RoomView& view);
    // Sender rules of those calls: a goal only from the room's master, a skip only from the
    // room owner of the scoring car (the one shown the button).
    static bool SkipCallAllowed(std::int32_t sender);

    // --- goal replays and replay slots (GameSessionReplay.cpp)
    // The cleaned copy of the log's window, its first ball state doubled, samples linked.
    ActionList GetReplayActions(float startTime, float endTime) const;
    // A session from "ReplaySession" playing that window; null without the template.
    GameSession* CreateReplaySession(float startTime, float endTime);
    // Starts one record's routine as replayed; a failure is logged.
    void DoReplay(const ActionPtr& action);
    engine::Routine PlayReplay(GameSession* replay, float startTime, float endTime, float ballHitTime,
                               std::int32_t byCar);
    void Hide();
    void Show();
    // Destroys the session's cars and balls.
    void closeReplay();
    void skipReplayRPC(std::int32_t time);
    engine::Routine loadShutter(FootballGoal* goal, FootballTeam myTeam, FootballTeam byTeam);
    engine::Routine RenableGyro();
    // Writes a replay slot file; its length, or -1 when it cannot be written.
    static std::int32_t SaveReplay(const GameSessionData& data, std::int32_t slot);
    static std::int32_t SaveReplay(const std::vector<std::uint8_t>& bytes, std::int32_t slot);
    void OnSaveReplay();
    // The ReplayCamera of the scene ("ReplayCamera"), looked up when unset.
    ReplayCamera* FindReplayCamera();
    engine::GameObject* FindMainCamera();
    // After a goal replay or in its place: cameras, cars, goals, relay, HUD, time scale back.
    void RestoreAfterReplay();

    // --- goal triggers' hand-off and team scores (GameSessionGoalTriggers.cpp)
    // The goal the arena's trigger saw: finds the scorer and records the goal (offline).
    engine::Routine TriggerGoal(FootballGoal* goal, std::int32_t byCarId, float hitTime, bool poolGoal, bool longGoal);
    void GotFootballGoal(std::int32_t goalTeam, std::int32_t byPlayerId, std::int32_t goalTime, float hitTime,
                         std::int32_t extraTimeAdded, bool poolShotGoal, bool longGoal);
    void GotCaptureGoal(std::int32_t goalId, std::int32_t byPlayerId, std::int32_t goalTime, float hitTime,
                        bool isGoldenGoal, bool poolGoal, bool longGoal);
    // The snapshot's team scores; a side without a session player on it gets 0.
    void calculateTeamScores(std::int32_t& red, std::int32_t& blue) const;

    // --- single-player modes, start sequence, game over and restart, HUD glue
    // Set-up routines of the session initialisation, run on the session object.
    engine::Routine setFreeMode();
    engine::Routine setTimetrialMode();
    engine::Routine setMultiplayerMode();
    engine::Routine startSingleAI();
    engine::Routine startCaptureTheFieldLogic();
    // Capture the field (session/modes/CaptureTheFieldStart.cpp): the local ball and car with
    // their announcements; the holders of the arena's goals from the room; the start of play
    // after the countdown and the in-race controls of an online game.
    engine::Routine spawnCar();
    void RestoreCapturedGoals();
    void StartMultiplayerMode();
    void StartMultiGame();
    // Once per session: the game marked as playing in the room, then the session started as
    // soon as the local car exists or the player only watches (GameSessionOnlineStart.cpp).
    engine::Routine fixCameraAndStart();
    // Starts a mode's set-up, first stopping the one a re-applied initialisation left running.
    void RunModeRoutine(engine::Routine routine);
    engine::RoutineHandle modeRoutine;
    engine::EventToken xpAddedToken;   // one subscription to the profile's experience event
    float trialLastTick = 0.0f;
    bool trialHalfTime = false;
    // Start sequence.
    void StartFlyBy();
    void StartGame();
    void StartFreeMode();
    void playAudio(const std::string& clipName);
    engine::Routine MoveToCar();
    engine::Routine HidePathSprite();
    engine::Routine gameStart_Show3();
    engine::Routine gameStart_Show2();
    engine::Routine gameStart_Show1();
    engine::Routine gameStart_ShowGo();
    engine::Routine gameStart_Hide321Go();
    engine::Routine _ShowGo();
    engine::Routine Hide321Go();
    engine::RoutineHandle flyByRoutine;
    // Game over and restart.
    void FillWinState();
    // The game-over screen of the mode (HUD hidden first), and its undoing backwards.
    void ShowModeGameOver();
    void UndoModeGameOver();
    void ResetLevel();
    void NoFuelOk();
    void resetSameLevel();
    void Restart();
    void ResetMyCars();
    void Clear();
    // Top scorer of the player's team (score above 0): the highest-score state.
    void checkHighestScoreState(GameSessionPlayer& player);
    // Team mates with a strictly higher state score than the local player (0: the best).
    std::int32_t CalculatePlayerTeamRank();
    // The local player's side has more goals; false on a draw or without a team.
    bool IsPlayerTeamWinner();
    // Least form until the capture topic fills it.
    void resetCTFMode();
    // The log trimmed for a replay window or a restart.
    static void CleanUpActions(ActionList& list, float startTime, float endTime);
    void CleanSessionActions();
    // HUD glue.
    bool ShowTutorial();
    void SkipTutorial();
    void onXPAdded(GameData* sender, const std::variant<std::monostate, int, float>& value);
    engine::Routine disableXpAnimation();
    static void IncludeToBlur(engine::GameObject* root);
    static void ExecludeFromBlur(engine::GameObject* root);
    bool IsInsideX(engine::Vector3 p) const;
    bool IsInsideY(engine::Vector3 p) const;
    bool IsInsideZ(engine::Vector3 p) const;
    bool IsInside(engine::Vector3 p) const;

    // --- match state in the room and the master's duties (GameSessionMatchState.cpp,
    //     GameSessionMasterDuties.cpp)
    // The handlers of the session view's calls, each behind its sender rule.
    void ListenToRoomCalls();
    platform::RoomPlayer* GetPhotonPlayer(std::int32_t playerId) const;
    platform::RoomPlayer* GetPhotonPlayer(const GameSessionPlayer& sessionPlayer) const;
    void updateRoomPlayersIDs();
    // Copies changed player keys into the session player; a team not written by the master
    // is logged and not copied.
    void OnPlayerPropertiesChanged(const platform::RoomPlayer& player, const PropertyTable& changed,
                                   bool writerIsMaster = true);
    void callUpdateTeamRank();
    void UpdateRestartCounter(std::int32_t counterFromServer);
    engine::Routine InstantiateBallRpc(std::int32_t owner, std::int32_t viewID);
    engine::Routine InstantiateRpc(std::int32_t owner, std::int32_t viewID, std::string carModel, engine::Vector3 pos,
                                   engine::Quaternion rot, bool isAI, std::string customization);
    engine::Routine UpdateLeaderboardAfterWhile();
    engine::Routine _OnMasterClientSwitched(std::int32_t newMaster);
    void updateTick(float elapsedTime);
    void submitGameTime();
    void SubmitServerTime();
    void UpdateServerTime();
    void updateTimer(float tLeft, std::int32_t sender, float masterTime);
    void IAmMasterHere(std::int32_t sender);
    void checkForTowMaster(std::int32_t sender);
    void fixMaster();
    bool CheckTeamSurrender();
    engine::Routine AutoRestart();
    void ResetMultiLevel();
    engine::Routine ResetMultiLevel(std::int32_t sender, float senderTime);
    void setTimeLeftTo_10();
    void stopTransmition();
    // The master's game-over step: the room's "GameTime" back to the full length, then
    // "ShowGameOver" to all.
    void GameOverStep();
    // A call by name to every machine on the session's view.
    void Call(const std::string& method, std::vector<platform::RoomValue> args);
    // Every 5 s the local player's counters to all (GameSessionTeams.cpp).
    engine::Routine syncMyScore();
    // The network clock as the match reads it: seconds of the service's wrapping clock.
    static float NetworkTime();
    // The restarts a step asks of the level (tests watch it).
    int sameLevelRestarts = 0;
    // Whether the service held the writer of the player change being handled as master.
    bool propertyWriterIsMaster = true;

    // Room callbacks, answered by the room-state topic.
    virtual void OnRoomPlayerJoined(const platform::RoomPlayer& player);
    virtual void OnRoomPlayerLeft(const platform::RoomPlayer& player);
    virtual void OnRoomPropertiesChanged(const PropertyTable& changed);
    virtual void OnRoomPlayerPropertiesChanged(const platform::RoomPlayer& player, const PropertyTable& changed);
    virtual void OnMasterChanged(const platform::RoomPlayer& newMaster);
    virtual void OnFriendListChanged() {}
    virtual void OnRoomCreated() {}
    virtual void OnRoomCreateFailed(int code, const std::string& message) {}
    virtual void OnRoomJoined();
    virtual void OnRoomJoinFailed(int code, const std::string& message) {}
    virtual void OnRandomJoinFailed(int code, const std::string& message) {}
    virtual void OnRoomLeft() {}

    // The room service's callbacks, forwarded to the names above.
    void OnPlayerEnteredRoom(const platform::RoomPlayer& p) override { OnRoomPlayerJoined(p); }
    void OnPlayerLeftRoom(const platform::RoomPlayer& p) override { OnRoomPlayerLeft(p); }
    void OnRoomPropertiesUpdate(const PropertyTable& changed, const platform::PropertyChange&) override {
        OnRoomPropertiesChanged(changed);
    }
    void OnPlayerPropertiesUpdate(const platform::RoomPlayer& p, const PropertyTable& changed,
                                  const platform::PropertyChange& change) override;
    void OnMasterClientSwitched(const platform::RoomPlayer& m, std::int32_t) override { OnMasterChanged(m); }
    void OnFriendListUpdate() override { OnFriendListChanged(); }
    void OnCreatedRoom() override { OnRoomCreated(); }
    void OnCreateRoomFailed(int code, const std::string& message) override { OnRoomCreateFailed(code, message); }
    void OnJoinedRoom() override { OnRoomJoined(); }
    void OnJoinRoomFailed(int code, const std::string& message) override { OnRoomJoinFailed(code, message); }
    void OnJoinRandomFailed(int code, const std::string& message) override { OnRandomJoinFailed(code, message); }
    void OnLeftRoom() override { OnRoomLeft(); }

    // Rank boards and rewards: two given boards filled by team from the room snapshot, and
    // the local player's coin reward.
    void RefreshRankBoards(RankBoard* redBoard, RankBoard* blueBoard);
    std::int32_t CalculateMultiplayerRewardedCoins();

    // --- teams, ranks and scores (GameSessionTeams.cpp)
    using PlayerList = std::vector<std::shared_ptr<GameSessionPlayer>>;
    void UpdateStatsScore() { updateTeamRank(); }
    void UpdateScoreBoard(std::int32_t blueScore, std::int32_t redScore);
    // Every player, ascending by score (stable); the last is the best.
    PlayerList GetRanking() const;
    std::int32_t GetRealBlueCount() const;
    std::int32_t GetRealRedCount() const;
    void switchToWinnerCam();
    // A team spawn pose for the player over `list` (the player list when null); false when
    // there is no spawn point or the player has no team.
    bool GetFootballCarPos(const std::shared_ptr<GameSessionPlayer>& player, engine::Vector3& position,
                           engine::Quaternion& rotation, const PlayerList* list = nullptr);
    // A random place on the pitch facing the centre.
    void GetRandomTransform(engine::Vector3& position, engine::Quaternion& rotation);
    // Crowding re-draws at most this often; the last draw stands.
    static constexpr int kMaxSpawnDraws = 100;

    // --- computer drivers (GameSessionAI.cpp)
    bool hasEnemy() const { return maxBlueTeamCount > 0 && maxRedTeamCount > 0; }
    PlayerList GetAIPlayers() const;
    static std::string getRandomNameFromList(std::vector<std::string>* names, bool remove);
    void checkGameBalance();
    void createAI(FootballTeam team, std::int32_t count);
    void destroyAI(const PlayerList& teamList, std::int32_t count);
    engine::Routine createAIRPC(platform::RoomPlayer owner, std::string aiName, std::string carModel, FootballTeam team,
                                std::int32_t viewID, engine::Vector3 pos, engine::Quaternion rot, std::string file);
    void destroyAIRPC(const std::vector<std::int32_t>& playerIds);
    void sendAIData();
    // One computer driver of a "setAIData" list.
    struct AIData {
        std::string aiName;
        std::string carModel;
        FootballTeam team = FootballTeam::None;
        std::int32_t viewID = 0;
        engine::Vector3 pos{};
        engine::Quaternion rot = engine::Quaternion::identity();
        std::string customizationFile;
    };
    engine::Routine setAIData(platform::RoomPlayer owner, std::vector<AIData> drivers);
    // The session view's "setAIData" handler (the view's sender rules admit only the master).
    void ListenToDriverCalls(platform::RoomView& view);
    void sendRestartGameRPC();
    engine::Routine StartAIMode();
    engine::RoutineHandle singleAIClock;

    // --- spawning (GameSessionSpawning.cpp)
    // The local ball and car of the two-against-two mode.
    void InitCar();
    // Every car to its team spawn, then a team refresh; always true.
    bool SpawnCars();
    // Messages and routines reached by name.
    void RegisterTeamAndDriverMessages();

    // Frames run and physics steps recorded; the tests' window on the easing and sampling.
    int recordTicks = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // The goal sequence's reset of the mode.
    // The goal sequence's refusals before and after its first frame, with their logs.
    bool RefuseGoalSequence(bool afterFrame, const FootballGoal* goal) const;
    // PlayReplay's refusals (game over, a replay already playing), with their logs.
    bool RefuseReplay();
    void ResetAfterGoal(FootballGoal* goal, const std::shared_ptr<GameSessionPlayer>& scorer);
    // Appends, stamps and starts a record as the common pattern does.
    void Record(const ActionPtr& action, bool append = true, bool applyFirst = false);
    void Stamp(GameAction& action) const;
    void StartApply(const ActionPtr& action);
    // Keeps an apply routine's handle on its record while the routine runs; a finished one is
    // let go (at once, or at a later call) so its state goes back to the routine pool.
    void KeepApplyRoutine(const ActionPtr& action, engine::RoutineHandle handle);
    std::vector<std::weak_ptr<GameAction>> runningApplies_;
    PropertyTable serverTimeChange_;   // the submitted clock, kept from one second to the next
    std::vector<std::shared_ptr<GameSessionPlayer>> rankRed_, rankBlue_, rankOther_;   // updateTeamRank's lists
    void EaseTimeScale();
    engine::Routine LoadGoalSound();
    engine::Ref<engine::AudioSource> audio_;
    bool audioLooked_ = false;
};
