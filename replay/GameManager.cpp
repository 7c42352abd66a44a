#include "replay/GameManager.h"

#include "core/Debug.h"

bool GameManager::IsFullReplay = false;
bool GameManager::PauseReplay = false;
bool GameManager::isWatcher = false;
float GameManager::lastTime = 0.0f;
GameSession::Mode GameManager::mode = GameSession::Mode::None;
GameSession::GameType GameManager::gameType = GameSession::GameType::None;

int GameManager::restartFullReplayCalls = 0;

void GameManager::RestartFullReplay() {
    ++restartFullReplayCalls;
    Debug::Log("RestartFullReplay");
}

GameSession* GameManager::currentSession() { return GameSession::Instance.get(); }

void GameManager::SetMode(const std::string& modeName) {
    struct Entry {
        const char* name;
        GameSession::Mode mode;
        GameSession::GameType type;
    };
    static constexpr Entry kModes[] = {
        {"free", GameSession::Mode::SingleFree, GameSession::GameType::Single},
        {"time", GameSession::Mode::SingleBFG, GameSession::GameType::Single},
        {"singleAI", GameSession::Mode::SingleAI, GameSession::GameType::Single},
        {"multiplayer", GameSession::Mode::Multiplayer, GameSession::GameType::Multiplayer},
        {"captureTheField", GameSession::Mode::MultiplayerCaptureTheField, GameSession::GameType::Multiplayer},
    };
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
