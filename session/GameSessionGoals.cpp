// Goals in the session: the goal record's recorder, the goal sequence that follows every
// goal (slow motion, push, wait for the goal effect, shutter, replay, reset), the scorer's
// goal statistics with their badges and journal records, and capture ownership.
#include <algorithm>
#include <cmath>
#include <limits>

#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/CallRules.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomView.h"
#include "profile/GameData.h"
#include "race_view/cameras/Director.h"
#include "race_view/cameras/ReplayShutterAnimationEvent.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/TakeThings.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionUtil.h"
#include "replay/GoalActions.h"
#include "replay/ReplayGUI.h"
#include "session/GameSession.h"

#include "session/arena/BFGManager.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "ui/GuiManager.h"
#include "ui/UITextureDynamic.h"

namespace {

constexpr std::int32_t kNoScorer = std::numeric_limits<std::int32_t>::max();
// At or below this distance there is no usable direction from goal to centre, and dividing by it
// could give a huge or infinite vector.
constexpr float kMinPushDistance = 1e-5f;
constexpr float kStreamPause = 3.0f;
constexpr float kMinEffectWait = 0.01f;
constexpr engine::Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kGolden{1.0f, 0.92156863f, 0.015686275f, 1.0f};

bool IsRoomMaster() {
    const platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->IsMasterClient();
}

// The log's own pointer to a record, so the sequence holds it while it runs.
ActionPtr Holding(const ActionList& log, const GameAction* action) {
    // The search runs from the newest record back, where a goal just logged is found soonest. If
    // the record is not in the log the result is null, and the sequence then runs without stamping
    // an end time.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->get() == action) return *it;
    }
    return nullptr;
}

void HideCannonPanel() {
    if (BFGManager* cannons = BFGManager::Instance.get()) cannons->HideGUI();
}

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

// Asked twice by gotFootballGoal. Before the first frame wait it refuses while a shutter or replay
// panel is up; after it, when the game is over, a replay session is current or the goal no longer
// exists.
bool GameSession::RefuseGoalSequence(bool afterFrame, const FootballGoal* goal) const {
    if (!afterFrame) {
        if (ReplayShutterAnimationEvent::Instance) {
            Debug::Log("shutter is playing");
            return true;
        }
        return static_cast<bool>(ReplayGUI::instance);
    }
    if (isGameOver) {
        Debug::LogError("Got goal after game is over!!!");
        return true;
    }
    if (GameManager::CurrentReplaySession()) {
        Debug::LogError("Got goal while playing replay !!!!");
        return true;
    }
    // The goal may have been destroyed during the waited frame, so it is compared by address and
    // not read. A null goal matches no entry and is refused too.
    const bool alive = std::any_of(FootballGoal::all.begin(), FootballGoal::all.end(),
                                   [goal](const engine::Ref<FootballGoal>& g) { return g && g.get() == goal; });
    if (!alive) Debug::LogError("goal is gone");
    return !alive;
}

