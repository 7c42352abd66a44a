/*
 * Holds the state of a driving session and runs it through the engine's life-cycle hooks. OnCreate
 * lists the session and, for a live one, finds the scene objects and joins the room's calls when
 * connected. OnFrame then measures real time, drives the computer and online updates and eases the
 * time scale, while OnPhysicsStep samples the cars and the local ball at spaced intervals. A
 * replay session is the same class with IsReplay set, which has to happen before OnCreate because
 * that hook branches on it; such a session skips the frame logic and the sampling. The player, car
 * and ball lists are shared state, read through lookups that return null when nothing matches.
 */
#include "session/GameSession.h"

#include <algorithm>
#include <cmath>

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/Airborne.h"
#include "car/vehicle/AxleSupport.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/JumpValue.h"
#include "car/vehicle/WallWalk.h"
#include "car/vehicle/WheelieTime.h"
#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UILabel.h"
#include "menus/Settings.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/CarCameras.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/challenges/DetectDonut.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/StateActions.h"
#include "session/arena/NetworkBall.h"

// OnCreate points this at the newest live session; a replay session leaves it alone.
engine::Ref<GameSession> GameSession::Instance;
std::vector<engine::Ref<GameSession>> GameSession::all;
// -1 marks the value as unset, so originalFixedTime() falls back to the engine's current step.
float GameSession::originalFixedTime_ = -1.0f;

namespace {
constexpr float kRecordPeriod = 0.2f;
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 1.0f;
// Scale units per real second: easing from 1.0 down to 0.1 takes about 0.45 s.
constexpr float kEaseRate = 2.0f;
} // namespace

GameSession::GameSession() : room(std::make_shared<GameSessionRoom>()) {
    runningApplies_.reserve(256);   // the most applies a match keeps alive at once
    RegisterMessage("slowMotion", &GameSession::slowMotion);
    RegisterMessage("SessionStart", &GameSession::SessionStart);
    RegisterMessage("ResetLevel", &GameSession::ResetLevel);
    RegisterMessage("NoFuelOk", &GameSession::NoFuelOk);
    RegisterRoutine("disableXpAnimation", &GameSession::disableXpAnimation);
    RegisterTeamAndDriverMessages();
    RegisterMessage("OnSaveReplay", &GameSession::OnSaveReplay);
}

float GameSession::timeScale() { return engine::Time::timeScale(); }

void GameSession::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

float GameSession::originalFixedTime() {
    return originalFixedTime_ == -1.0f ? engine::Time::fixedDeltaTime() : originalFixedTime_;
}

// A watcher's clock is kept apart from timeLeft; SetGameTime makes the same choice, so a value
// written is the one read back.
float GameSession::gameTime() const { return GameManager::isWatcher ? watcherTime : timeLeft; }

void GameSession::SetGameTime(float t) {
    if (GameManager::isWatcher) watcherTime = t;
    else timeLeft = t;
}

bool GameSession::canChangeTeamIgnoreTime() const { return false; }   // online only

bool GameSession::shouldDisableChange() const {
    return !(isOnline() && gameTime() >= 120.0f && !GameManager::IsFullReplay && canChangeTeamIgnoreTime());
}

bool GameSession::shouldAddToLeaderboard() const { return isOnline() && !GameManager::IsFullReplay; }

engine::AudioSource* GameSession::audio() {
    // The lookup runs once and a null result is remembered too, so an audio source added after the
    // first call is not found.
    if (!audioLooked_) {
        audio_ = gameObject()->GetComponent<engine::AudioSource>();
        audioLooked_ = true;
    }
    return audio_.get();
}

// ---- lookups

std::shared_ptr<GameSessionPlayer> GameSession::GetPlayer(std::int32_t playerId) const {
    for (const auto& p : playerList) {
        if (p && p->id == playerId) return p;
    }
    return nullptr;
}

NetworkRigidbody* GameSession::FindCar(std::int32_t sessionId) const {
    for (const auto& car : cars) {
        if (car && car->sessionId == sessionId) return car.get();
    }
    return nullptr;
}

