// Goals in the session: the goal record's recorder, the scorer's goal statistics with their
// badges and journal records, capture ownership look-ups, and the least goal sequence.
#include <algorithm>

#include "core/Debug.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GoalActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "ui/GuiManager.h"

namespace {

bool Holds(const std::vector<engine::Ref<FootballGoal>>& list, const FootballGoal* goal) {
    return std::any_of(list.begin(), list.end(), [goal](const engine::Ref<FootballGoal>& g) { return g.get() == goal; });
}

} // namespace

void GameSession::GotGoal(std::int32_t goalId, std::int32_t carId) {
    if (GameManager::IsFullReplay) return;
    if (myBall) recordBallState(myBall.get());
    auto action = std::make_shared<GotGoalAction>();
    action->GoalId = goalId;
    action->CarId = carId;
    Record(action);
}

engine::Routine GameSession::gotFootballGoal(GameAction*, FootballGoal*, std::int32_t, bool, std::int32_t, float,
                                             std::int32_t) {
    ++gotFootballGoalCalls;
    co_return;
}

void GameSession::CalculatePlayerStates(float, const std::shared_ptr<GameSessionPlayer>& byPlayer, bool selfGoal,
                                        std::int32_t extraTimeAdded, bool, bool longGoal) {
    if (!byPlayer) {
        Debug::Log("by plaer is null may be he left the game ");
        return;
    }
    const bool local = player && byPlayer->id == player->id;
    const bool board = shouldAddToLeaderboard();
    ++byPlayer->GoalCount;
    if (selfGoal) {
        if (local) {
            GuiManager::ShowInGameAchievement("ShameGoal");
            if (board) GameData::ShameGoal();
        }
        ++byPlayer->ShameGoalCount;
        return;
    }
    if (longGoal) {
        ++byPlayer->LongGoalCount;
        if (local) {
            GuiManager::ShowInGameAchievement("LongGoal");
            if (board) GameData::LongGoal(byPlayer->lastBallHitPos);
        }
    }
    if (extraTimeAdded > 0) {
        ++byPlayer->OvertimeGoalCount;
        if (local) {
            GuiManager::ShowInGameAchievement("OverTimeGoal");
            if (board) GameData::OvertimeGoal();
        }
    }
    checkHattrick(byPlayer);
}

void GameSession::checkHattrick(const std::shared_ptr<GameSessionPlayer>& byPlayer) {
    if (!byPlayer) return;
    const int score = byPlayer->GetScore();
    if (score < 2 || score % 3 != 0) return;
    if (player && byPlayer->id == player->id) {
        GuiManager::ShowInGameAchievement("HatTrick");
        if (shouldAddToLeaderboard()) GameData::HotTrick();
    }
    ++byPlayer->HattrickCount;
}

FootballTeam GameSession::GetGoalTeam(const FootballGoal* goal) const {
    if (Holds(redGoalsCaptured, goal)) return FootballTeam::Red;
    if (Holds(blueGoalsCaptured, goal)) return FootballTeam::Blue;
    return FootballTeam::None;
}

void GameSession::updateCTF_TopGoalsScore() {
    Debug::Log("updateCTF_TopGoalsScore with blue score " + std::to_string(blueGoalsCaptured.size()) +
               " and red score with " + std::to_string(redGoalsCaptured.size()));
}
