// The recorded operations: every session event becomes a stamped record in the log and
// is applied at once.
#include <cmath>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "replay/CarEventActions.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/HashtableExt.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "replay/StateActions.h"
#include "session/NitroAwards.h"
#include "social/PlayerInfoReply.h"

namespace {

// Turns session events into action records that are applied at once. A typical method fills an
// action and hands it to Record, which stamps it with currentTime, adds it to the log and starts
// its Apply routine, with KeepApplyRoutine holding the handle. Most of these methods return early
// in a full replay, so that playing a log doesn't add to it. The nitro methods also keep usage
// time for awards, and DownloadImage fetches player avatars beside the log.
constexpr float kNitroHungrySeconds = 10.0f;
constexpr float kRocketRageSeconds = 50.0f;
constexpr int kNitroXp = 500;

template <class T>
std::shared_ptr<T> Make() {
    return std::make_shared<T>();
}

} // namespace

// Start and end are equal, so a record stamped here marks a moment and not a span.
void GameSession::Stamp(GameAction& action) const {
    action.TimeStart = currentTime;
    action.TimeEnd = currentTime;
}

void GameSession::StartApply(const ActionPtr& action) { KeepApplyRoutine(action, StartRoutine(action->Apply(this))); }

// Stores the handle in the action itself and lists the action by weak pointer, so this list never
// keeps a removed record alive. Each call first sweeps the list: freed actions drop out, finished
// ones also give up their handle, and running ones stay. A null action does the sweep only.
void GameSession::KeepApplyRoutine(const ActionPtr& action, engine::RoutineHandle handle) {
    std::erase_if(runningApplies_, [](const std::weak_ptr<GameAction>& weak) {
        const ActionPtr kept = weak.lock();
        if (kept && kept->applyRoutine.IsRunning()) return false;
        if (kept) kept->applyRoutine = {};
        return true;
    });
    if (!action) return;
    // An Apply that has already ended needs no tracking, so the action is left with an empty
    // handle.
    if (!handle.IsRunning()) {
        action->applyRoutine = {};
        return;
    }
    action->applyRoutine = std::move(handle);
    // Erasing keeps a vector's capacity, so this reservation is made once, on the first routine
    // that has to be tracked.
    if (runningApplies_.capacity() == 0) runningApplies_.reserve(256);
    runningApplies_.push_back(action);
}

// With append false the action is applied but leaves no trace in the log. With applyFirst,
// anything that Apply logs while it is being started comes before this record; otherwise it comes
// after.
void GameSession::Record(const ActionPtr& action, bool append, bool applyFirst) {
    Stamp(*action);
    if (applyFirst) {
        StartApply(action);
        if (append) actions.push_back(action);
        return;
    }
    if (append) actions.push_back(action);
    StartApply(action);
}

// ---- players

void GameSession::AddPlayers(const std::vector<std::shared_ptr<GameSessionPlayer>>& players) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<AddPlayersAction>();
    action->players = players;
    Stamp(*action);
    actions.push_back(action);
    // Apply gets an explicit true here, which StartApply doesn't pass, so this method stamps and
    // appends by hand and doesn't use Record.
    KeepApplyRoutine(action, StartRoutine(action->Apply(this, true)));
    for (const auto& p : players) {
        if (p) StartRoutine(DownloadImage(p));
    }
}

// Builds new session players from the room's list, where the other overload shares the ones it is
// given. An empty list leaves no record.
void GameSession::AddPlayers(const std::vector<platform::RoomPlayer>& networkPlayers) {
    if (GameManager::IsFullReplay || networkPlayers.empty()) return;
    auto action = Make<AddPlayersAction>();
    for (const auto& info : networkPlayers) {
        auto p = std::make_shared<GameSessionPlayer>();
        p->FillFrom(info);
        action->players.push_back(p);
        StartRoutine(DownloadImage(p));
    }
    action->TimeStart = currentTime;
    action->TimeEnd = 0.0f;
    actions.push_back(action);
    StartApply(action);
}

void GameSession::RemovePlayers(const std::vector<std::int32_t>& ids) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<RemovePlayersAction>();
    action->players = ids;
    Record(action);
}

void GameSession::RemovePlayers(const std::vector<platform::RoomPlayer>& networkPlayers) {
    // The overload taking ids would record an empty list; this one stops before that.
    if (networkPlayers.empty()) return;
    std::vector<std::int32_t> ids;
    ids.reserve(networkPlayers.size());
    for (const auto& p : networkPlayers) ids.push_back(p.actor);
    RemovePlayers(ids);
}

void GameSession::SetMyPlayer(std::int32_t id) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<SetMyPlayerAction>();
    action->Id = id;
    Record(action);
}

void GameSession::SetPlayerTeam(std::int32_t playerId, FootballTeam team) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<SetPlayerTeamAction>();
    action->playerId = playerId;
    action->team = team;
    Record(action);
}