// Other code runs during each co_await, so objects needed later are held through references. The
// gyro pause and preventPauseBeforeReplay are set midway and released at the end, so a new early
// exit between those points would leave both on.
engine::Routine GameSession::gotFootballGoal(GameAction* caller, FootballGoal* goalIn, std::int32_t byPlayerId, bool,
                                             std::int32_t serverTime, float lastBallHitTimeDiff, std::int32_t) {
    ++gotFootballGoalCalls;
    // No local with a destructor is made before the last co_return (the compiler's coroutine
    // frames mishandle them there).
    if (RefuseGoalSequence(false, goalIn)) co_return;
    co_await engine::NextFrame();
    if (RefuseGoalSequence(true, goalIn)) co_return;
    const ActionPtr record = Holding(actions, caller);
    const engine::Ref<FootballGoal> goal(goalIn);
    engine::Ref<GameSession> replay;
    if (!isOnline() && Director::instance) {
        Director* director = Director::instance.get();
        director->Close();
        engine::DestroyImmediate(director->gameObject());
    }
    StopWarning();
    if (mode == Mode::SingleBFG && BFGManager::Instance) {
        timeLeft += BFGManager::Instance->AddTime;
        co_await engine::NextFrame();
        HideCannonPanel();
    }

    // The scorer may have left the game. The sequence then still runs, with kNoScorer as the car
    // id and no team.
    const std::shared_ptr<GameSessionPlayer> scorer = GetPlayer(byPlayerId);
    const NetworkRigidbody* scorerCar = scorer ? NetworkRigidbody::Get(byPlayerId) : nullptr;
    const std::int32_t scorerCarId = scorerCar ? scorerCar->sessionId : kNoScorer;
    const FootballTeam scorerTeam = scorer ? scorer->team : FootballTeam::None;

    lastGoalTime = currentTime;
    Invoke("slowMotion", goalSlowStartAfter);
    GotGoal(goal->Id, scorerCarId);

    // Push every car near the goal away from it, toward the centre.
    const engine::Vector3 goalAt = goal->transform()->position();
    // With no CenterSpawn the distance d is 0, and the test b >= d below then skips each car, so
    // nobody is pushed.
    const engine::Vector3 centre = CenterSpawn ? CenterSpawn->transform()->position() : goalAt;
    const float d = engine::Vector3::Distance(goalAt, centre);
    const engine::Vector3 u = d > kMinPushDistance ? (centre - goalAt) / d : engine::Vector3::zero();
    for (const auto& car : cars) {
        if (!car) continue;
        car->pauseTransformStreamingFor = kStreamPause;
        const engine::Vector3 at = car->transform()->position();
        const float b = engine::Vector3::Distance(at, goalAt);
        engine::Rigidbody* body = car->rigidbody();
        if (b >= d || !body) continue;
        // The push falls off with distance: with the centre 50 away, a car 10 from the goal gets
        // 40 times explosionPushForce, one at 40 gets 10 times, and from 50 on there is none. It
        // acts one unit to the goal side of the car, and VelocityChange makes it independent of
        // mass.
        const engine::Vector3 push = (u + engine::Vector3::up() * explosionPushUpAmount) * (explosionPushForce * (d - b));
        body->AddForceAtPosition(push, at - u, engine::ForceMode::VelocityChange);
    }

    // Wait out the goal effect, less the time the goal took to reach this machine.
    const float effect = goal->disableGoalEffectAfter;
    float delay = 0.0f;
    if (!GameManager::IsFullReplay) {
        // The subtraction is unsigned so that the millisecond clock may wrap: a goal stamped
        // 2147483640 and read at -2147483640 is 16 ms old. In signed arithmetic that would
        // overflow.
        const std::uint32_t age = static_cast<std::uint32_t>(NetworkBall::NetworkMs()) - static_cast<std::uint32_t>(serverTime);
        delay = static_cast<float>(age) * 0.001f;
    }
    // An effect of 3 s with a delay of 0.5 s leaves 2.5 s to wait; a delay of 5 s would give -2
    // and is raised to 0.01. In a full replay the delay is 0, so the whole effect is waited out.
    const float spawnAfter = std::max(kMinEffectWait, std::min(effect - delay, effect));
    co_await engine::WaitForSeconds(spawnAfter);

    if (rInput) rInput->pauseGyroInput = true;
    preventPauseBeforeReplay = true;
    GUIManager* hud = GUIManager::instance();
    if (TakeThings* things = TakeThings::instance.get(); things && things->GUI) hud = things->GUI.get();
    if (gamePaused) {
        GuiManager::ClearGui();
        if (hud) hud->Resume();
    }
    if (hud) hud->OnReplayStarted();
    // The replay reaches back two seconds before the last hit, within the limits: a hit 1.5 s
    // before the goal asks for 3.5 s.
    replayTimeBeforeGoal = std::clamp(lastBallHitTimeDiff + 2.0f, replayTimeBeforeGoalMin, replayTimeBeforeGoalMax);

    if (GameManager::IsFullReplay) {
        // A full replay does not open a replay inside itself; it waits for the effect and the
        // length of the replay window instead.
        co_await engine::WaitForSeconds(effect + replayTimeBeforeGoal + replayTimeAfterGoal);
    } else {
        FootballTeam myTeam = FootballTeam::None;
        if (rigidPlayer && rigidPlayer->owner) myTeam = rigidPlayer->owner->team;
        co_await loadShutter(goal.get(), myTeam, scorerTeam);
        // t is counted back to about when the goal was handled here. With currentTime 100, 2.5
        // waited and 1 for the shutter, t is 96.5; with 4 before and 2 after, the window runs from
        // 92.5 to 98.5.
        const float t = currentTime - spawnAfter - shutterLoadingTime;
        const float from = t - replayTimeBeforeGoal;
        const float to = t + replayTimeAfterGoal;
        replay = CreateReplaySession(from, to);
        if (replay) {
            // The window starts before the capture, so the goal is given its former owner first.
            // ResetAfterGoal hands it to the scorer again afterwards.
            if (goal && mode == Mode::MultiplayerCaptureTheField) {
                if (auto last = GameSessionUtil::GetLastAction<GotCaptureGoalAction>(&replay->actions)) {
                    goal->SetCaptureState(last->oldCapturedByName, last->oldTeam);
                }
            }
            co_await PlayReplay(replay.get(), from, to, t - lastBallHitTimeDiff, scorerCarId);
        } else {
            RestoreAfterReplay();
        }
    }
    if (goal) ResetAfterGoal(goal.get(), scorer);
    NetworkBall::ClearHits();
    preventPauseBeforeReplay = false;
    StartRoutine(RenableGyro());
    // The record is stretched to cover the whole sequence. A full replay leaves the recorded end
    // time as it was.
    if (!GameManager::IsFullReplay && record) record->TimeEnd = currentTime;
}

