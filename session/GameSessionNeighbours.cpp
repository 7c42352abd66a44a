// Least bodies of the session steps that later topics fill in: HUD, ranks, countdown,
// game over, computer drivers, online duties and state sampling.
#include <cmath>

#include "core/Debug.h"
#include "engine/ui/UILabel.h"
#include "replay/GameSessionUtil.h"
#include "session/GameSession.h"

void GameSession::updateTeamRank() {}

void GameSession::SetCounter(std::int32_t) {}

void GameSession::StartWarning() { warningStarted = true; }

void GameSession::StopWarning() { warningStarted = false; }

void GameSession::fillTimeLabel(float secondsLeft) {
    if (!timeLeftLabel) return;
    const std::string colour = secondsLeft <= 15.0f ? "[FF0000]" : "[FFFFFF]";
    timeLeftLabel->SetText(colour + GameSessionUtil::SecondsToTimeString(secondsLeft));
}

void GameSession::StopFlyBy() { started = true; }

void GameSession::ShowGo() {}

void GameSession::ResetBallAndCar() {}

void GameSession::showGameOver() {}

void GameSession::showMultiGameOver() {}

void GameSession::RegisterStats() {}

void GameSession::updateAI() {}

void GameSession::updateMultiplayer() {}

void GameSession::SetRoom() {}

void GameSession::FillPhotonPlayers() {}
