#include "session/GameSession.h"

#include "engine/Time.h"

engine::Ref<GameSession> GameSession::Instance;

float GameSession::timeScale() { return engine::Time::timeScale(); }

void GameSession::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

void GameSession::PauseGame() { ++pauseGameCalls; }

void GameSession::OnCreate() { Instance = this; }

void GameSession::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}
