// What the goal records do to a session: the ball into the goal with the team scores, the
// scorer's statistics with the goal sequence, and capture-the-field ownership; each undone
// by a backward start.
#include "replay/GoalActions.h"

#include <algorithm>

#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "race_view/cameras/ReplayCamera.h"
#include "replay/FootballTeam.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/GoalMarker.h"
#include "session/arena/NetworkBall.h"

namespace {

constexpr float kEffectWindow = 2.0f;
constexpr engine::Color kBoardBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::Color kBoardRed{1.0f, 0.0f, 0.0f, 1.0f};

bool Capture(const GameSession* session) { return session->mode == GameSession::Mode::MultiplayerCaptureTheField; }

// Also false when there is no room client, so code behind this test does not run offline.
bool IsMaster() {
    const platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->IsMasterClient();
}

void WriteRoom(const PropertyTable& changes) {
    if (platform::RoomClient* client = platform::RoomClient::Game()) client->SetRoomProperties(changes, NetworkLobby::wf);
}

// Takes away linear and angular velocity but leaves the balls where they are, so BallPosition
// gives the same point before and after.
void StopBalls(GameSession* session) {
    for (const auto& ball : session->allBalls) {
        if (!ball || !ball->rigidbody) continue;
        ball->rigidbody->SetVelocity(engine::Vector3::zero());
        ball->rigidbody->SetAngularVelocity(engine::Vector3::zero());
    }
}

// Falls back to the origin without a ball, so a statistic can still be recorded.
engine::Vector3 BallPosition(const GameSession* session) {
    return session->myBall ? session->myBall->transform()->position() : engine::Vector3::zero();
}

void ColourBoard(FootballGoal* goal, engine::Color colour) {
    if (goal->Board) goal->Board->SetColor(colour);
}

// Compares ids, not pointers, so two objects for one player still match. A missing player on
// either side gives false.
bool IsLocal(const GameSession* session, const std::shared_ptr<GameSessionPlayer>& p) {
    return p && session->player && p->id == session->player->id;
}

// The grounded flag of a car object's control; true without one.
bool Grounded(const engine::GameObject* car) {
    const CarControl* control = car ? car->GetComponent<CarControl>() : nullptr;
    return !control || control->grounded;
}

// The session runs the sequence as a routine of its own. Callers do not await it and carry on with
// statistics and ranks.
void StartGoalSequence(GameSession* session, GameAction* caller, FootballGoal* goal, std::int32_t byPlayerId,
                       bool showStyle, std::int32_t goalTime, float hitTime, std::int32_t extraTime) {
    session->StartRoutine(session->gotFootballGoal(caller, goal, byPlayerId, showStyle, goalTime, hitTime, extraTime));
}

} // namespace

// Has to cover the same fields as WriteTo. A counter missing here would be set to 0 by an undo;
// one missing there would keep the goal's effect after it.
ScoreCounters ScoreCounters::Of(const GameSessionPlayer& p) {
    ScoreCounters c;
    c.GoalCount = p.GoalCount;
    c.CapturedGoals = p.CapturedGoals;
    c.WinCount = p.WinCount;
    c.LoseCount = p.LoseCount;
    c.DrawCount = p.DrawCount;
    c.HighScoreCount = p.HighScoreCount;
    c.HattrickCount = p.HattrickCount;
    c.SaveGoalCount = p.SaveGoalCount;
    c.ShameGoalCount = p.ShameGoalCount;
    c.PoolShotCount = p.PoolShotCount;
    c.OvertimeGoalCount = p.OvertimeGoalCount;
    c.LongGoalCount = p.LongGoalCount;
    return c;
}