NetworkBall* GameSession::FindBall(std::int32_t sessionId) const {
    for (const auto& ball : allBalls) {
        if (ball && ball->sessionId == sessionId) return ball.get();
    }
    return nullptr;
}

void GameSession::PruneObjects() {
    std::erase_if(cars, [](const engine::Ref<NetworkRigidbody>& c) { return !c; });
    std::erase_if(allBalls, [](const engine::Ref<NetworkBall>& b) { return !b; });
}

std::vector<std::shared_ptr<GameSessionPlayer>>* GameSession::TeamList(FootballTeam team) {
    switch (team) {
        case FootballTeam::None: return &watchers;
        case FootballTeam::Red: return &redTeam;
        case FootballTeam::Blue: return &blueTeam;
        default: return nullptr;
    }
}

void GameSession::AddToTeamList(const std::shared_ptr<GameSessionPlayer>& p) {
    if (auto* list = TeamList(p->team)) list->push_back(p);
}

// Clears all three lists instead of the one for p->team, so it also works after the player's team
// value has changed.
void GameSession::RemoveFromTeamLists(const std::shared_ptr<GameSessionPlayer>& p) {
    std::erase(blueTeam, p);
    std::erase(redTeam, p);
    std::erase(watchers, p);
}

// Compares the shared pointers, not the ids: another object with the same id does not count as
// listed.
bool GameSession::IsListed(const std::shared_ptr<GameSessionPlayer>& p) const {
    auto in = [&p](const auto& list) { return std::find(list.begin(), list.end(), p) != list.end(); };
    return in(blueTeam) || in(redTeam) || in(watchers);
}

// Sums bytes as an integer and returns kilobytes, so 1536 bytes give 1.5.
float GameSession::GetMemSize() const {
    int size = 0;
    for (const auto& a : actions) size += a->GetMemSize();
    return static_cast<float>(size) / 1024.0f;
}

engine::Vector3 GameSession::Clamp(engine::Vector3 position) const {
    // Without both corners there are no bounds, and the position comes back unchanged.
    if (!MinObj || !MaxObj) return position;
    const engine::Vector3 a = MinObj->transform()->position();
    const engine::Vector3 b = MaxObj->transform()->position();
    // std::clamp requires its low bound not to exceed the high one, so the corners are sorted per
    // axis and may be placed either way round. With x corners at 107.56 and -107.56, an x of 120
    // becomes 107.56.
    auto clamp = [](float v, float p, float q) { return std::clamp(v, std::min(p, q), std::max(p, q)); };
    return {clamp(position.x, a.x, b.x), clamp(position.y, a.y, b.y), clamp(position.z, a.z, b.z)};
}

// Only arms the countdown; EaseTimeScale does the slowing on the following frames. A repeated call
// restarts the period, it does not add to it.
void GameSession::slowMotion() { slowFor = goalSlowPeriod; }

namespace {

// The car's counter of that kind, added when it has none.
template <class T> T* EnsureOn(engine::GameObject* car) {
    if (T* c = car->GetComponent<T>()) return c;
    return car->AddComponent<T>();
}

} // namespace

void GameSession::SetPlayerCar(engine::GameObject* car) {
    // The second test lets null through when there is no car yet, so clearing twice is not logged
    // as an error.
    if (car == playerCar.get() && playerCar) {
        Debug::LogError("same player car");
        return;
    }
    // The old car gets its blur and name back first, while playerCar and rigidPlayer still refer
    // to it.
    if (playerCar) IncludeToBlur(playerCar.get());
    if (rigidPlayer) rigidPlayer->ShowName();
    playerCar = car;
    // A null car ends here, before any component lookup would dereference it.
    if (!car) {
        carControl = nullptr;
        rigidPlayer = nullptr;
        airTime = wheelieTime = detectDonut = wallWalk = carCam = axleSupport = policeSiren = nullptr;
        return;
    }
    carControl = car->GetComponent<CarControl>();
    rigidPlayer = car->GetComponent<NetworkRigidbody>();
    airTime = EnsureOn<Airborne>(car);
    wheelieTime = EnsureOn<WheelieTime>(car);
    detectDonut = EnsureOn<DetectDonut>(car);
    if (!axleSupport) axleSupport = car->GetComponent<AxleSupport>();
    wallWalk = EnsureOn<WallWalk>(car);
    ExecludeFromBlur(car);
    if (rigidPlayer) rigidPlayer->HideName();
    carCam = car->GetComponent<CarCameras>();
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->Follow(car);
    jumpvalue = car->GetComponent<JumpValue>();
    if (engine::GameObject* startup = ZDUtiles::findChildByName(car, "Startupobjects")) startup->SetActive(false);
}

