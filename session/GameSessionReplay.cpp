// Goal replays inside the session: the window of the log copied into a replay session, the
// routine that plays it with its skip, the shutter that opens it, and the replay slots.
#include <exception>
#include <limits>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/ReplayShutterAnimationEvent.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/TakeThings.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionUtil.h"
#include "replay/ReplayGUI.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "ui/GuiManager.h"
#include "ui/ProgressButton.h"

namespace {

// Shows a stretch of the live log again as a separate replay session. CreateReplaySession fills a
// new session object with copies of the records, and PlayReplay hides the live scene and waits
// until that object is gone or a skip falls due. RestoreAfterReplay then brings back cameras,
// cars, input and time scale. The ReplayGUI panel carries the skip state between the remote call
// and the waiting routine. The last methods write a snapshot of the session to a replay slot.
constexpr const char* kReplayTemplate = "ReplaySession";
constexpr const char* kShutterTemplate = "prefs/UI Root (2D) (Shutter_Replay)";
constexpr float kGyroBackAfter = 2.0f;

// A camera object on or off: its camera component when it has one, else the object.
void SetCamera(engine::GameObject* object, bool on) {
    // Switching on activates the object first, since a camera component does nothing on an
    // inactive object. Switching off disables just the component, so the object's other parts stay
    // active.
    if (!object) return;
    if (on) object->SetActive(true);
    if (auto* camera = object->GetComponent<engine::Camera>()) camera->SetEnabled(on);
    else object->SetActive(on);
}

// Mirrors SetCamera: an active object with no camera component counts as on.
bool CameraOn(const engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    const auto* camera = object->GetComponent<engine::Camera>();
    return !camera || camera->enabled();
}

// The result can be null, so callers test it.
GUIManager* Hud() {
    if (TakeThings* things = TakeThings::instance.get(); things && things->GUI) return things->GUI.get();
    return GUIManager::instance();
}

ReplayGUI* PanelOf(const engine::Ref<engine::Behaviour>& panel) { return dynamic_cast<ReplayGUI*>(panel.get()); }

} // namespace

// Keeps the found object for later calls. The search by name comes first, then the chase camera's
// own object; null is returned if both fail.
engine::GameObject* GameSession::FindMainCamera() {
    if (!mainCamera) mainCamera = engine::GameObject::Find("MainCamera");
    if (!mainCamera) {
        if (SoccerCamera* chase = SoccerCamera::Instance.get()) mainCamera = chase->cam;
    }
    return mainCamera.get();
}

ReplayCamera* GameSession::FindReplayCamera() {
    if (!replayCamera) {
        if (engine::GameObject* object = engine::GameObject::Find("ReplayCamera")) {
            replayCamera = object->GetComponent<ReplayCamera>();
        }
    }
    return replayCamera.get();
}

// ---- the window

ActionList GameSession::GetReplayActions(float startTime, float endTime) const {
    // Relies on the log being in order of TimeStart, because the first record past endTime ends
    // the walk. Copies are taken so that applying them in the replay doesn't put routine handles
    // into the live records.
    ActionList list;
    for (const auto& a : actions) {
        if (a->TimeStart > endTime) break;
        // Types 2 and 3 are wanted only from inside the window; other records are taken from the
        // start of the log, so the replay can rebuild the state they set up. With a window of 50
        // to 56, a ball state at 49.8 is dropped while a car creation at 3 is kept.
        if (a->TimeStart >= startTime || (a->TypeId != 2 && a->TypeId != 3)) list.push_back(a->Copy());
    }
    CleanUpActions(list, startTime, endTime);
    // Puts a second copy of the first ball state in front of it. Inserting into a list leaves the
    // iterator valid, and the break stops it from finding the same state again. A window without
    // ball states is left as it is.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->TypeId != 2) continue;
        list.insert(it, (*it)->Copy());
        break;
    }
    GameSessionUtil::FixBallAndCarsStates(list, list.begin());
    return list;
}

GameSession* GameSession::CreateReplaySession(float startTime, float endTime) {
    // Cleared first, so a failed creation doesn't leave the panel of an earlier replay behind.
    replayGui = nullptr;
    engine::GameObject* object = GameSessionUtil::Create(kReplayTemplate);
    GameSession* replay = object ? object->GetComponent<GameSession>() : nullptr;
    if (!replay) {
        Debug::LogError("no replay session template, the goal is not replayed");
        // An object without a GameSession component is of no use and must not stay in the scene.
        if (object) engine::Destroy(object);
        return nullptr;
    }
    replay->IsReplay = true;
    replay->mode = mode;
    replay->gameType = gameType;
    replay->mainCamera = FindMainCamera();
    replay->replayCamera = FindReplayCamera();
    replay->actions = GetReplayActions(startTime, endTime);
    replay->lastGoaler = lastGoaler;
    // Handed over only after the mode, cameras and actions are filled in.
    GameManager::Instance()->SetCurrentReplaySession(replay);
    replay->currentTime = startTime;
    if (replay->myBall) replay->myBall->SetVisible(true);
    replayGui = object->GetComponent<ReplayGUI>();
    if (!replayGui) Debug::LogError("replayGui is null");
    return replay;
}

