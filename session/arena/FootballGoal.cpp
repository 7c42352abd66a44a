/*
 * Turns the ball's entry into a goal zone into a scored goal and runs the display around it:
 * explosion, fans, board and capture colours. Zone events go to Detect, which finds the last ball
 * hit among the session's actions, checks mode, time gap and bonuses and, offline or on the master
 * client, starts the session's TriggerGoal. Goals enter themselves in a static list when created
 * and share one explosion object. The timing of goals rests on the session's lastGoalTime, so it
 * holds across both ends of the arena.
 */
#include "session/arena/FootballGoal.h"

#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/MeshAnimator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "session/arena/FollowBallOnActive.h"
#include "session/arena/NetworkBall.h"

engine::Ref<FootballGoal> FootballGoal::RedGoal;
engine::Ref<FootballGoal> FootballGoal::BlueGoal;
std::vector<engine::Ref<FootballGoal>> FootballGoal::all;
engine::Ref<engine::GameObject> FootballGoal::explosionObj;
engine::Ref<FollowBallOnActive> FootballGoal::explosion;

namespace {

using engine::Vector3;

constexpr float kMinGoalGap = 5.0f;
constexpr float kRestingGoalGap = 25.0f;
constexpr float kPoolShotWindow = 2.0f;
constexpr float kReflectSpeed = 25.0f;
constexpr float kBoardEvery = 3.0f;
constexpr float kExplosionFor = 3.0f;
const char* const kUncaptured = ">>>> <<<<";

bool Holds(const std::vector<engine::Ref<FootballGoal>>& list, const FootballGoal* goal) {
    return std::any_of(list.begin(), list.end(), [goal](const engine::Ref<FootballGoal>& g) { return g.get() == goal; });
}

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Searches from the newest action back. The cast is unchecked, so TypeId 1 must belong to
// BallHitAction alone. The pointer is owned by the session's list and is good only while that
// entry stays there.
const BallHitAction* LastBallHit(const GameSession& session) {
    for (auto it = session.actions.rbegin(); it != session.actions.rend(); ++it) {
        if ((*it)->TypeId == 1) return static_cast<const BallHitAction*>(it->get());
    }
    return nullptr;
}

} // namespace

// Invoke and CancelInvoke find these methods by name, so the strings must match those used further
// down.
FootballGoal::FootballGoal() {
    RegisterMessage("boardShow", &FootballGoal::boardShow);
    RegisterMessage("disableEffect", &FootballGoal::disableEffect);
    RegisterMessage("doNormalAnimation", &FootballGoal::doNormalAnimation);
}

// -1 stands for no goal. Otherwise the list is searched in creation order, and the first live goal
// wins if two share an Id.
FootballGoal* FootballGoal::Get(std::int32_t id) {
    if (id == -1) return nullptr;
    for (const auto& goal : all) {
        if (goal && goal->Id == id) return goal.get();
    }
    return nullptr;
}

void FootballGoal::OnCreate() {
    std::erase_if(all, [](const engine::Ref<FootballGoal>& g) { return !g; });
    all.push_back(this);
    // The arena's red and blue goal: the first live one of each team.
    if (Team == FootballTeam::Red && !RedGoal) RedGoal = this;
    else if (Team == FootballTeam::Blue && !BlueGoal) BlueGoal = this;
}

void FootballGoal::OnDestroyed() {
    std::erase_if(all, [this](const engine::Ref<FootballGoal>& g) { return !g || g.get() == this; });
    if (RedGoal.get() == this) RedGoal = nullptr;
    if (BlueGoal.get() == this) BlueGoal = nullptr;
}

void FootballGoal::OnStart() {
    if (teamFans) {
        meshAnimators.clear();
        for (auto* a : teamFans->GetComponentsInChildren<engine::MeshAnimator>(true)) meshAnimators.emplace_back(a);
    }
    session = GameSession::Instance;
    const int goalLayer = engine::LayerMask::NameToLayer("goal");
    if (goalLayer >= 0) gameObject()->SetLayer(goalLayer);
    Invoke("boardShow", 0.0f);
}

void FootballGoal::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(goalEffect);
    map.Remap(selfGoalEffect);
    map.Remap(bounceEffect);
    map.Remap(teamFans);
    map.Remap(freezBallPos);
    map.Remap(Board);
    map.Remap(blueEffect);
    map.Remap(redEffect);
}