void GameSession::ResetTimer() {
    if (!enabled()) return;
    // Online the length comes from totalMultiplayerGameTime; offline DefaultTime loses its
    // fraction, so 90.7 would start at 90.
    timeLeft = isOnline() ? static_cast<float>(totalMultiplayerGameTime) : std::trunc(DefaultTime);
    statsRegistered = false;
    StopWarning();
    halfTime = false;
    fillTimeLabel(timeLeft);
    if (timeLeftLabel) timeLeftLabel->gameObject()->SetActive(true);
    isGameOver = false;
    // Controls come back on here, whereas Reset() turns them off.
    if (rInput) rInput->enableControls(true);
}

void GameSession::Reset() {
    Debug::Log("............... Do reset here ................");
    SetScore(0);
    roomStopped = halfTime = statsRegistered = logicStarted = isGameOver = false;
    if (room) {
        room->RedTeamScore = 0;
        room->BlueTeamScore = 0;
    }
    updateTeamRank();
    restartCounter = 15;
    if (rInput) {
        rInput->enableControls(false);
        rInput->ResetInputVariables();
    }
    if (timeLeftLabel) timeLeftLabel->gameObject()->SetActive(true);
    if (myBall) {
        myBall->SetVisible(true);
        myBall->Freez(false);
    }
    NetworkBall::ClearHits();
    StopWarning();
}

void GameSession::FillLogicMembers() {
    Debug::LogError("======================== is this used ????????????????????????");
    auto corner = [](const char* name, engine::Vector3 at) {
        engine::GameObject* found = engine::GameObject::Find(name);
        // A corner already in the scene keeps its place; the default position goes only to a newly
        // created one.
        if (!found) {
            found = engine::GameObject::Create(name);
            found->transform()->SetPosition(at);
        }
        return found;
    };
    MinObj = corner("MinObj", {-107.56f, 0.0f, -166.3f});
    MaxObj = corner("MaxObj", {107.56f, 53.0f, 166.3f});
}

// ---- life cycle

void GameSession::OnCreate() {
    currentTime = 0.0f;
    // Listed before the replay branch returns, so `all` holds both live and replay sessions.
    all.push_back(this);
    originalFixedTime_ = engine::Time::fixedDeltaTime();
    if (IsReplay) {
        // A replay borrows the live session's carMain, which is why it must not replace Instance.
        if (Instance) carMain = Instance->carMain;
        rInput = RelayGUIInput::instance;
        mainCamera = engine::GameObject::Find("MainCamera");
        return;
    }
    Instance = this;
    if (!rInput) rInput = gameObject()->GetComponent<RelayGUIInput>();
    MinObj = engine::GameObject::Find("MinObj");
    MaxObj = engine::GameObject::Find("MaxObj");
    CenterSpawn = engine::GameObject::Find("centerSpawn");
    if (scoreCard) {
        ScoreLabels.clear();
        for (auto* label : scoreCard->GetComponentsInChildren<engine::UILabel>(true)) ScoreLabels.push_back(label);
    }
    platform::RoomClient* client = platform::RoomClient::Game();
    // Offline sessions stop here and get no network view, call handlers or room players.
    if (!client || !client->IsConnected()) return;
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (!view) view = gameObject()->AddComponent<platform::NetworkView>();
    view->view.viewId = kSessionViewId;
    view->view.group = kSessionGroup;
    RegisterSessionCalls(view->view);
    ListenToRoomCalls();
    ListenToDriverCalls(view->view);
    SetRoom();
    FillPhotonPlayers();
}

