#include "replay/GameManager.h"

bool GameManager::IsFullReplay = false;
bool GameManager::PauseReplay = false;
bool GameManager::isWatcher = false;
float GameManager::lastTime = 0.0f;
GameSession::Mode GameManager::mode = GameSession::Mode::None;
GameSession::GameType GameManager::gameType = GameSession::GameType::None;

GameSession* GameManager::currentSession() { return GameSession::Instance.get(); }
