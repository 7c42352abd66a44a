#pragma once
// The menus' choice of session mode and game type, by mode key; the session manager reads it.
#include <string>

struct GameModeChoice {
    // The session's mode numbers and game types.
    enum class Mode { None = 100, SingleFree = 101, SingleBFG = 102, SingleAI = 103, Multiplayer = 104,
                      MultiplayerCaptureTheField = 105 };
    enum class GameType { None = 0, Multiplayer = 1, Single = 2 };

    static inline Mode mode = Mode::None;
    static inline GameType gameType = GameType::None;

    // "free", "time", "singleAI", "multiplayer", "captureTheField"; another key changes nothing.
    static void SetMode(const std::string& modeName);
};
