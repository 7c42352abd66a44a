#pragma once
// The player profile of one user id: totals, fuel, experience and level, the profile file,
// and the event journal with its writer thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/Event.h"
#include "engine/Vector3.h"
#include "profile/GameDataTotals.h"
#include "profile/ProfileFile.h"

class ActionV0;
class GameSessionPlayer;
class RelayGUIInput;
class JournalFile;
class SessionV0;
struct PostGameDataReturn;

class GameData : public GameDataTotals {
public:
    // The value an event passes: an int, a float or nothing, by event.
    using EventData = std::variant<std::monostate, int, float>;
    using OnEventHandler = std::function<void(GameData* self, EventData data)>;
    using ProfileEvent = engine::Event<GameData*, EventData>;

    // Master switch of the recorders, the record queue and the upload.
    static std::atomic<bool> Enable;

    // The signed-in player's profile, created and loaded on first use.
    static GameData* Current();
    static GameData* Get(const std::string& guid);
    // The signed-in player's profile when it was made already, else none.
    static GameData* Loaded();
    // At quit: stops every profile's writer thread and closes its journal.
    static void DestroyAll();
    // Forgets every profile (destroying each first); for a fresh start in tests.
    static void ClearProfiles();
    static void initTypes();

    // Opens the journal (guid + ".data") and starts the writer thread.
    explicit GameData(std::string guid);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    const std::string& Guid() const { return guid_; }

    // The profile file: the profile's own id + ".profile" (and the journal's, + ".data"), both in
    // the data folder whatever the id holds: an id that could leave it is escaped.
    void Load();
    void SaveProfile();
    std::string ProfilePath() const;
    std::string JournalPath() const;

    // Stops the writer thread (records still queued are not written) and closes the journal.
    void Destroy();

    // A public field by name; any other name logs an error and yields the integer 0.
    ProfileFieldValue GetFieldValue(const std::string& name) const;

    // --- journal
    // Queued when Enable is set; dropped otherwise.
    void AddAction(std::unique_ptr<ActionV0> act);
    // Queued whatever Enable says.
    void ForceAddAction(std::unique_ptr<ActionV0> act);
    bool LockWriting() const { return lockWriting_.load(); }
    void SetLockWriting(bool value);
    std::size_t QueuedActions() const;
    // Records queued for the journal since the profile was made.
    std::size_t ActionsQueuedSoFar() const { return actionsQueued_.load(); }
    bool HasJournal() const;
    // Idle passes of the writer thread so far (each one follows a look at the queue).
    int WriterPasses() const { return writerPasses_.load(); }

    // The upload's side of the hand-over: it sets Uploading, waits while Writing, then
    // FlushAndClose; onSuccess / onFailed reopen the journal and clear Uploading.
    void FlushAndClose();
    void onSuccess();
    void onFailed();

    std::atomic<bool> Writing{false};     // the writer thread is writing one record
    std::atomic<bool> Uploading{false};   // an upload holds the journal
    std::atomic<double> FileSize{0};      // journal length when last opened or read
    std::atomic<double> TotalWrittenSize{0};
    std::atomic<int> TotalActionsWritten{0};
    double TotalUploaded = 0;
    bool loaded = false;

    // --- session-time state, never stored (the recorders' own)
    std::unique_ptr<SessionV0> currentSession;   // the open session, none outside one
    float nosOnTime = 0;        // engine clock when the last nitro began
    float jumpOnTime = 0;       // engine clock when the last jump began
    float duneTimeStart = -1;   // engine clock at the start of the timed challenges; -1 when not started
    float raceTimeStart = -1;
    float race2TimeStart = -1;
    RelayGUIInput* rInput = nullptr;   // the live input relay, none outside a driving scene

    // The texts of the records still queued, oldest first.
    std::vector<std::string> QueuedTexts() const;
    // Each record still queued, oldest first, under the queue's lock.
    void VisitQueued(const std::function<void(const ActionV0&)>& visit) const;

    // --- fuel, experience and level
    static constexpr float kNewProfileFuel = 10.0f;   // a new profile's tank, once its journal is open
    bool hasFuel() const;
    // Never leaves a value that is not a number: a damaged total or time stamp is not carried on.
    void addFuel(float value);
    void chargeFuelByWaitingTime();
    void addXP(int count);
    // The level shown (integer part of Level) and the bar's whole percentage (fraction x 100, truncated).
    static int ShownLevel(float level);
    static int ShownLevelPercent(float level);

    ProfileEvent OnAddXP;
    ProfileEvent OnAddCoins;
    ProfileEvent OnAddGems;
    ProfileEvent OnFuelChanged;
    ProfileEvent OnLevelChanged;
    ProfileEvent OnPostGameDataReturn;