engine::Vector3 FootballGoal::FreezePosition() const {
    return freezBallPos ? freezBallPos->transform()->position() : gameObject()->transform()->position();
}

// Reads ownership from the session's capture lists, not from Team: 1 for red, 2 for blue, 0 for
// neither or no session. Detect compares the result with FootballTeam cast to int, so the two
// numberings have to agree.
int FootballGoal::TeamCTF() const {
    const GameSession* s = session ? session.get() : GameSession::Instance.get();
    if (!s) return 0;
    if (Holds(s->redGoalsCaptured, this)) return 1;
    if (Holds(s->blueGoalsCaptured, this)) return 2;
    return 0;
}

// ---- detection

void FootballGoal::OnZoneEnter(engine::Collider* other) { Detect(other); }

void FootballGoal::OnZoneStay(engine::Collider* other) {
    GameSession* s = session ? session.get() : GameSession::Instance.get();
    // A ball lying in the zone reports a stay again and again, hence the longer gap: after a goal
    // at 100 s, a fresh entry counts from 105 s but a resting ball only from 125 s.
    if (!s || s->currentTime - s->lastGoalTime < kRestingGoalGap) return;
    Detect(other);
}

void FootballGoal::Detect(engine::Collider* other) {
    if (GameManager::IsFullReplay) return;
    GameSession* s = session ? session.get() : GameSession::Instance.get();
    if (!s) return;
    NetworkBall* ball = s->myBall.get();
    if (!ball) {
        Debug::LogError("my ball is null ????");
        return;
    }
    // Only the session's own ball counts; cars and other objects in the zone are ignored.
    if (!other || other->gameObject() != ball->gameObject()) return;
    // A hidden ball (held after a goal, or a ghost) scores nothing.
    if (ball->ghostLayer >= 0 && ball->gameObject()->layer() == ball->ghostLayer) return;

    // Without a recorded ball hit there is nobody to credit, so the entry is dropped and
    // lastGoalTime stays as it was.
    const BallHitAction* hit = LastBallHit(*s);
    if (!hit) return;
    // The scorer may be null, when the car is not found or has no owner. A goal can still count
    // then, but both bonuses need a scorer.
    NetworkRigidbody* scorerCar = s->FindCar(hit->CarId);
    std::shared_ptr<GameSessionPlayer> scorer = scorerCar ? scorerCar->owner : nullptr;
    if (!scorer) Debug::Log("byPlayer is null!");

    if (s->mode == GameSession::Mode::MultiplayerCaptureTheField) {
        if (scorerCar) {
            // A team cannot score in a goal it already holds. The ball is thrown back before
            // lastGoalTime is touched, so the rebound does not use up the gap.
            if (scorer && TeamCTF() == static_cast<int>(scorer->team)) {
                reflectBall();
                return;
            }
        } else {
            reflectBall();
        }
    }

    if (s->currentTime - s->lastGoalTime < kMinGoalGap) return;
    // Set before the master check below, so a client that does not trigger the goal itself still
    // keeps the gap.
    s->lastGoalTime = s->currentTime;

    bool poolShot = false;
    NetworkRigidbody* localCar = s->rigidPlayer.get();
    if (localCar && scorer && scorer != s->player) {
        Debug::Log("================================== goal for player " + scorer->name);
        // A pool shot is the local player's: his car hit the scorer's less than 2 s before the
        // scorer hit the ball, the goal is not his own team's, and the two velocities are less
        // than 90 degrees apart. A car hit at 10.0 and a ball hit at 11.5 differ by 1.5 and pass;
        // with the ball hit at 12.0 the difference is 2.0 and fails.
        if (const NetworkRigidbody::CarHit* carHit = localCar->getLastCarHitBefore(scorer->lastBallHitTime)) {
            const float diff = scorer->lastBallHitTime - carHit->time;
            Debug::Log("=========================== check pool shot timediff " + std::to_string(diff) + " car " +
                       scorer->name);
            const FootballTeam localTeam = s->player ? s->player->team : FootballTeam::None;
            poolShot = diff < kPoolShotWindow && carHit->player == scorer && Team != localTeam &&
                       Vector3::Dot(hit->Vel, carHit->vel) > 0.0f;
        }
    }

    bool longGoal = false;
    if (scorer) {
        const Vector3 at = transform()->position();
        // Half the court is the distance from this goal to the centre spawn. With 50 for that, a
        // hit from 60 away is a long goal and one from 40 is not. Without a CenterSpawn the limit
        // is 0.
        const float halfCourt = s->CenterSpawn ? Vector3::Distance(at, s->CenterSpawn->transform()->position()) : 0.0f;
        const float length = Vector3::Distance(at, scorer->lastBallHitPos);
        Debug::Log("================== goal_length  : " + std::to_string(length) + " half court length : " +
                   std::to_string(halfCourt));
        longGoal = length > halfCourt;
    }

    if (s->isOnline()) {
        const platform::RoomClient* client = platform::RoomClient::Game();
        // Online only the master client goes on; otherwise the same goal would be triggered once
        // per client.
        if (!client || !client->IsMasterClient()) return;
    }
    s->StartRoutine(s->TriggerGoal(this, hit->CarId, s->currentTime - hit->TimeStart, poolShot, longGoal));
}

