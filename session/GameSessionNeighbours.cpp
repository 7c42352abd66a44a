// Least bodies of the session steps that later topics fill in: HUD, ranks, countdown,
// game over, computer drivers, online duties and state sampling.
#include "core/Debug.h"
#include "session/GameSession.h"

void GameSession::updateTeamRank() {}

void GameSession::SetScore(std::int32_t) {}

void GameSession::showMultiGameOver() {}

void GameSession::switchNos(NetworkRigidbody*, bool) {}

void GameSession::updateAI() {}

void GameSession::updateMultiplayer() {}

void GameSession::recordCarState(NetworkRigidbody*) {}

void GameSession::recordBallState(NetworkBall*) {}

void GameSession::SetRoom() {}

void GameSession::FillPhotonPlayers() {}