void GameSession::SetPlayerScore(std::int32_t playerId, const std::vector<std::int32_t>& c) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<SetPlayerScoreAction>();
    action->PlayerId = playerId;
    // The order of this table is the contract with callers: position in c decides the field. For
    // example, {2, 0, 1} sets GoalCount to 2, CapturedGoals to 0 and WinCount to 1, and the other
    // fields keep their defaults.
    std::int32_t* fields[] = {&action->GoalCount,      &action->CapturedGoals,  &action->WinCount,
                              &action->LoseCount,      &action->DrawCount,      &action->HighScoreCount,
                              &action->HattrickCount,  &action->SaveGoalCount,  &action->ShameGoalCount,
                              &action->PoolShotCount,  &action->OvertimeGoalCount, &action->LongGoalCount};
    // Both bounds matter: a short list leaves the later fields alone, and values past the twelfth
    // are ignored.
    for (std::size_t i = 0; i < c.size() && i < std::size(fields); ++i) *fields[i] = c[i];
    Record(action);
}

void GameSession::ChangeRoomProperties(const PropertyTable& properties) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<ChangeRoomAction>();
    action->prop = HashtableExt::Copy(properties);
    Record(action);
}

// ---- objects

std::shared_ptr<CreateBallAction> GameSession::CreateBall(std::int32_t playerId, std::int32_t ballId, bool mine) {
    // Callers get null in a full replay and must check for it before using the action.
    if (GameManager::IsFullReplay) return nullptr;
    auto action = Make<CreateBallAction>();
    action->PlayerId = playerId;
    action->BallId = ballId;
    action->Mine = mine;
    // Only the own ball's creation is logged; another player's ball is applied without a record.
    Record(action, mine);
    if (mine) action->Dump();
    return action;
}

std::shared_ptr<CreateCarAction> GameSession::CreateCar(std::int32_t playerId, std::int32_t carId, bool mine,
                                                        const std::string& carModel, engine::Vector3 position,
                                                        engine::Quaternion rotation, bool isAI,
                                                        const std::string& customization) {
    if (GameManager::IsFullReplay) return nullptr;
    auto action = Make<CreateCarAction>();
    action->PlayerId = playerId;
    action->CarId = carId;
    action->Mine = mine;
    action->PrefabName = carModel;
    action->Customization = customization;
    action->Position = position;
    action->Rotation = rotation;
    action->IsAI = isAI;
    Record(action);
    action->Dump();
    return action;
}

void GameSession::DeleteBall(std::int32_t ballId) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<DeleteBallAction>();
    action->BallId = ballId;
    // The comparison is made before Apply runs, so it still sees the ball that is about to go.
    // Only the deletion of myBall is logged, in step with CreateBall.
    Record(action, myBall && myBall->sessionId == ballId);
}

void GameSession::DeleteCar(std::int32_t carId) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<DeleteCarAction>();
    action->CarId = carId;
    Record(action);
}

void GameSession::BallHit(std::int32_t carId, engine::Vector3 velocity) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<BallHitAction>();
    action->CarId = carId;
    action->Vel = velocity;
    Record(action);
    // Samples the ball right after the hit. If the physics step has already sampled it at this
    // same currentTime, recordBallState searches back past the hit record and overwrites that
    // sample; it skips the sample if the ball has moved less than 0.1.
    if (myBall) recordBallState(myBall.get());
}

// ---- car events

void GameSession::_DriftOn(std::int32_t carId) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<DriftStartAction>();
    action->CarId = carId;
    // Applied before it is appended, unlike the matching stop in _DriftOff.
    Record(action, true, true);
}

void GameSession::_DriftOff(std::int32_t carId) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<DriftStopAction>();
    action->CarId = carId;
    Record(action);
}

void GameSession::Jump(std::int32_t carId, engine::Vector3 jumpVector, engine::Vector3 torqueVector) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<JumpAction>();
    action->CarId = carId;
    action->JumpVector = jumpVector;
    action->TorqueVector = torqueVector;
    Record(action);
}

void GameSession::Nos(std::int32_t carId) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<NosOnAction>();
    action->CarId = carId;
    Record(action);
    if (NetworkRigidbody* car = FindCar(carId)) {
        // Usage is measured on the engine clock, not on currentTime. NosOff takes the difference
        // from this mark, so another call while nitro is on restarts the interval.
        car->nosOnTime = engine::Time::time();
        car->nosOn = true;
    }
}