// ---- capture state

void FootballGoal::WriteBoard(const std::string& text, float r, float g, float b) {
    if (!Board) return;
    Board->SetText(text);
    Board->SetColor(engine::Color(r, g, b, 1.0f));
}

// Changes owner, name, board colour and effect together so that they stay in step. None releases
// the goal: the name is emptied, the board turns white with the placeholder, and both effects go
// off. Team changes as well, which Detect reads for the pool shot.
void FootballGoal::SetCaptureState(const std::string& name, FootballTeam team) {
    capturedByName = team == FootballTeam::None ? std::string() : name;
    Team = team;
    capturedTeam = team;
    if (team == FootballTeam::Blue) WriteBoard(capturedByName, 0, 0, 1);
    else if (team == FootballTeam::Red) WriteBoard(capturedByName, 1, 0, 0);
    else WriteBoard(kUncaptured, 1, 1, 1);
    if (team == FootballTeam::Red) ShowRedEffect();
    else if (team == FootballTeam::Blue) ShowBlueEffect();
    else HideRedBlueEffects();
}

// Resets the name and the look only; Team and capturedTeam keep their values, unlike
// SetCaptureState with None.
void FootballGoal::ResetCaptureFootballTeam() {
    capturedByName.clear();
    HideRedBlueEffects();
    WriteBoard(kUncaptured, 1, 1, 1);
}

void FootballGoal::HideRedBlueEffects() {
    Show(redEffect, false);
    Show(blueEffect, false);
}

void FootballGoal::ShowRedEffect() {
    ++redEffects;
    Show(redEffect, true);
    Show(blueEffect, false);
}

void FootballGoal::ShowBlueEffect() {
    ++blueEffects;
    Show(blueEffect, true);
    Show(redEffect, false);
}

// ---- effects

void FootballGoal::spawnEffect(engine::Vector3 position) {
    ++effectsSpawned;
    lastEffectPos = position;
    StartRoutine(Explode(position));
    // The explosion above runs in any case; the goal sound and the timed switch-off depend on a
    // goalEffect.
    if (goalEffect) {
        goalEffect->SetActive(true);
        GameSession* s = session ? session.get() : GameSession::Instance.get();
        if (s && s->GoalSound) s->GoalSound->SetActive(true);
        Invoke("disableEffect", disableGoalEffectAfter);
    }
}