// Writes the remembered values themselves, not differences, so a second call changes nothing more,
// and whatever was counted since the snapshot is lost.
void ScoreCounters::WriteTo(GameSessionPlayer& p) const {
    p.GoalCount = GoalCount;
    p.CapturedGoals = CapturedGoals;
    p.WinCount = WinCount;
    p.LoseCount = LoseCount;
    p.DrawCount = DrawCount;
    p.HighScoreCount = HighScoreCount;
    p.HattrickCount = HattrickCount;
    p.SaveGoalCount = SaveGoalCount;
    p.ShameGoalCount = ShameGoalCount;
    p.PoolShotCount = PoolShotCount;
    p.OvertimeGoalCount = OvertimeGoalCount;
    p.LongGoalCount = LongGoalCount;
}

// ---- GotGoalAction

engine::Routine GotGoalAction::Apply(GameSession* session, bool) {
    // The forward start does all the work at once, so the routine ends without waiting for
    // anything. The other two records apply themselves in the same way.
    Start(session, true);
    co_return;
}

namespace {

// Team score rule: a goal defended by Blue gives Red a point, one defended by Red gives Blue one.
void ScoreByTeam(GameSessionRoom& room, FootballTeam defending) {
    // Team here is the side the goal belongs to, not the scorer's, so an own goal counts for the
    // opponent as well. A goal of neither team leaves both scores alone.
    if (defending == FootballTeam::Blue) ++room.RedTeamScore;
    else if (defending == FootballTeam::Red) ++room.BlueTeamScore;
}

// Sets the scores instead of adding to them. If Blue holds two goals and Red one, and Blue takes
// Red's, the lists become three and none and the scores 3 and 0. Calling it again without a change
// in the lists gives the same scores.
void ScoreByCounts(GameSessionRoom& room, const GameSession& session) {
    room.BlueTeamScore = static_cast<std::int32_t>(session.blueGoalsCaptured.size());
    room.RedTeamScore = static_cast<std::int32_t>(session.redGoalsCaptured.size());
}

// Chooses who counts and how. In a live multiplayer game the master client counts and publishes;
// in a full replay of one each client counts for itself and publishes nothing; in other game types
// the goal's team decides, also without publishing. Captured lists are used in capture the field,
// the one point per goal elsewhere.
void Score(GameSession* session, FootballGoal* goal) {
    GameSessionRoom* room = session->room.get();
    if (!room) {
        Debug::LogError("room is null, team scores stay");
        return;
    }
    const bool capture = Capture(session);
    if (session->gameType == GameSession::GameType::Multiplayer && !GameManager::IsFullReplay) {
        // Other clients leave their scores as they are here, so one goal is not counted and
        // published once per client.
        if (!IsMaster()) return;
        if (capture) ScoreByCounts(*room, *session);
        else ScoreByTeam(*room, goal->Team);
        WriteRoom({{std::string("BlueTeamScore"), room->BlueTeamScore}, {std::string("RedTeamScore"), room->RedTeamScore}});
    } else if (session->gameType == GameSession::GameType::Multiplayer) {
        if (capture) ScoreByCounts(*room, *session);
        else ScoreByTeam(*room, goal->Team);
    } else {
        ScoreByTeam(*room, goal->Team);
    }
}

// Also drops references whose goal no longer exists. The list sizes serve as team scores, so a
// dead entry would count as a point.
void RemoveGoal(std::vector<engine::Ref<FootballGoal>>& list, const FootballGoal* goal) {
    std::erase_if(list, [goal](const engine::Ref<FootballGoal>& g) { return !g || g.get() == goal; });
}

void CaptureGoal(GameSession* session, FootballGoal* goal, std::int32_t carId,
                 const std::shared_ptr<GameSessionPlayer>& owner, bool withinEffect) {
    // Leaving both lists first keeps a goal in at most one of them, and in it once: a team that
    // takes its own goal again gains nothing. Without an owner the goal ends up in neither.
    RemoveGoal(session->blueGoalsCaptured, goal);
    RemoveGoal(session->redGoalsCaptured, goal);
    if (owner) {
        if (owner->team == FootballTeam::Blue) {
            ColourBoard(goal, kBoardBlue);
            if (withinEffect) goal->ShowBlueEffect();
            session->blueGoalsCaptured.push_back(goal);
        } else {
            ColourBoard(goal, kBoardRed);
            if (withinEffect) goal->ShowRedEffect();
            session->redGoalsCaptured.push_back(goal);
        }
        if (goal->Board) goal->Board->SetText(owner->name);
    } else {
        Debug::LogError("car or owner are null");
    }
    // Set before the table below is built, because the published _lastCarId is read back from the
    // goal.
    goal->LastCarId = carId;
    session->updateCTF_TopGoalsScore();
    if (!IsMaster()) return;
    PropertyTable keys;
    // Publishes the first four goals, not just the one captured. The key number is the position in
    // FootballGoal::all, not the GoalId: the goal at position 2 gives "goal2_lastCarId" and
    // "goal2_team". An empty slot is left out and the later ones keep their numbers.
    for (std::size_t i = 0; i < FootballGoal::all.size() && i < 4; ++i) {
        const FootballGoal* g = FootballGoal::all[i].get();
        if (!g) continue;
        const std::string prefix = "goal" + std::to_string(i);
        keys.Set(prefix + "_lastCarId", g->LastCarId);
        keys.Set(prefix + "_team", static_cast<std::int32_t>(session->GetGoalTeam(g)));
    }
    WriteRoom(keys);
}

} // namespace

