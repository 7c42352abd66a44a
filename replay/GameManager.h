#pragma once
// The persistent session manager. So far its global replay state and the live session.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "session/GameSession.h"

class GameManager : public engine::Behaviour {
public:
    static bool IsFullReplay;     // a saved session plays back; no player input
    static bool PauseReplay;      // the full replay is paused
    static bool isWatcher;        // the local player only watches an online match
    static float lastTime;        // end time of the loaded replay
    static GameSession::Mode mode;
    static GameSession::GameType gameType;

    // "free", "time", "singleAI", "multiplayer", "captureTheField" set the mode and game type;
    // another key changes nothing.
    static void SetMode(const std::string& modeName);

    // Shows the last full replay again. So far the calls are only counted.
    static void RestartFullReplay();
    static int restartFullReplayCalls;

    // The live session that goal replays clone their cars and ball from.
    static GameSession* currentSession();

    // A player's favourite replay by its checksum; so far the calls are recorded.
    struct FullReplayCall {
        std::string profileId;
        int replayHash = 0;
        bool allowLike = false;
    };
    static inline std::vector<FullReplayCall> fullReplayCalls;
    static void ShowFullReplay(const std::string& profileId, int replayHash, bool allowLike);
};
