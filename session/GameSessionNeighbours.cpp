// Least bodies of the session steps that later topics fill in: HUD, ranks, countdown,
// game over, computer drivers, online duties and state sampling.
#include "core/Debug.h"
#include "session/GameSession.h"

void GameSession::updateTeamRank() {}

void GameSession::showMultiGameOver() {}

void GameSession::updateAI() {}