// A backward start restores the team scores and refreshes the ranks; the captured lists are put
// back by GotCaptureGoalAction. A forward start remembers the scores, shows the effects, parks the
// ball, notes the scorer and then, outside a replay session, updates ownership, scores and ranks
// in that order.
void GotGoalAction::Start(GameSession* session, bool forward) {
    if (!forward) {
        // INT_MIN in either score means that none were remembered, so a backward start without an
        // earlier forward one leaves the room alone.
        if (GameSessionRoom* room = session->room.get(); room && oldRedScore != INT_MIN && oldBlueScore != INT_MIN) {
            room->BlueTeamScore = oldBlueScore;
            room->RedTeamScore = oldRedScore;
        }
        if (Capture(session)) session->updateCTF_TopGoalsScore();
        session->updateTeamRank();
        return;
    }
    // Taken once. A later forward start finds the values set and keeps them, so the undo leads
    // back to the scores before the first start even if the record is started twice in a row.
    if (oldRedScore == INT_MIN && oldBlueScore == INT_MIN && session->room) {
        oldRedScore = session->room->RedTeamScore;
        oldBlueScore = session->room->BlueTeamScore;
    }
    if (!goal) goal = FootballGoal::Get(GoalId);
    FootballGoal* target = goal.get();
    if (!target) {
        Debug::LogError("Unable to find goal of Id " + std::to_string(GoalId));
        return;
    }
    NetworkBall* ball = session->myBall.get();
    // Up to this point nothing but the old scores and the goal reference has been set, so a start
    // that lacks its goal or ball gives no points and changes no list.
    if (!ball) {
        Debug::LogError("my ball is null");
        return;
    }
    const bool withinEffect = session->currentTime < TimeEnd + kEffectWindow;
    if (withinEffect) {
        // Has to come before the ball is moved to the freeze position, or the effect would appear
        // there and not where the ball went in.
        target->spawnEffect(ball->transform()->position());
        target->doCheerAnimation();
    }
    ball->transform()->SetPosition(target->FreezePosition());
    // In a full replay the ball is moved as well but stays visible and is not frozen.
    if (!GameManager::IsFullReplay) {
        ball->SetVisible(false);
        ball->Freez(true);
    }
    if (GoalMarker* marker = GoalMarker::instance.get()) marker->gameObject()->SetActive(false);

    const std::string sessionName = session->gameObject()->name();
    NetworkRigidbody* car = session->FindCar(CarId);
    std::shared_ptr<GameSessionPlayer> owner = car ? car->owner : nullptr;
    // A missing car or owner is logged and does not stop the start: the team score depends on the
    // goal, so the point is still given.
    if (car) {
        session->lastGoaler = owner;
        if (!owner) {
            Debug::LogError("car " + std::to_string(CarId) + " owner is null of session " + sessionName);
        } else if (owner->team == FootballTeam::Blue) {
            session->lastBlueGoalerName = car->gameObject()->name();
        } else if (owner->team == FootballTeam::Red) {
            session->lastRedGoalerName = car->gameObject()->name();
        } else {
            Debug::Log("Got goal from team of " + FootballTeamName(owner->team));
        }
    } else {
        Debug::LogError("car not found id is " + std::to_string(CarId));
    }

    // A replay session goes no further than the camera and the look of the goal; scores, captured
    // lists and ranks stay untouched. The mode is asked of the live session, not of the one being
    // replayed.
    if (session->IsReplay) {
        if (car && session->replayCamera) session->replayCamera->target = car->transform();
        const GameSession* live = GameSession::Instance.get();
        if (live && Capture(live) && owner) {
            if (owner->team == FootballTeam::Blue) {
                target->ShowBlueEffect();
                ColourBoard(target, kBoardBlue);
            } else {
                target->ShowRedEffect();
                ColourBoard(target, kBoardRed);
            }
            if (target->Board) target->Board->SetText(owner->name);
        }
        return;
    }
    // Ownership before score: in capture the field Score takes the sizes of the lists that
    // CaptureGoal has just changed, so the other order would publish the standing before this
    // goal.
    if (Capture(session)) CaptureGoal(session, target, CarId, car ? owner : nullptr, withinEffect);
    Score(session, target);
    session->updateTeamRank();
}

