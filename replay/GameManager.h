#pragma once
// The persistent replay manager: the menus' mode for the next session, the goal replay that
// plays now (its clock, its slow motion near the last hit, its camera target) and the replay
// slots on disk.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "session/GameSession.h"

class GotGoalAction;

class GameManager : public engine::Behaviour {
public:
    static bool IsFullReplay;     // a saved session plays back; no player input
    static bool PauseReplay;      // the full replay is paused
    static bool isWatcher;        // the local player only watches an online match
    static float lastTime;        // end time of the loaded replay
    static GameSession::Mode mode;
    static GameSession::GameType gameType;
    static constexpr int kSlots = 10;

    // The manager; made on an object "GameManager" when there is none.
    static engine::Ref<GameManager> instance;
    static GameManager* Instance();

    // "free", "time", "singleAI", "multiplayer", "captureTheField" set the mode and game type;
    // another key changes nothing.
    static void SetMode(const std::string& modeName);

    // Shows the last full replay again. So far the calls are only counted.
    static void RestartFullReplay();
    static int restartFullReplayCalls;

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

    // A player's favourite replay by its checksum; so far the calls are recorded.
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
};