void GameSession::NosOff(std::int32_t carId) {
    if (GameManager::IsFullReplay) return;
    NetworkRigidbody* car = FindCar(carId);
    if (!car) {
        Debug::LogError("unable to find car " + std::to_string(carId));
        return;
    }
    // A repeated stop ends here, so one interval is never added twice and no second NosOffAction
    // is recorded.
    if (!car->nosOn) return;
    car->nosOn = false;
    auto action = Make<NosOffAction>();
    action->CarId = carId;
    // After game over the nitro is still switched off, but the log gets no further entry for it.
    Record(action, !isGameOver);
    // Only the local player's car in an online match counts towards the awards.
    if (car != rigidPlayer.get() || !isOnline()) return;
    car->totalNosTime += engine::Time::time() - car->nosOnTime;
    Debug::Log("<Color=blue>TotalNosTimePerSession " + std::to_string(car->totalNosTime) + "</color>");
    GameData* profile = GameData::Current();
    // Without a profile the time has still been added to the car's total, so a later stop can
    // grant the award.
    if (!profile) return;
    NitroAwards& awards = NitroAwards::Of(profile);
    // The thresholds are compared with half the total, so NitroHungry needs 20 seconds of use and
    // RocketRage 100. A total of 24 gives 12, which reaches the first limit of 10 but not the
    // second of 50.
    const float half = car->totalNosTime * 0.5f;
    // The flag is set along with the XP, so later stops pay nothing while it stays set. The two
    // awards are tested separately, and one stop can grant both.
    if (!awards.NitroHungry && half >= kNitroHungrySeconds) {
        awards.NitroHungry = true;
        profile->addXP(kNitroXp);
        AchievementsHandler::Unlock(AchievementsHandler::Achievements::NitroHungry);
    }
    if (!awards.RocketRage && half >= kRocketRageSeconds) {
        awards.RocketRage = true;
        profile->addXP(kNitroXp);
        AchievementsHandler::Unlock(AchievementsHandler::Achievements::RocketRage);
    }
}

// ---- match flow

void GameSession::PauseGame() {
    ++pauseGameCalls;
    auto action = Make<PauseGameAction>();
    // Pausing also works in a full replay, where it is applied but kept out of the log.
    Record(action, !GameManager::IsFullReplay);
}

void GameSession::SessionInit(const std::string& scene, Mode sessionMode, GameType type, double date, bool isWatcher) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<SessionInitializeAction>();
    action->Scene = scene;
    // The action holds mode and game type in two fields each, and both must be given the same
    // value.
    action->Mode = action->_mode = sessionMode;
    action->GameType = action->_gameType = type;
    action->date = date;
    action->IsWatcher = isWatcher;
    Record(action);
}

void GameSession::SessionStart() {
    if (GameManager::IsFullReplay) return;
    Record(Make<SessionStartAction>());
}

void GameSession::ShowCount(std::int32_t count) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<ShowCountAction>();
    action->count = count;
    // Applied first, then logged, as in ShowGameOver.
    Record(action, true, true);
}

void GameSession::SetTime(float left) {
    if (GameManager::IsFullReplay) return;
    auto action = Make<SetTimeAction>();
    action->TimeLeft = left;
    Record(action);
}

void GameSession::ShowGameOver() {
    if (GameManager::IsFullReplay) return;
    Record(Make<ShowGameOverAction>(), true, true);
}

void GameSession::SkipReplay() {
    if (GameManager::IsFullReplay) return;
    Record(Make<SkipReplayAction>());
}

void GameSession::AddExtraTime() {
    if (GameManager::IsFullReplay) return;
    Record(Make<AddExtraTimeAction>());
}

// ---- helpers

std::string GameSession::GetRandomCar() {
    // The default names are filled in only when the list is empty, so a list set elsewhere is
    // kept.
    if (aiCars.empty()) aiCars = {"Dodge_Challenger", "Jetfire", "Lunchbox", "SpeedBack", "Aero3s"};
    // The index relies on Range leaving out its upper bound: with the five default names it must
    // give 0 to 4.
    return aiCars[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(aiCars.size())))];
}

// Works in two requests: the player's info gives the avatar address, then the picture is fetched
// from it. The shared pointer is taken by value so that the player outlives the waits. Session
// members are read only before the first wait. Any failure leaves p->image as it was, so a later
// call can try again.
engine::Routine GameSession::DownloadImage(std::shared_ptr<GameSessionPlayer> p) {
    // Computer players, players with no profile and those who already have a picture cost no
    // request.
    if (!p || p->profileId.empty() || p->isAI || p->image) co_return;
    if (p == player) co_return;   // the own large avatar comes with the profile's avatars
    engine::WebForm form;
    form.AddField("userID", p->profileId + "_#$_" + GameConfig::bundleIdentifier());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_player_info.jsp", form);
    if (!request) co_return;
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("Error downloading avatar image for player: " + p->profileId + " : " + request->error() + " : " +
                        request->text());
        co_return;
    }
    auto parsed = ReadReply<PlayerInfoReply>(*request);
    if (!parsed) co_return;
    const PlayerInfoReply& reply = *parsed;
    if (!reply.error.empty()) {
        Debug::LogErrorFormat("Error downloading avatar image for player: {0} : {1}", p->profileId, reply.error);
        co_return;
    }
    // Having no avatar is a normal answer, so it ends quietly without an error in the log.
    if (reply.avatar_url.empty()) co_return;
    auto picture = RequestManager::GetTexture(reply.avatar_url);
    if (!picture) co_return;
    co_await picture->Send();
    if (!picture->error().empty()) {
        Debug::LogErrorFormat("Error downloading avatar image for player: {0} : {1} : {2} {3}", p->profileId,
                              reply.avatar_url, picture->error(), picture->text());
        co_return;
    }
    if (auto texture = DecodeDownloadedPicture(picture->bytes())) p->image = texture;
}