// ---- GotFootballGoalAction

void GotFootballGoalAction::storePlayerValues() {
    // Each call takes a new snapshot. If the scorer is gone, the previous one and stored_ stay as
    // they were.
    if (auto scorer = byPlayer.lock()) {
        old = ScoreCounters::Of(*scorer);
        stored_ = true;
    }
}

void GotFootballGoalAction::restorePlayerValues() {
    // Without the stored_ test an undo that no forward start preceded would overwrite the scorer's
    // counters with zeros.
    if (auto scorer = byPlayer.lock(); scorer && stored_) old.WriteTo(*scorer);
}

engine::Routine GotFootballGoalAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void GotFootballGoalAction::Start(GameSession* session, bool forward) {
    // The weak pointer does not keep a player alive; when it is empty or expired, the look-up by
    // ByPlayerId runs again, in both directions.
    std::shared_ptr<GameSessionPlayer> scorer = byPlayer.lock();
    if (!scorer) {
        scorer = session->GetPlayer(ByPlayerId);
        byPlayer = scorer;
    }
    if (!forward) {
        if (!scorer) return;
        // Has to precede SetScore, which is given the GoalCount restored here.
        restorePlayerValues();
        session->updateTeamRank();
        session->SetScore(scorer->GoalCount);
        return;
    }
    const FootballTeam team = scorer ? scorer->team : FootballTeam::None;
    // GoalTeam 1 selects the red goal, any other value the blue one.
    FootballGoal* goal = GoalTeam == 1 ? FootballGoal::RedGoal.get() : FootballGoal::BlueGoal.get();
    if (!goal) {
        Debug::LogError("unknown goal please check id on the goal");
        return;
    }
    if (scorer) {
        // The snapshot has to be taken before CalculatePlayerStates, or the undo would bring back
        // counters that already include this goal.
        storePlayerValues();
        // An own goal is one in the goal of the scorer's own team: a Red player hitting the red
        // goal. Capture the field knows none.
        const bool ownGoal = !Capture(session) && scorer->team == goal->Team;
        session->CalculatePlayerStates(TimeStart, scorer, ownGoal, ExtraTimeAdded, PoolShotGoal, LongGoal);
    } else {
        Debug::LogError("By player is null");
    }
    StopBalls(session);
    // True when the local player hit the other side's goal. An own goal therefore starts the
    // sequence without style and adds no statistic through the branch below.
    const bool localScored = IsLocal(session, scorer) && static_cast<std::int32_t>(team) != GoalTeam;
    if (!GameManager::IsFullReplay) {
        StartGoalSequence(session, this, goal, ByPlayerId, localScored, GoalTime, HitTime, ExtraTimeAdded);
    }
    // Statistics are kept in two cases: a goal by the local player, judged by the session's car
    // control, or any goal in SingleFree mode, judged by the player's car. A missing control
    // counts as grounded.
    bool statistics = false;
    bool grounded = true;
    if (localScored) {
        statistics = true;
        grounded = !session->carControl || session->carControl->grounded;
    } else if (session->mode == GameSession::Mode::SingleFree) {
        statistics = true;
        grounded = Grounded(session->playerCar.get());
    }
    if (statistics && session->shouldAddToLeaderboard()) {
        GameData::GoalAt(BallPosition(session), std::to_string(ByPlayerId), static_cast<int>(team),
                         static_cast<int>(goal->Team), grounded);
    }
    if (!session->IsReplay) session->updateTeamRank();
    if (scorer) session->SetScore(scorer->GoalCount);
}