void GameSession::OnActivated() {
    if (platform::RoomClient* client = platform::RoomClient::Game()) {
        // The session implements both callback interfaces, so each cast names the one being
        // registered. OnDeactivated passes the same two to undo it.
        client->AddCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
        client->AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    }
}

void GameSession::OnDeactivated() {
    if (platform::RoomClient* client = platform::RoomClient::Game()) {
        client->RemoveCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    }
}

void GameSession::OnStart() {
    // Replay sessions load no goal sound and fill no pools of spare state records.
    if (IsReplay) return;
    StartRoutine(LoadGoalSound());
}

// Waits for the template without blocking, then tops up the spare ball and car records to 1200 and
// 7200. The pools are filled even when the template is missing; GoalSound then stays unset.
engine::Routine GameSession::LoadGoalSound() {
    auto request = engine::Resources::LoadAsync("GoalSound");
    co_await engine::WaitFor(request);
    if (request->templateObject) {
        engine::GameObject* sound = engine::Instantiate(request->templateObject);
        sound->SetName("GoalSound");
        sound->SetActive(false);
        GoalSound = sound;
    }
    while (freeBallActions.size() < kFreeBallActions) freeBallActions.push_back(std::make_shared<BallStateAction>());
    while (freeCarActions.size() < kFreeCarActions) freeCarActions.push_back(std::make_shared<CarStateAction>());
}

void GameSession::OnFrame() {
    const float now = engine::Time::realtimeSinceStartup();
    // -1 means no frame has run yet; taking `now` makes the first delta 0 instead of the whole
    // time since startup.
    if (lastRealTimeUpdate == -1.0f) lastRealTimeUpdate = now;
    realTimeDelta = now - lastRealTimeUpdate;
    lastRealTimeUpdate = now;
    // Placed after the clock reading, so realTimeDelta stays current in replays as well.
    if (IsReplay || GameManager::IsFullReplay) return;
    updateAI();
    if (isOnline()) updateMultiplayer();
    // A goal replay keeps its own time scale. Pausing stops the easing offline only, since an
    // online match goes on.
    if (!isReplayPlaying && (!gamePaused || isOnline())) EaseTimeScale();
    currentTime += engine::Time::deltaTime();
}

// Moves the scale towards 0.1 while slowFor runs and back towards 1.0 afterwards. The step uses
// measured real time, so the slowed clock does not slow its own easing: from 1.0, a 0.02 s frame
// gives 0.96.
void GameSession::EaseTimeScale() {
    const float scale = timeScale();
    float next = 0.0f;
    if (slowFor > 0.0f) {
        slowFor -= engine::Time::deltaTime();
        next = scale - kEaseRate * realTimeDelta;
    } else if (scale < kMaxScale) {
        next = scale + kEaseRate * realTimeDelta;
    } else {
        // At full speed nothing is written, so a scale of 1.0 or more set elsewhere is left as it
        // is.
        return;
    }
    // The limits apply to the eased value before the DirectorTimeScale factor, so the scale
    // finally set can lie outside them.
    next = std::clamp(next, kMinScale, kMaxScale);
    SetTimeScale(next * Settings::DirectorTimeScale);
}

void GameSession::OnPhysicsStep() {
    if (IsReplay) return;
    recordElapsed += engine::Time::fixedDeltaTime();
    // recordElapsed starts at 0.2, so the first physics step already takes a sample.
    if (recordElapsed < kRecordPeriod) return;
    // Restarting from zero drops the overshoot: with a 0.03 s step, samples come every 0.21 s, not
    // on a 0.2 s average.
    recordElapsed = 0.0f;
    ++recordTicks;
    // Indexing with a fresh size check stays valid even if the list grows while a car is being
    // recorded.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (NetworkRigidbody* car = cars[i].get()) recordCarState(car);
    }
    if (myBall) recordBallState(myBall.get());
}

void GameSession::OnDestroyed() {
    // Also sweeps out entries whose session has already vanished.
    std::erase_if(all, [this](const engine::Ref<GameSession>& s) { return !s || s.get() == this; });
    closeReplay();
    // Cleared only by its owner, so destroying a replay session leaves the live one in place.
    if (Instance.get() == this) Instance = nullptr;
}