// The two single-player modes named here return early, and the other modes share the rest. A
// golden goal returns as well, with the clock set to 0 and ball and cars left where they are.
void GameSession::ResetAfterGoal(FootballGoal* goal, const std::shared_ptr<GameSessionPlayer>& scorer) {
    if (mode == Mode::SingleAI) {
        HideCannonPanel();
        ResetBallAndCar();
        ShowGo();
        SpawnCars();
        return;
    }
    if (mode == Mode::SingleBFG) {
        if (myBall) {
            if (CenterSpawn) myBall->transform()->SetPosition(CenterSpawn->transform()->position());
            if (engine::Rigidbody* body = myBall->rigidbody.get()) {
                body->SetVelocity(engine::Vector3::zero());
                body->SetAngularVelocity(engine::Vector3::zero());
            }
        }
        engine::Vector3 position;
        engine::Quaternion rotation;
        if (player && rigidPlayer && GetFootballCarPos(player, position, rotation)) rigidPlayer->Teleport(position, rotation);
        ShowGo();
        if (BFGManager* cannons = BFGManager::Instance.get()) cannons->FireGuns();
        return;
    }
    // Done before the golden goal test, so a goal that decides the round also gets its new owner.
    if (mode == Mode::MultiplayerCaptureTheField && scorer) goal->SetCaptureState(scorer->name, scorer->team);
    if (lastGoalIsGolden) {
        GuiManager::ShowCustomLabelMesasge("GoldenGoal", kGolden);
        timeLeft = 0.0f;
        return;
    }
    HideCannonPanel();
    ResetBallAndCar();
    ShowGo();
}

// Counters rise for whichever player scored. Apart from the pool shot, messages and profile credit
// are for the local player only, and the profile also needs shouldAddToLeaderboard. The goal is
// counted before checkHattrick reads the score.
void GameSession::CalculatePlayerStates(float time, const std::shared_ptr<GameSessionPlayer>& byPlayer, bool selfGoal,
                                        std::int32_t extraTimeAdded, bool poolShotGoal, bool longGoal) {
    if (!byPlayer) {
        Debug::Log("by plaer is null may be he left the game ");
        return;
    }
    const bool local = player && byPlayer->id == player->id;
    const bool board = shouldAddToLeaderboard();
    ++byPlayer->GoalCount;
    if (poolShotGoal) CreditPoolShot(time, *byPlayer);
    // An own goal ends here, so it cannot also count as a long or overtime goal or complete a
    // hat-trick.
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
    // Scores of 3, 6, 9 and so on pass. Zero also divides by 3, so the first test keeps it out; 4
    // leaves a remainder of 1 and is refused.
    if (score < 2 || score % 3 != 0) return;
    if (player && byPlayer->id == player->id) {
        GuiManager::ShowInGameAchievement("HatTrick");
        if (shouldAddToLeaderboard()) GameData::HotTrick();
    }
    ++byPlayer->HattrickCount;
}

FootballTeam GameSession::GetGoalTeam(const FootballGoal* goal) const {
    if (!goal) return FootballTeam::None;
    if (Holds(redGoalsCaptured, goal)) return FootballTeam::Red;
    if (Holds(blueGoalsCaptured, goal)) return FootballTeam::Blue;
    return FootballTeam::None;
}

void GameSession::updateCTF_TopGoalsScore() {
    const std::size_t blue = blueGoalsCaptured.size();
    const std::size_t red = redGoalsCaptured.size();
    Debug::Log("updateCTF_TopGoalsScore with blue score " + std::to_string(blue) + " and red score with " +
               std::to_string(red));
    const std::size_t n = goals.size();
    for (std::size_t i = 0; i < n; ++i) {
        UITextureDynamic* post = goals[i].get();
        if (!post) continue;
        // Blue fills the posts from the front and red from the back. With 5 posts, 2 blue and 1
        // red, posts 0 and 1 are blue, post 4 is red (4 + 1 >= 5), and 2 and 3 are white. Blue is
        // tested first and would win an overlap.
        const engine::Color colour = i < blue ? kBlue : (i + red >= n ? kRed : kWhite);
        post->SetTextureColor(colour);
    }
}