// ---- GotCaptureGoalAction

engine::Routine GotCaptureGoalAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void GotCaptureGoalAction::Start(GameSession* session, bool forward) {
    // Scorer and goal are looked up at each start in either direction, and without the goal
    // neither direction does anything.
    const std::shared_ptr<GameSessionPlayer> scorer = session->GetPlayer(ByPlayerId);
    FootballGoal* goal = FootballGoal::Get(GoalId);
    if (!goal) {
        Debug::LogError("Unable to find goal of Id " + std::to_string(GoalId));
        return;
    }
    if (forward) {
        // Taken at each forward start, unlike the team scores of GotGoalAction. This start does
        // not change the lists itself, CaptureGoal does, so the snapshot shows them as they are
        // when this record starts.
        oldBlueGoalsCaptured = session->blueGoalsCaptured;
        oldRedGoalsCaptured = session->redGoalsCaptured;
        session->lastGoalIsGolden = IsGoldenGoal;
        oldTeam = goal->capturedTeam;
        oldCapturedByName = goal->capturedByName;
        kept_ = true;
        // Cleared first, so that a start which finds no scorer cannot leave counters of an earlier
        // start to be written back.
        keptScorer_ = false;
        if (scorer) {
            old = ScoreCounters::Of(*scorer);
            keptScorer_ = true;
            // The third argument is the own-goal flag, false in this mode. The record has no extra
            // time of its own, so a golden goal passes 1 and any other 0.
            session->CalculatePlayerStates(TimeStart, scorer, false, IsGoldenGoal ? 1 : 0, PoolGoal, LongGoal);
            // Comes after the former holder was saved above, since it replaces both values.
            goal->SetCaptureState(scorer->name, scorer->team);
            if (IsLocal(session, scorer) && session->shouldAddToLeaderboard() && session->playerCar) {
                GameData::GoalAt(BallPosition(session), std::to_string(ByPlayerId), static_cast<int>(scorer->team),
                                 static_cast<int>(goal->Team), Grounded(session->playerCar.get()));
            }
        } else {
            Debug::LogError("By player is null");
        }
        if (!GameManager::IsFullReplay) {
            // The sequence gets the room's extra time, or 0 without a room, not the 1 or 0 used
            // for the statistics.
            const std::int32_t extra = session->room ? session->room->extraTimeAdded : 0;
            StartGoalSequence(session, this, goal, ByPlayerId, false, GoalTime, HitTime, extra);
        }
    } else if (kept_) {
        // Whole lists are put back, so every change made to them since the forward start goes, not
        // just this goal.
        session->blueGoalsCaptured = oldBlueGoalsCaptured;
        session->redGoalsCaptured = oldRedGoalsCaptured;
        session->lastGoalIsGolden = false;
        if (scorer && keptScorer_) old.WriteTo(*scorer);
        goal->SetCaptureState(oldCapturedByName, oldTeam);
        session->updateCTF_TopGoalsScore();
    }
    // Runs in both directions, even when a backward start had nothing to restore.
    StopBalls(session);
}