engine::Routine FootballGoal::Explode(engine::Vector3 position) {
    GameSession* s = session ? session.get() : GameSession::Instance.get();
    // The session may go away while the routine waits. The Ref notices that, where the raw pointer
    // would dangle.
    engine::Ref<GameSession> bound = s;
    const float started = s ? s->currentTime : 0.0f;
    if (!explosionObj) {
        auto request = engine::Resources::LoadAsync("GoalExplosion");
        co_await engine::WaitFor(request);
        if (!request->templateObject) co_return;
        // Checked again after the wait: another goal's routine may have made the shared object
        // meanwhile, and a second one would leave the first without a reference.
        if (!explosionObj) {
            explosionObj = engine::Instantiate(request->templateObject);
            explosionObj->SetName("GoalExplosion");
            explosion = explosionObj->GetComponent<FollowBallOnActive>();
        }
    } else if (explosionObj->activeSelf()) {
        // An explosion still showing is switched off first, so that the call below activates it
        // afresh at the new place.
        explosionObj->SetActive(false);
    }
    explosionObj->SetActive(true);
    if (explosion) explosion->SetPos(position);
    else explosionObj->transform()->SetPosition(position);
    // The 3 s run on the session's clock from the start of the routine, so loading time is
    // included: started at 40, it hides at 43. The wait also ends if the session goes. Without a
    // session, 3 s are waited from here.
    if (bound) {
        // Made before it is awaited: g++ 12 destroys a capturing closure built inside co_await twice.
        auto shown = engine::WaitUntil([bound, started] { return !bound || bound->currentTime >= started + kExplosionFor; });
        co_await shown;
    } else {
        co_await engine::WaitForSeconds(kExplosionFor);
    }
    if (explosionObj) explosionObj->SetActive(false);
}

void FootballGoal::spawnSelfGoalEffect() {
    if (!selfGoalEffect) return;
    selfGoalEffect->SetActive(true);
    Invoke("disableEffect", disableGoalEffectAfter);
}

void FootballGoal::spawnBounceEffect(engine::Vector3 position) {
    // Without a bounce effect of its own, the goal shows the self goal effect instead.
    if (!bounceEffect) {
        spawnSelfGoalEffect();
        return;
    }
    bounceEffect->transform()->SetPosition(position);
    bounceEffect->SetActive(true);
    Invoke("disableEffect", disableGoalEffectAfter);
}

// Shared by all three effects, so whichever timer runs out first hides them together.
void FootballGoal::disableEffect() {
    Show(goalEffect, false);
    Show(selfGoalEffect, false);
    Show(bounceEffect, false);
}

void FootballGoal::doCheerAnimation() {
    ++cheers;
    if (meshAnimators.empty()) return;
    // A cheer during a cheer drops the older return, so the fans keep cheering for the full time
    // after the latest call.
    CancelInvoke("doNormalAnimation");
    for (const auto& a : meshAnimators) if (a) a->Play("SoccerCheerStanding");
    Invoke("doNormalAnimation", disableGoalEffectAfter);
}

void FootballGoal::doNormalAnimation() {
    for (const auto& a : meshAnimators) if (a) a->Play("SoccerCheer");
}

void FootballGoal::reflectBall() {
    GameSession* s = session ? session.get() : GameSession::Instance.get();
    NetworkBall* ball = s ? s->myBall.get() : nullptr;
    if (!ball) return;
    const Vector3 at = ball->transform()->position();
    spawnBounceEffect(at);
    // Sends the ball straight away from the goal's position at a fixed speed of 25, however fast
    // it came in. With the goal at the origin and the ball at (3, 0, 4), the velocity becomes (15,
    // 0, 20).
    if (ball->rigidbody) ball->rigidbody->SetVelocity((at - transform()->position()).normalized() * kReflectSpeed);
}

void FootballGoal::boardShow() {
    GameSession* s = session ? session.get() : GameSession::Instance.get();
    if (!s) return;
    // In capture mode SetCaptureState writes the board. Here it gets only the placeholder, while
    // LastCarId is -1, and the message is not repeated.
    if (s->mode == GameSession::Mode::MultiplayerCaptureTheField) {
        if (LastCarId == -1) WriteBoard(kUncaptured, 1, 1, 1);
        return;
    }
    std::int32_t red = 0, blue = 0;
    s->calculateTeamScores(red, blue);
    if (Board) {
        // The board shows the side that scores in this goal: the red goal carries blue's score and
        // last scorer, any other goal red's.
        const bool redGoal = RedGoal.get() == this;
        if (showScore) Board->SetText(redGoal ? "Blue Team : " + std::to_string(blue) : "Red Team : " + std::to_string(red));
        else Board->SetText(redGoal ? s->lastBlueGoalerName : s->lastRedGoalerName);
    }
    // Score and scorer's name take turns, three seconds each, as the method keeps invoking itself.
    showScore = !showScore;
    Invoke("boardShow", kBoardEvery);
}