// This only adds to a list. A goal that changes hands has to be taken out of the other team's list
// separately, since GetGoalTeam looks in Red's list first. Team None changes neither list.
void GameSession::SetGoalTeam(FootballGoal* goal, FootballTeam team) {
    if (!goal) return;
    Debug::Log("set goal " + std::to_string(goal->Id) + " to team " + std::to_string(static_cast<int>(team)));
    if (team == FootballTeam::Blue) {
        blueGoalsCaptured.push_back(goal);
        if (goal->Board) goal->Board->SetColor(kBlue);
        goal->ShowBlueEffect();
    } else if (team == FootballTeam::Red) {
        redGoalsCaptured.push_back(goal);
        if (goal->Board) goal->Board->SetColor(kRed);
        goal->ShowRedEffect();
    }
}

// Clears the state kept on the goals themselves. The captured lists are not touched here; Restart
// empties them before this call.
void GameSession::resetCTFMode() {
    if (mode != Mode::MultiplayerCaptureTheField) return;
    if (TakeThings* things = TakeThings::instance.get(); things && things->GoldenGoal) things->GoldenGoal->SetActive(false);
    for (const auto& goal : FootballGoal::all) {
        if (!goal) continue;
        goal->LastCarId = -1;
        goal->ResetCaptureFootballTeam();
    }
}

// The count goes to the local player; the scorer is read only for the time of the last hit.
void GameSession::CreditPoolShot(float time, const GameSessionPlayer& scorer) {
    // Only the machine whose goal trigger saw the bump knows who made it: offline, the
    // master online (in a full replay, when the recorded local player was the master).
    if (IsReplay || !player) return;
    const bool detecting = !isOnline() || (GameManager::IsFullReplay ? player->isMasterClient : IsRoomMaster());
    if (!detecting) return;
    ++player->PoolShotCount;
    if (shouldAddToLeaderboard()) GameData::PoolShotGoal(time, scorer.lastBallHitTime);
    GuiManager::ShowInGameAchievement("PoolShot");
}

// ---- the goal calls

// Who may send these is checked by the call rules before a handler runs: the goals only from
// the master, the skip only from the room owner of the scoring car, which the panel knows.
void GameSession::RegisterSessionCalls(platform::RoomView& view) {
    using platform::KindOf;
    // The check is set before Apply, so it is among the rules when they are put on the view.
    CallRules::SetCheck(CallRules::ViewKind::Session, "skipReplayRPC", "the scoring car's owner",
                        [](const platform::CallInfo& info, const platform::RoomArray&) { return SkipCallAllowed(info.sender); });
    CallRules::Apply(view, CallRules::ViewKind::Session);
    // Order and types follow the arguments TriggerGoal sends. The handlers read each value by
    // index and dereference it without a test, so a kind changed here has to change in the sender
    // and the handler too.
    const std::vector<std::size_t> goalKinds{KindOf<std::int32_t>(), KindOf<std::int32_t>(), KindOf<std::int32_t>(),
                                             KindOf<float>(),        KindOf<std::int32_t>(), KindOf<bool>(),
                                             KindOf<bool>()};
    const std::vector<std::size_t> captureKinds{KindOf<std::int32_t>(), KindOf<std::int32_t>(), KindOf<std::int32_t>(),
                                                KindOf<float>(),        KindOf<bool>(),         KindOf<bool>(),
                                                KindOf<bool>()};
    // The handlers hold this reference instead of a plain this, so a call that comes after the
    // session is gone is dropped by the test at their start.
    engine::Ref<GameSession> self(this);
    auto i32 = [](const platform::RoomArray& a, std::size_t i) { return *a[i].Get<std::int32_t>(); };
    auto f32 = [](const platform::RoomArray& a, std::size_t i) { return *a[i].Get<float>(); };
    auto flag = [](const platform::RoomArray& a, std::size_t i) { return *a[i].Get<bool>(); };
    view.On("GotFootballGoal", goalKinds, [self, i32, f32, flag](const platform::CallInfo& info, const platform::RoomArray& a) {
        if (!self) return;
        self->GotFootballGoal(i32(a, 0), i32(a, 1), i32(a, 2), f32(a, 3), i32(a, 4), flag(a, 5), flag(a, 6));
    });
    view.On("GotCaptureGoal", captureKinds, [self, i32, f32, flag](const platform::CallInfo& info, const platform::RoomArray& a) {
        if (!self) return;
        self->GotCaptureGoal(i32(a, 0), i32(a, 1), i32(a, 2), f32(a, 3), flag(a, 4), flag(a, 5), flag(a, 6));
    });
    view.On("skipReplayRPC", {KindOf<std::int32_t>()}, [self, i32](const platform::CallInfo& info, const platform::RoomArray& a) {
        if (!self) return;
        self->skipReplayRPC(i32(a, 0));
    });
}
