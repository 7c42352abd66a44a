// What the player, score and room records do to a session.
#include "replay/PlayerRoomActions.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "session/arena/GoalMarker.h"

namespace {

// With the first lookup this makes four tries, at about 0, 1, 2 and 3 seconds.
constexpr int kScoreLookups = 3;   // retries after the first lookup, 1 s apart

// Lets a counter grow but not fall: a stored 5 stays 5 on a reported 3 and becomes 7 on a reported
// 7. Repeated or late reports therefore cannot take points away.
void Raise(std::int32_t& counter, std::int32_t value) {
    if (value > counter) counter = value;
}

} // namespace

engine::Routine SetMyPlayerAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void SetMyPlayerAction::Start(GameSession* session, bool) {
    // The lookup result is stored as it is, so an Id that is not found leaves the session without
    // a local player.
    if (session) session->player = session->GetPlayer(Id);
}

engine::Routine SetPlayerTeamAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void SetPlayerTeamAction::Start(GameSession* session, bool) {
    if (!session) return;
    auto p = session->GetPlayer(playerId);
    if (!p) {
        Debug::LogError("Unable to find player " + std::to_string(playerId) + " of session " +
                        session->gameObject()->name());
        return;
    }
    // Taken off the lists while the player still carries the old team and added again once the new
    // one is set; the steps around this assignment must keep their order.
    session->RemoveFromTeamLists(p);
    // Cleared directly because score records only raise counters and could not bring these two
    // back to zero.
    p->GoalCount = 0;
    p->ShameGoalCount = 0;
    p->team = team;
    session->AddToTeamList(p);
    // The local player steers the goal marker, others only get their car's arrow recoloured. A
    // player without a car skips both.
    if (p == session->player) {
        // The arrow over the ball points at the goal the local team attacks; none in capture-the-field.
        if (session->IsReplay) return;
        // Set before Refresh, so that the marker is refreshed with the new target. The target is
        // static and shared, which is why a replay session leaves above without touching it.
        GoalMarker::TargetTeam = session->mode == GameSession::Mode::MultiplayerCaptureTheField ? FootballTeam::None : team;
        if (GoalMarker* marker = GoalMarker::instance.get()) marker->Refresh();
    } else if (NetworkRigidbody* car = NetworkRigidbody::Get(p)) {
        // Reached in replay sessions too, as the replay check covers only the local player.
        car->ChangeArrowColor(team);
    }
}

engine::Routine SetRoomAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void SetRoomAction::Start(GameSession* session, bool) {
    // The session shares this very object from now on. Without a room in the record the session
    // keeps the one it has.
    if (session && Room) session->room = Room;
}

engine::Routine ChangeRoomAction::Apply(GameSession* session, bool) {
    // Only this path skips replay sessions; Start has no such check, so a replay can step through
    // the change in both directions by calling it directly.
    if (session && !session->IsReplay) Start(session, true);
    co_return;
}

void ChangeRoomAction::Start(GameSession* session, bool forward) {
    if (!session || !session->room) return;
    // The returned former values are what a backward start restores, so that start must follow a
    // forward one of the same record. Example: a property going from 1 to 2 leaves 1 in oldProp,
    // and stepping back sets 1 again.
    if (forward) oldProp = session->room->SetPoperties(prop);
    else session->room->SetPoperties(oldProp);
}

engine::Routine SetPlayerScoreAction::Apply(GameSession* session, bool) {
    if (!session) co_return;
    byPlayer = session->GetPlayer(PlayerId);
    // The score can arrive before its player has joined the session, so the lookup is repeated;
    // the loop ends early once the player is found.
    for (int i = 0; i < kScoreLookups && !byPlayer; ++i) {
        co_await engine::WaitForSeconds(1.0f);
        byPlayer = session->GetPlayer(PlayerId);
    }
    // Called even when the player was not found; Start then logs the loss.
    Start(session, true);
}

void SetPlayerScoreAction::Start(GameSession* session, bool) {
    // Checked before byPlayer, so replay sessions neither change counters nor log a missing
    // player.
    if (!session || session->IsReplay) return;
    if (!byPlayer) {
        Debug::LogWarning("========= Can not find player " + std::to_string(PlayerId) +
                          " when set score : " + std::to_string(GoalCount) + " , ");
        return;
    }
    GameSessionPlayer& p = *byPlayer;
    Raise(p.GoalCount, GoalCount);
    Raise(p.CapturedGoals, CapturedGoals);
    Raise(p.WinCount, WinCount);
    Raise(p.LoseCount, LoseCount);
    Raise(p.DrawCount, DrawCount);
    Raise(p.HighScoreCount, HighScoreCount);
    Raise(p.HattrickCount, HattrickCount);
    Raise(p.SaveGoalCount, SaveGoalCount);
    Raise(p.ShameGoalCount, ShameGoalCount);
    Raise(p.PoolShotCount, PoolShotCount);
    Raise(p.OvertimeGoalCount, OvertimeGoalCount);
    Raise(p.LongGoalCount, LongGoalCount);
}
