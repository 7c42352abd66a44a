/*
 * Holds the game-wide replay state: the chosen mode, the replay slots on disk and the goal replay
 * being shown. OnFrame measures real time, then serves either the full replay of the main session
 * or the goal replay. UpdateGoalReplay advances the replay's clock, runs its records, slows time
 * around the ball hit and aims the camera. SetCurrentReplaySession prepares the goal record and
 * camera switch that this update uses.
 */
#include "replay/GameManager.h"

#include <algorithm>
#include <filesystem>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/ReplayCamera.h"
#include "replay/GameSessionUtil.h"
#include "replay/GoalActions.h"
#include "session/arena/NetworkBall.h"

bool GameManager::IsFullReplay = false;
bool GameManager::PauseReplay = false;
bool GameManager::isWatcher = false;
float GameManager::lastTime = 0.0f;
GameSession::Mode GameManager::mode = GameSession::Mode::None;
GameSession::GameType GameManager::gameType = GameSession::GameType::None;
engine::Ref<GameManager> GameManager::instance;
std::string GameManager::modeStr = "time";
float GameManager::startTime = 0.0f;
std::size_t GameManager::lastSeekVisits = 0;

int GameManager::restartFullReplayCalls = 0;

namespace {
// Seconds on each side of the ball hit, on the replay's clock.
constexpr float kSlowWindow = 0.25f;
// Change of time scale per real second: going from 1 down to 0.1 takes 0.18 seconds.
constexpr float kEaseRate = 5.0f;
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 1.0f;
} // namespace

GameManager* GameManager::Instance() {
    if (instance) return instance.get();
    // Kept across loads at once: made by a click that also loads a scene, it must outlive that
    // load although its first frame (OnStart) has not come yet.
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    engine::DontDestroyOnLoad(holder);
    // Adding the component has to run OnCreate, which sets instance; the return below relies on
    // it.
    holder->AddComponent<GameManager>();
    return instance.get();
}

void GameManager::OnCreate() {
    instance = this;
    _originalFixedTime = engine::Time::fixedDeltaTime();
}

void GameManager::OnStart() {
    engine::DontDestroyOnLoad(gameObject());
    _originalFixedTime = engine::Time::fixedDeltaTime();
}

void GameManager::OnDestroyed() {
    // Only the registered manager clears the pointer, so destroying another one leaves it intact.
    if (instance.get() == this) instance = nullptr;
}

void GameManager::RestartFullReplay() {
    // Counted even when there is no replay data to show again.
    ++restartFullReplayCalls;
    Debug::Log("RestartFullReplay");
    if (instance && instance->lastReplayData) instance->ShowFullReplay(instance->lastReplayData, false);
}

GameSession* GameManager::currentSession() { return GameSession::Instance.get(); }

GameSession* GameManager::CurrentReplaySession() {
    return instance ? instance->currentReplaySession.get() : nullptr;
}

void GameManager::SetCurrentReplaySession(GameSession* replay) {
    currentReplaySession = replay;
    // Lets the camera make its single switch to the ball again in the new replay.
    switchToBallDone = false;
    if (replay) goalAction = GameSessionUtil::GetLastAction<GotGoalAction>(&replay->actions);
}

void GameManager::SetMode(const std::string& modeName) {
    modeStr = modeName;
    isWatcher = false;
    IsFullReplay = false;
    struct Entry {
        const char* name;
        GameSession::Mode mode;
        GameSession::GameType type;
    };
    static constexpr Entry kModes[] = {
        {"free", GameSession::Mode::SingleFree, GameSession::GameType::Single},
        {"time", GameSession::Mode::SingleBFG, GameSession::GameType::Single},
        {"singleAI", GameSession::Mode::SingleAI, GameSession::GameType::Single},
        {"race", GameSession::Mode::SingleFree, GameSession::GameType::Single},   // the track adds the race
        {"multiplayer", GameSession::Mode::Multiplayer, GameSession::GameType::Multiplayer},
        {"captureTheField", GameSession::Mode::MultiplayerCaptureTheField, GameSession::GameType::Multiplayer},
    };
    // The mode and game type of before stay in force here; only the name and the two flags have
    // changed. An unknown name ends the same way, after a log entry.
    if (modeName == "replay") return;
    if (modeName == "path") {
        Debug::LogError("Is this used???");
        return;
    }
    for (const auto& e : kModes) {
        if (modeName != e.name) continue;
        mode = e.mode;
        gameType = e.type;
        return;
    }
    Debug::LogError("unknown mode " + modeName);
}