    // --- upload (one at a time; a second waits for the first)
    using Callback = std::function<void()>;
    // When Enable is set and the id is confirmed: uploads Current's journal, then posts the name.
    static void Upload(Callback onSucess = {}, Callback onFailed = {});
    void upload(Callback _onSuccess = {}, Callback _onFailed = {});
    // As Upload without the Enable test.
    static void ForceUpload();
    void force_upload(Callback _onSuccess = {}, Callback _onFailed = {});
    // Posts the form without a journal; the answer is ignored.
    static void UploadEmptyData();
    void uploadEmptyData();
    // Takes the server's totals (a reply without achivements changes nothing), raises the
    // fuel, level and upload events and saves the profile.
    void SetData(const PostGameDataReturn& postReply);

    // --- recorders: each static one does nothing while Enable is clear, else calls its twin
    // on Current; the twin queues the record and updates the profile.
    // Plain values of GameSession::Mode and GameType.
    static constexpr int kModeSingleFree = 101;
    static constexpr int kGameTypeMultiplayer = 1;

    static void SessionStarted(int gameType, int mode, int difficulty, const std::string& track);
    void _SessionStarted(int gameType, int mode, int difficulty, const std::string& track);
    static void DeductFuel();
    void _DeductFuel();
    static void SessionFinished();
    void _SessionFinished();
    static void SessionClosedByUser();
    void _SessionClosedByUser();
    static void MultiPlayerSessionFinishedRewards(const std::vector<const GameSessionPlayer*>& players, int maxTeamCount,
                                                  int playerRank, bool isWinner, int clubId, bool withAI);
    void _MultiPlayerSessionFinishedRewards(const std::vector<const GameSessionPlayer*>& players, int maxTeamCount,
                                            int playerRank, bool isWinner, int clubId, bool withAI);

    static void GoalAt(engine::Vector3 pos, const std::string& byPlayer, int team, int goal, bool grounded);
    void _GoalAt(engine::Vector3 pos, const std::string& byPlayer, int team, int goal, bool grounded);
    static void FootballWin();
    void _FootballWin();
    static void FootballLose();
    void _FootballLose();
    static void FootballDraw();
    void _FootballDraw();
    static void CompleteGame();
    void _CompleteGame();
    static void HighestScore();
    void _HighestScore();
    static void HotTrick();
    void _HotTrick();
    static void SaveGoal(engine::Vector3 ballPos, engine::Vector3 ballDir, int goal, bool grounded);
    void _SaveGoal(engine::Vector3 ballPos, engine::Vector3 ballDir, int goal, bool grounded);
    static void ShameGoal();
    void _ShameGoal();
    static void PoolShotGoal(float carHitTime, float ballHitTime);
    void _PoolShotGoal(float carHitTime, float ballHitTime);
    static void OvertimeGoal();
    void _OvertimeGoal();
    static void LongGoal(engine::Vector3 hitPos);
    void _LongGoal(engine::Vector3 hitPos);
    static void ExtraTimeAdded(float period);
    void _ExtraTimeAdded(float period);

    static void NosOn();
    void _NosOn();
    static void NosOff();
    void _NosOff();
    static void NosUsed();
    void _NosUsed();
    static void JumpOn(engine::Vector3 pos);
    void _JumpOn(engine::Vector3 pos);
    static void JumpOff(engine::Vector3 pos);
    void _JumpOff(engine::Vector3 pos);
    static void AirTime(float period);
    void _AirTime(float period);
    static void Wall_Walk(float period);
    void _Wall_Walk(float period);
    static void Wheelie(float period);
    void _Wheelie(float period);
    static void Wheelie_Front(float period);
    void _Wheelie_Front(float period);
    static void Wheelie_Rear(float period);
    void _Wheelie_Rear(float period);
    static void Wheelie_Side(float period);
    void _Wheelie_Side(float period);
    static void Donut();
    void _Donut();
    static void TyreBurst(int count);
    void _TyreBurst(int count);
    static void BulbBurst();
    void _BulbBurst();
    static void SnowManBursted();
    void _SnowManBursted();
    static void HatsOff();
    void _HatsOff();
    static void RadedHits();
    void _RadedHits();
    static void FalconSitsOnCarHood();
    void _FalconSitsOnCarHood();
    static void FireDrift();
    void _FireDrift();
    static void ConeSpawnedAt(engine::Vector3 pos);
    void _ConeSpawnedAt(engine::Vector3 pos);
    static void ConeCollectedAt(engine::Vector3 pos);
    void _ConeCollectedAt(engine::Vector3 pos);
    static void ItemSpawnedAt(engine::Vector3 pos, int item);
    void _ItemSpawnedAt(engine::Vector3 pos, int item);
    static void ItemCollectedAt(engine::Vector3 pos, int item);
    void _ItemCollectedAt(engine::Vector3 pos, int item);
    // "1Nos" 0, "1Smoke" 1, "10XP" 2, else -1.
    static int GetItemID(const std::string& item);
    static void DuneStart();
    void _DuneStart();
    static void RaceStart();
    void _RaceStart();
    static void Race2Start();
    void _Race2Start();
    static void DuneFinish(const std::vector<engine::Vector3>& _recordPos, const std::vector<engine::Vector3>& _recordVel,
                           int _recordCount);
    void _DuneFinish(const std::vector<engine::Vector3>& _recordPos, const std::vector<engine::Vector3>& _recordVel,
                     int _recordCount);
    static void RaceFinish(const std::vector<engine::Vector3>& _recordPos, const std::vector<engine::Vector3>& _recordVel,
                           int _recordCount);
    void _RaceFinish(const std::vector<engine::Vector3>& _recordPos, const std::vector<engine::Vector3>& _recordVel,
                     int _recordCount);
    static void Race2Finish(const std::vector<engine::Vector3>& _recordPos, const std::vector<engine::Vector3>& _recordVel,
                            int _recordCount);
    void _Race2Finish(const std::vector<engine::Vector3>& _recordPos, const std::vector<engine::Vector3>& _recordVel,
                      int _recordCount);
    // XP for a timed challenge finished this many seconds after its start.
    static int ChallengeXP(float elapsed);

