// The arena's goal hand-off: the trigger's goal becomes a recorded goal action, and the
// team scores the goal boards show.
#include <algorithm>
#include <limits>
#include <string>

#include "core/Debug.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

namespace {
constexpr std::int32_t kNoScorer = std::numeric_limits<std::int32_t>::max();
} // namespace

engine::Routine GameSession::TriggerGoal(FootballGoal* goal, std::int32_t byCarId, float hitTime, bool poolGoal,
                                         bool longGoal) {
    Debug::Log(std::string("Trigger goal ") + (isReplayPlaying ? "true" : "false"));
    if (!goal) co_return;
    NetworkRigidbody* car = FindCar(byCarId);
    const std::shared_ptr<GameSessionPlayer> scorer = car ? car->owner : nullptr;
    const std::int32_t byPlayerId = scorer ? scorer->id : kNoScorer;
    const std::int32_t extraTime = room ? room->extraTimeAdded : 0;
    const std::int32_t now = NetworkBall::NetworkMs();
    if (isOnline()) {
        // The online hand-off goes out as calls to every client with the goal sequence.
        Debug::LogWarning("Trigger goal online: no goal call yet");
        co_return;
    }
    if (mode == Mode::MultiplayerCaptureTheField) {
        GotCaptureGoal(goal->Id, byPlayerId, now, hitTime, extraTime > 0, poolGoal, longGoal);
    } else {
        GotFootballGoal(static_cast<std::int32_t>(goal->Team), byPlayerId, now, hitTime, extraTime, poolGoal, longGoal);
    }
}

void GameSession::GotFootballGoal(std::int32_t goalTeam, std::int32_t byPlayerId, std::int32_t goalTime, float hitTime,
                                  std::int32_t extraTimeAdded, bool poolShotGoal, bool longGoal) {
    if (GameManager::IsFullReplay) return;
    auto action = std::make_shared<GotFootballGoalAction>();
    action->GoalTeam = goalTeam;
    action->ByPlayerId = byPlayerId;
    action->GoalTime = goalTime;
    action->HitTime = hitTime;
    action->ExtraTimeAdded = extraTimeAdded;
    action->PoolShotGoal = poolShotGoal;
    action->LongGoal = longGoal;
    Record(action);
}

void GameSession::GotCaptureGoal(std::int32_t goalId, std::int32_t byPlayerId, std::int32_t goalTime, float hitTime,
                                 bool isGoldenGoal, bool poolGoal, bool longGoal) {
    if (GameManager::IsFullReplay) return;
    auto action = std::make_shared<GotCaptureGoalAction>();
    action->GoalId = goalId;
    action->ByPlayerId = byPlayerId;
    action->GoalTime = goalTime;
    action->HitTime = hitTime;
    action->IsGoldenGoal = isGoldenGoal;
    action->PoolGoal = poolGoal;
    action->LongGoal = longGoal;
    Record(action);
}

void GameSession::calculateTeamScores(std::int32_t& red, std::int32_t& blue) const {
    red = 0;
    blue = 0;
    if (!room) {
        Debug::Log("Room is null");
        return;
    }
    auto any = [this](FootballTeam team) {
        return std::any_of(playerList.begin(), playerList.end(),
                           [team](const std::shared_ptr<GameSessionPlayer>& p) { return p && p->team == team; });
    };
    if (any(FootballTeam::Red)) red = room->RedTeamScore;
    if (any(FootballTeam::Blue)) blue = room->BlueTeamScore;
}