std::string GameManager::SlotPath(int slot) {
    return engine::Application::persistentDataPath() + "/replay" + std::to_string(slot) + ".dat";
}

std::vector<std::optional<std::string>> GameManager::getReplayFiles() {
    std::vector<std::optional<std::string>> files(kSlots);
    for (int slot = 0; slot < kSlots; ++slot) {
        std::error_code error;
        const std::string path = SlotPath(slot);
        // With an error code the check does not throw, and a slot that cannot be examined counts
        // as empty. The index is the slot number, so entry 0 stands for replay0.dat.
        if (std::filesystem::is_regular_file(path, error)) files[static_cast<std::size_t>(slot)] = path;
    }
    return files;
}

int GameManager::GetFreeSlot() {
    const auto files = getReplayFiles();
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!files[static_cast<std::size_t>(slot)]) return slot;
    }
    // No slot is free. Callers must test for -1 before building a path from the result.
    return -1;
}

void GameManager::OnFrame() {
    const float now = engine::Time::realtimeSinceStartup();
    // -1 marks that no frame has been measured, so the first delta is 0 and not the whole time
    // since startup.
    if (lastRealTimeUpdate == -1.0f) lastRealTimeUpdate = now;
    // Measured in real time because it drives the time scale itself. With scaled time, easing back
    // from 0.1 would run at a tenth of the rate.
    realTimeDelta = now - lastRealTimeUpdate;
    lastRealTimeUpdate = now;
    // A full replay with records takes precedence, and the goal replay is then not updated.
    if (GameSession* main = MainSession(); IsFullReplay && main && !main->actions.empty()) {
        UpdateFullReplay(main);
        return;
    }
    if (currentReplaySession) UpdateGoalReplay();
}

void GameManager::UpdateGoalReplay() {
    GameSession* r = currentReplaySession.get();
    const GameSession* live = GameSession::Instance.get();
    r->currentTime += engine::Time::deltaTime();
    // An empty list ends the replay only once its clock is above 0, while a finished live game
    // ends it at once.
    if ((r->currentTime > 0.0f && r->actions.empty()) || (live && live->isGameOver)) {
        engine::Destroy(r->gameObject());
        currentReplaySession = nullptr;
        return;
    }
    // Records run here can end the replay, and r is a bare pointer, so currentReplaySession is
    // tested before r is read again.
    r->ExecuteAction(r->currentTime, r->actions.begin(), true);
    if (!currentReplaySession) return;   // a record ended the replay

    const bool paused = r->gamePaused || (live && live->gamePaused);
    const bool online = r->gameType == GameSession::GameType::Multiplayer ||
                        (live && live->gameType == GameSession::GameType::Multiplayer);
    // In a full replay PauseReplay alone decides. Otherwise a pause stops the easing only offline;
    // an online game carries on through it.
    const bool slow = IsFullReplay ? PauseReplay : (!paused || online);
    const float hit = r->lastBallHitTime;
    const float clock = r->currentTime;
    if (slow) {
        const float step = kEaseRate * realTimeDelta;
        // With a hit at 10, time slows while the clock is between 9.75 and 10.25, and speeds up
        // again outside that range.
        const bool near = hit - kSlowWindow < clock && clock < hit + kSlowWindow;
        // A real frame of 0.02 seconds moves the scale by 0.1, so nine such frames take it from 1
        // to the lower limit of 0.1.
        const float scale = std::clamp(GameSession::timeScale() + (near ? -step : step), kMinScale, kMaxScale);
        GameSession::SetTimeScale(scale);
        // The physics step shrinks with the scale, which keeps the number of steps per real second
        // steady. It is computed from the stored original, so the scaling does not build up over
        // frames.
        engine::Time::SetFixedDeltaTime(_originalFixedTime * scale);
    }

    ReplayCamera* camera = r->replayCamera.get();
    NetworkBall* ball = r->myBall.get();
    engine::Transform* ballTransform = ball ? ball->transform() : nullptr;
    if (clock < hit) {
        // Before the hit the camera follows the car of the goal record, but only if it has no
        // target or is on the ball. Another target is left alone, as is the present one when the
        // car is not found.
        if (camera && goalAction && (!camera->target || camera->target.get() == ballTransform)) {
            if (NetworkRigidbody* car = r->FindCar(goalAction->CarId)) camera->target = car->transform();
        }
    } else if (!switchToBallDone) {
        // Set even without a camera or ball, so the switch is tried once per replay and a target
        // chosen later is not overwritten.
        switchToBallDone = true;
        if (camera && ballTransform) camera->target = ballTransform;
    }
}
