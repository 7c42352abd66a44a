#pragma once
// The persistent replay manager: the menus' mode for the next session, the goal replay that
// plays now (its clock, its slow motion near the last hit, its camera target) and the replay
// slots on disk.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "session/GameSession.h"

class GotGoalAction;
class GameSessionData;

class GameManager : public engine::Behaviour {
public:
    static bool IsFullReplay;     // a saved session plays back; no player input
    static bool PauseReplay;      // the full replay is paused
    static bool isWatcher;        // the local player only watches an online match
    static float lastTime;        // end time of the loaded replay
    static GameSession::Mode mode;
    static GameSession::GameType gameType;
    static std::string modeStr;   // the mode name last passed to SetMode
    static float startTime;       // start of the full replay: its first action's TimeStart
    static constexpr int kSlots = 10;
    // The largest downloaded replay taken (eight times the largest shared favourite).
    static constexpr std::size_t kMaxDownload = 8u * 1024u * 1024u;

    // The manager; made on an object "GameManager" when there is none.
    static engine::Ref<GameManager> instance;
    static GameManager* Instance();

    // Clears the watcher and full-replay flags; "free", "time", "singleAI", "multiplayer",
    // "captureTheField" set the mode and game type; another key changes nothing more.
    static void SetMode(const std::string& modeName);

    // Shows the last full replay again (likes not allowed); the calls are counted.
    static void RestartFullReplay();
    static int restartFullReplayCalls;

    // The scene's main session (TakeThings' mainSession, else the live session).
    static GameSession* MainSession();
    // Full replay: moves the main session's clock to `time`, seeking every action between.
    static void Seek(float time);
    // Shows a loaded recording as a full replay; refused ("replay is not valid") without an
    // action, without a session initialisation, or with a clock that is not a number.
    void ShowFullReplay(std::shared_ptr<GameSessionData> data, bool allowLike);
    std::shared_ptr<GameSessionData> lastReplayData;
    // Records visited by the last Seek (diagnostics).
    static std::size_t lastSeekVisits;

    // The live session that goal replays clone their cars and ball from.
    static GameSession* currentSession();

    // The goal replay that plays now; setting one starts its playback next frame.
    engine::Ref<GameSession> currentReplaySession;
    void SetCurrentReplaySession(GameSession* replay);
    // The goal replay of the manager, when one exists.
    static GameSession* CurrentReplaySession();
    std::shared_ptr<GotGoalAction> goalAction;
    float lastRealTimeUpdate = -1.0f;
    float realTimeDelta = 0.0f;
    float _originalFixedTime = 0.02f;
    bool switchToBallDone = false;

    // Replay slots: "<data>/replay<N>.dat".
    static std::string SlotPath(int slot);
    // For each slot its path when the file exists.
    static std::vector<std::optional<std::string>> getReplayFiles();
    // The first slot without a file, -1 when all ten exist.
    static int GetFreeSlot();
    // Every slot: its replay when the file reads, else absent.
    static std::vector<std::shared_ptr<GameSessionData>> GetReplaies();
    // A replay file with its size, CRC and thumbnail; absent when it cannot be read (an
    // unreadable file is moved aside to path + ".unreadable", freeing its slot).
    static std::shared_ptr<GameSessionData> LoadReplay(const std::string& path);
    static void Delete(const GameSessionData& replay);
    // The identity of a replay: the CRC-32 of its bytes as a signed int.
    static std::int32_t ReplayCrc(std::span<const std::uint8_t> bytes);

    // Another player's replay, downloaded by user id and CRC, then shown; calls recorded.
    struct FullReplayCall {
        std::string profileId;
        int replayHash = 0;
        bool allowLike = false;
    };
    static inline std::vector<FullReplayCall> fullReplayCalls;
    static void ShowFullReplay(const std::string& profileId, int replayHash, bool allowLike);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void UpdateGoalReplay();
    void UpdateFullReplay(GameSession* main);
    engine::Routine PlayFullReplay(std::shared_ptr<GameSessionData> data);
    engine::Routine DownloadReplay(std::string userId, std::int32_t crc, bool allowLike);
};