    static void AddCoin(int coinCount);
    void _AddCoin(int coinCount);
    static void BuyFromVM(const std::string& product_id);
    void _BuyFromVM(const std::string& product_id);
    static void Share(const std::string& product);
    void _Share(const std::string& product);
    static void FacebookLogin(const std::string& fb_id);
    void _FacebookLogin(const std::string& fb_id);
    static void FacebookInvite(const std::vector<std::string>& friends);
    void _FacebookInvite(const std::vector<std::string>& friends);
    static void FacebookSetFriends(const std::vector<std::string>& friends);
    void _FacebookSetFriends(const std::vector<std::string>& friends);
    static void LikeUsed(const std::string& id, const std::string& bundle);
    void _LikeUsed(const std::string& id, const std::string& bundle);
    // Recorded whatever Enable says.
    static void LikeReplay(const std::string& userId, const std::string& bundle, int crc);
    void _LikeReplay(const std::string& userId, const std::string& bundle, int crc);
    static void UploadReplay(int crc, const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& thumbnail,
                             const std::string& replayName, const std::string& arenaName, const std::string& mode,
                             double date, int period, int fileSize);
    void _UploadReplay(int crc, const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& thumbnail,
                       const std::string& replayName, const std::string& arenaName, const std::string& mode,
                       double date, int period, int fileSize);
    static void VideoAdWatched(const std::string& car, bool nosReward, const std::string& adNetwork, bool fuelReward,
                               bool coinsReward);
    void _VideoAdWatched(const std::string& car, bool nosReward, const std::string& adNetwork, bool fuelReward,
                         bool coinsReward);
    static void VideoRecorded();
    void _VideoRecorded();
    static void SaveDecal();
    void _SaveDecal();
    static void ProfilePageVisited();
    void _ProfilePageVisited();
    static void CreditVisited();
    void _CreditVisited();
    static void ApplicationStarted();
    void _ApplicationStarted();
    static void MogaInitialized();
    void _MogaInitialized();
    static void SupplyUsed();
    void _SupplyUsed();
    static void SmokeUsed();
    void _SmokeUsed();
    static void EffectUsed();
    void _EffectUsed();
    static void WriteActionV0();
    void _WriteActionV0();

    // Pause before the next try of a record whose writing failed (failures >= 1).
    static std::chrono::milliseconds WriteRetryDelay(int failures);

private:
    // A badge: the first time, the flag, 500 XP and the achievement.
    void Badge(bool& flag, int achievement);
    // A stunt badge: 500 XP the first time; the achievement every time.
    void StuntBadge(bool& flag, int achievement);
    // The online and free tests on the open session (false without one).
    bool InOnlineSession() const;
    bool InFreeSession() const;
    void ChallengeFinished(float startTime);
    void StartUpload(Callback onSuccessCallback, Callback onFailedCallback);

    void OpenJournal();
    void DoWriting();
    // One pass over the queue; returns the failures in a row of the head record (0 when written).
    int DrainQueue(int failures);
    void IdleFlush();
    void Enqueue(std::unique_ptr<ActionV0> act);

    std::string guid_;
    std::atomic<bool> lockWriting_{false};
    std::atomic<bool> stopThread_{false};
    std::atomic<int> writerPasses_{0};
    std::atomic<std::size_t> actionsQueued_{0};

    mutable std::mutex queueMutex_;   // the queue's own lock
    std::deque<std::unique_ptr<ActionV0>> actionsToWrite_;

    // Held while a record goes into the file and while the upload takes the file out or puts
    // a new one in; never together with the queue's lock.
    mutable std::mutex journalMutex_;
    std::unique_ptr<JournalFile> writer_;

    std::mutex sleepMutex_;
    std::condition_variable wake_;
    std::thread workerThread_;
};
