/*
 * Turns a mode key from the menus into a session mode and game type, which are set together from
 * one table row or both left as they were.
 */
#include "replay/GameModeChoice.h"

#include "core/Debug.h"

void GameModeChoice::SetMode(const std::string& modeName) {
    struct Entry {
        const char* name;
        Mode mode;
        GameType type;
    };
    static constexpr Entry kModes[] = {
        {"free", Mode::SingleFree, GameType::Single},
        {"time", Mode::SingleBFG, GameType::Single},
        {"singleAI", Mode::SingleAI, GameType::Single},
        {"multiplayer", Mode::Multiplayer, GameType::Multiplayer},
        {"captureTheField", Mode::MultiplayerCaptureTheField, GameType::Multiplayer},
    };
    // Returns silently and keeps the previous choice; without this line the key would end in the
    // unknown-mode error below.
    if (modeName == "replay") return;
    if (modeName == "path") {
        Debug::LogError("Is this used???");
        return;
    }
    for (const auto& e : kModes) {
        if (modeName != e.name) continue;
        mode = e.mode;
        gameType = e.type;
        return;
    }
    Debug::LogError("unknown mode " + modeName);
}