// Applies the records due by the given time and returns the first one not yet due, which the
// caller can pass as the next start. With records at 1.0, 1.2 and 1.5 and a time of 1.2, two are
// applied and the one at 1.5 is returned. With remove, applied records leave the list.
ActionList::iterator GameSession::ExecuteAction(float time, ActionList::iterator from, bool remove) {
    auto it = from;
    while (it != actions.end() && (*it)->TimeStart <= time) {
        DoReplay(*it);
        it = remove ? actions.erase(it) : std::next(it);
    }
    return it;
}

void GameSession::DoReplay(const ActionPtr& action) {
    // A record that throws while being started is logged, and ExecuteAction goes on to the next.
    try {
        KeepApplyRoutine(action, StartRoutine(action->Apply(this, false)));
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

std::shared_ptr<GameSessionData> GameSession::Snapshot() const {
    auto data = std::make_shared<GameSessionData>();
    data->FillFrom(*this);
    return data;
}

// ---- hiding and showing the live scene

void GameSession::Hide() {
    for (const auto& car : cars) {
        if (!car) {
            Debug::LogError("car not found ");
            continue;
        }
        car->setVisible(false);
    }
    if (myBall) myBall->SetVisible(false);
    else Debug::LogError("ball is empty");
}

void GameSession::Show() {
    for (const auto& car : cars) {
        if (car) car->setVisible(true);
    }
    // Offline, the ball stays as Hide left it.
    if (myBall && isOnline()) myBall->SetVisible(true);
}

void GameSession::closeReplay() {
    // Taken out of play at once and destroyed at the end of the frame: a scene unload may be
    // destroying these objects in the same pass.
    if (gameObject()->IsLive()) {
        auto retire = [](engine::GameObject* object) {
            object->SetActive(false);
            engine::Destroy(object);
        };
        for (const auto& car : cars) {
            if (car) retire(car->gameObject());
        }
        for (const auto& ball : allBalls) {
            if (ball) retire(ball->gameObject());
        }
    }
    cars.clear();
    allBalls.clear();
}

// ---- playing a goal replay

bool GameSession::RefuseReplay() {
    FindMainCamera();
    FindReplayCamera();
    // After game over the live view must be showing, whatever an opening shutter has done to the
    // cameras.
    if (isGameOver) {
        Debug::LogError("Can not replay because game is over");
        SetCamera(replayCamera ? replayCamera->gameObject() : nullptr, false);
        SetCamera(mainCamera.get(), true);
        if (GUIManager* hud = Hud()) hud->OnReplayEnded();
        return true;
    }
    if (isReplayPlaying) {
        Debug::LogError("Already playing replay");
        if (GUIManager* hud = Hud()) hud->OnReplayEnded();
        return true;
    }
    return false;
}

engine::Routine GameSession::PlayReplay(GameSession* replayIn, float, float, float ballHitTime, std::int32_t byCar) {
    // No local with a destructor before the co_return (see gotFootballGoal).
    if (RefuseReplay()) co_return;
    const engine::Ref<GameSession> replay(replayIn);
    // While this is set, recordable() is false, so the hidden live scene adds no car or ball
    // samples to the log.
    isReplayPlaying = true;
    if (RelayGUIInput* relay = rInput.get()) {
        relay->NosOff();
        CarControls* controls = CarControls::instance.get();
        // The button comes back only if some nitro is left: 3 available and 2 consumed leaves 1,
        // which enables it.
        if (relay->availableNos - relay->consumedNos > 0 && controls && controls->nosButton) {
            controls->nosButton->MakeEnabled();
        }
    }
    if (replay) replay->lastBallHitTime = ballHitTime;
    Hide();
    if (!replayGui && replay) replayGui = replay->gameObject()->GetComponent<ReplayGUI>();
    if (ReplayGUI* panel = PanelOf(replayGui)) {
        const NetworkRigidbody* car = FindCar(byCar);
        const platform::RoomClient* client = platform::RoomClient::Game();
        // An actor of 0 means nobody may skip by remote call, since SkipCallAllowed refuses it.
        panel->skipOwnerActor = car ? car->photonOwner : 0;
        const bool owner = car && client && client->InRoom() && car->photonOwner == client->LocalPlayer().actor;
        // The button is offered in a SingleAI match, or to the client that owns the car given by
        // byCar.
        if (panel->skipButton) panel->skipButton->SetActive(mode == Mode::SingleAI || owner);
    }
    // Ends when the replay object is destroyed or the skip moment comes. With no replay the loop
    // never runs and the live scene is restored at once.
    while (replay) {
        if (ReplayGUI* panel = PanelOf(replayGui); panel && ReplayGUI::SkipDue(NetworkBall::NetworkMs(), panel->skipReplayTime)) {
            SkipReplay();
            break;
        }
        co_await engine::NextFrame();
    }
    RestoreAfterReplay();
}

void GameSession::RestoreAfterReplay() {
    FindMainCamera();
    FindReplayCamera();
    // The main camera goes on before the replay camera goes off, so there is no step with both
    // off.
    SetCamera(mainCamera.get(), true);
    if (GoalSound) GoalSound->SetActive(false);
    Show();
    SetCamera(replayCamera ? replayCamera->gameObject() : nullptr, false);
    for (const auto& goal : FootballGoal::all) {
        if (!goal) continue;
        goal->disableEffect();
        goal->doNormalAnimation();
    }
    if (RelayGUIInput* relay = rInput.get()) {
        relay->ResetInputVariables();
        relay->doResetSteering();
    }
    if (GUIManager* hud = Hud()) hud->OnReplayEnded();
    // From here on recordable() can be true again and sampling resumes.
    isReplayPlaying = false;
    engine::Time::SetFixedDeltaTime(originalFixedTime());
    const float director = Settings::DirectorTimeScale;
    // A director scale of 0 counts as not set. In a full replay a scale of 0.5 is put back as 0.5;
    // outside one the result is 1.
    SetTimeScale(GameManager::IsFullReplay && director != 0.0f ? director : 1.0f);
}

// ---- the skip

bool GameSession::SkipCallAllowed(std::int32_t sender) {
    const ReplayGUI* panel = ReplayGUI::instance.get();
    return panel && panel->skipOwnerActor != 0 && sender == panel->skipOwnerActor;
}

// Doesn't end the replay itself. It stores a moment on the network clock, and the loop in
// PlayReplay compares it with the same clock each frame.
void GameSession::skipReplayRPC(std::int32_t time) {
    ReplayGUI* panel = ReplayGUI::instance.get();
    if (!panel) return;
    if (panel->skipButton) panel->skipButton->SetActive(false);
    panel->skipReplayTime = ReplayGUI::SkipMomentFor(NetworkBall::NetworkMs(), time);
}

// ---- the shutter

engine::Routine GameSession::loadShutter(FootballGoal* goal, FootballTeam myTeam, FootballTeam byTeam) {
    // The goal may be destroyed while the shutter loads, so it is held by a reference that can be
    // tested.
    const engine::Ref<FootballGoal> target(goal);
    const float started = currentTime;
    // shutterLoadingTime holds the start clock during the wait and the elapsed time only at the
    // end. Starting at 95 and ending at 96.5 leaves 1.5.
    shutterLoadingTime = started;
    auto request = engine::Resources::LoadAsync(kShutterTemplate);
    co_await engine::WaitFor(request);
    if (!request->templateObject) {
        Debug::LogError("replay shutter not loaded");
    } else {
        engine::GameObject* object = engine::Instantiate(request->templateObject);
        auto* shutter = object->GetComponentInChildren<ReplayShutterAnimationEvent>(true);
        replayShutter = shutter;
        if (shutter) shutter->Init(this, target.get(), myTeam, byTeam);
        // The animation turns the replay camera on; a shutter gone without doing so ends the wait.
        ReplayCamera* camera = FindReplayCamera();
        while (replayShutter && !(camera && CameraOn(camera->gameObject()))) co_await engine::NextFrame();
    }
    shutterLoadingTime = currentTime - started;
}

engine::Routine GameSession::RenableGyro() {
    co_await engine::WaitForSeconds(kGyroBackAfter);
    // The input object is looked up after the wait, as it may have gone in those two seconds.
    if (RelayGUIInput* relay = rInput.get()) relay->pauseGyroInput = false;
}

// ---- replay slots

std::int32_t GameSession::SaveReplay(const GameSessionData& data, std::int32_t slot) {
    return SaveReplay(data.Write(), slot);
}

// Returns the number of bytes written, or -1 when the write fails.
std::int32_t GameSession::SaveReplay(const std::vector<std::uint8_t>& bytes, std::int32_t slot) {
    const std::string path = GameManager::SlotPath(slot);
    if (!engine::AtomicFile::Write(path, std::span<const std::uint8_t>(bytes))) {
        Debug::LogError("replay not saved: " + path);
        return -1;
    }
    return static_cast<std::int32_t>(bytes.size());
}

void GameSession::OnSaveReplay() {
    // An exception while taking or writing the snapshot is logged here and doesn't reach the
    // caller.
    try {
        const int slot = GameManager::GetFreeSlot();
        if (slot < 0) {
            GuiManager::ShowCustomLabelMesasge("No free slot avaliable");
            Debug::LogError("No free slot avaliable");
            return;
        }
        SaveReplay(*Snapshot(), slot);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}
