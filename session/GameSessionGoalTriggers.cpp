// The arena's goal hand-off: the trigger's goal becomes a recorded goal action on every
// machine (online through the goal calls to all), and the team scores the goal boards show.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Debug.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

namespace {
// Takes the place of the player id when no car or owner is found, so a goal without a scorer can
// still be recorded.
constexpr std::int32_t kNoScorer = std::numeric_limits<std::int32_t>::max();

// A hit time from a peer that is not a number would make the replay window NaN.
float FiniteHitTime(float hitTime) {
    if (std::isfinite(hitTime)) return hitTime;
    Debug::LogError("goal hit time is not finite, taken as 0");
    return 0.0f;
}

// The scorer's id and its twelve counters, in the order of the score call.
platform::RoomArray ScoreArgs(const GameSessionPlayer& p) {
    // The values go by position, so the order is part of the call, and resetSameLevel sends its
    // zeros in the same places.
    return {platform::RoomValue(p.id),           platform::RoomValue(p.GoalCount),
            platform::RoomValue(p.CapturedGoals), platform::RoomValue(p.WinCount),
            platform::RoomValue(p.LoseCount),     platform::RoomValue(p.DrawCount),
            platform::RoomValue(p.HighScoreCount), platform::RoomValue(p.HattrickCount),
            platform::RoomValue(p.SaveGoalCount), platform::RoomValue(p.ShameGoalCount),
            platform::RoomValue(p.PoolShotCount), platform::RoomValue(p.OvertimeGoalCount),
            platform::RoomValue(p.LongGoalCount)};
}
} // namespace

// Online the goal is sent to all machines, this one included, and the call handler records it;
// offline the same Got function is called directly. The goal pointer is used only before the first
// wait, while scorer and view are held by their own references across it.
engine::Routine GameSession::TriggerGoal(FootballGoal* goal, std::int32_t byCarId, float hitTime, bool poolGoal,
                                         bool longGoal) {
    Debug::Log(std::string("Trigger goal ") + (isReplayPlaying ? "true" : "false"));
    if (!goal) co_return;
    NetworkRigidbody* car = FindCar(byCarId);
    const std::shared_ptr<GameSessionPlayer> scorer = car ? car->owner : nullptr;
    const engine::Ref<platform::NetworkView> view(gameObject()->GetComponent<platform::NetworkView>());
    const std::int32_t byPlayerId = scorer ? scorer->id : kNoScorer;
    const std::int32_t extraTime = room ? room->extraTimeAdded : 0;
    // Stamped once here and sent along, so each machine can work out how long the goal took to
    // reach it.
    const std::int32_t now = NetworkBall::NetworkMs();
    const bool capture = mode == Mode::MultiplayerCaptureTheField;
    if (isOnline()) {
        platform::RoomClient* client = platform::RoomClient::Game();
        if (!client || !view) {
            Debug::LogError("Trigger goal online without the session's room view");
            co_return;
        }
        if (capture) {
            // Capture needs an owner, so online it is dropped without a scorer, while a football
            // goal goes out with kNoScorer.
            if (!scorer) co_return;
            // The values must match captureKinds in RegisterSessionCalls in order and type. The
            // fifth differs between the two calls: with an extra time of 30 this one sends true,
            // and the football goal sends 30.
            client->Call(view->view, "GotCaptureGoal", platform::RoomClient::Target::All,
                         {platform::RoomValue(goal->Id), platform::RoomValue(byPlayerId), platform::RoomValue(now),
                          platform::RoomValue(hitTime), platform::RoomValue(extraTime > 0),
                          platform::RoomValue(poolGoal), platform::RoomValue(longGoal)});
        } else {
            client->Call(view->view, "GotFootballGoal", platform::RoomClient::Target::All,
                         {platform::RoomValue(static_cast<std::int32_t>(goal->Team)), platform::RoomValue(byPlayerId),
                          platform::RoomValue(now), platform::RoomValue(hitTime), platform::RoomValue(extraTime),
                          platform::RoomValue(poolGoal), platform::RoomValue(longGoal)});
        }
        // The score message is packed after two frames, so changes made to the scorer's counters
        // in that time are included. The client is looked up again and the view tested again,
        // because the room may be gone by then.
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        if (!scorer) co_return;
        if (platform::RoomClient* again = platform::RoomClient::Game(); again && view) {
            again->Call(view->view, "SetPlayerScore", platform::RoomClient::Target::AllBuffered, ScoreArgs(*scorer));
        }
        co_return;
    }
    if (capture) {
        GotCaptureGoal(goal->Id, byPlayerId, now, hitTime, extraTime > 0, poolGoal, longGoal);
    } else {
        GotFootballGoal(static_cast<std::int32_t>(goal->Team), byPlayerId, now, hitTime, extraTime, poolGoal, longGoal);
    }
}

// Builds the record and hands it to Record; counting and replay are not done here. A full replay
// adds nothing to the log.
void GameSession::GotFootballGoal(std::int32_t goalTeam, std::int32_t byPlayerId, std::int32_t goalTime, float hitTime,
                                  std::int32_t extraTimeAdded, bool poolShotGoal, bool longGoal) {
    if (GameManager::IsFullReplay) return;
    hitTime = FiniteHitTime(hitTime);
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

// The capture form of the record names the goal by its Id rather than by team, and keeps extra
// time as a yes or no.
void GameSession::GotCaptureGoal(std::int32_t goalId, std::int32_t byPlayerId, std::int32_t goalTime, float hitTime,
                                 bool isGoldenGoal, bool poolGoal, bool longGoal) {
    if (GameManager::IsFullReplay) return;
    hitTime = FiniteHitTime(hitTime);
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

// Both results are zeroed first, so a missing room gives 0 and 0. A side with no player in the
// list also reports 0: with blue 2 and red 1 in the room but only Blue players present, blue is 2
// and red is 0. Red is the first argument.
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
