/*
 * Serves the shutter shown around a goal replay. Init picks the face for the player's team;
 * registered messages switch the live main camera off and the replay camera on, and destroy the
 * object. The routine behind the replay camera message also waits for the replay session and its
 * ball, then places the ball at its first recorded position.
 */
#include "race_view/cameras/ReplayShutterAnimationEvent.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race_view/cameras/ReplayCamera.h"
#include "replay/GameManager.h"
#include "replay/GameSessionUtil.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

engine::Ref<ReplayShutterAnimationEvent> ReplayShutterAnimationEvent::Instance;

ReplayShutterAnimationEvent::ReplayShutterAnimationEvent() {
    RegisterMessage("disableMainCamera", &ReplayShutterAnimationEvent::disableMainCamera);
    // The message goes to a plain wrapper because the routine itself has to be launched through
    // StartRoutine.
    RegisterMessage("enableReplayCamera", &ReplayShutterAnimationEvent::enableReplayCameraEvent);
    RegisterMessage("OnShutterAnimationEvent", &ReplayShutterAnimationEvent::OnShutterAnimationEvent);
    RegisterMessage("OnBlockerClicked", &ReplayShutterAnimationEvent::OnBlockerClicked);
}

void ReplayShutterAnimationEvent::OnCreate() {
    // Can still be empty at this point; enableReplayCamera asks again until a session exists.
    replaySession = GameManager::CurrentReplaySession();
    Instance = this;
}

void ReplayShutterAnimationEvent::OnDestroyed() {
    // Leaves Instance alone when a newer object has already taken it over.
    if (Instance.get() == this) Instance = nullptr;
}

void ReplayShutterAnimationEvent::Init(GameSession* session, FootballGoal* goal, FootballTeam myTeam,
                                       FootballTeam byTeam) {
    bool isSad = false;
    // Tested first because the later branches read goal->Team. A null goal leaves isSad false, so
    // a happy face is shown.
    if (!goal) {
        Debug::LogError("goal is null ???");
    } else if ((session && session->mode == GameSession::Mode::MultiplayerCaptureTheField) ||
               goal->Team == FootballTeam::None) {
        // With no owning team to go by, the scorer decides: any team but the player's own makes
        // the face sad.
        isSad = myTeam != byTeam;
    } else {
        // The goal's owner decides: for a Red goal, a Red player gets redSad and a Blue player
        // blueHappy.
        isSad = goal->Team == myTeam;
    }
    auto show = [](const engine::Ref<engine::GameObject>& face, bool on) {
        if (face) face->SetActive(on);
    };
    show(redHappy, !isSad && myTeam == FootballTeam::Red);
    show(redSad, isSad && myTeam == FootballTeam::Red);
    show(blueHappy, !isSad && myTeam == FootballTeam::Blue);
    show(blueSad, isSad && myTeam == FootballTeam::Blue);
    // A player without a team gets the happy face whatever isSad says; the sad one needs Green.
    show(happy, (!isSad && myTeam == FootballTeam::Green) || myTeam == FootballTeam::None);
    show(sad, isSad && myTeam == FootballTeam::Green);
}

namespace {
void SetCamera(engine::GameObject* object, bool on) {
    if (!object) return;
    // An object without a camera component is switched as a whole instead.
    if (auto* camera = object->GetComponent<engine::Camera>()) camera->SetEnabled(on);
    else object->SetActive(on);
}
} // namespace

void ReplayShutterAnimationEvent::disableMainCamera() {
    GameSession* live = GameSession::Instance.get();
    if (live) SetCamera(live->FindMainCamera(), false);
}

void ReplayShutterAnimationEvent::enableReplayCameraEvent() { StartRoutine(enableReplayCamera()); }

engine::Routine ReplayShutterAnimationEvent::enableReplayCamera() {
    if (GameSession* live = GameSession::Instance.get()) {
        if (ReplayCamera* camera = live->FindReplayCamera()) SetCamera(camera->gameObject(), true);
    }
    // Asks once per frame, and does not wait at all when the session is already there.
    while (!replaySession) {
        replaySession = GameManager::CurrentReplaySession();
        if (replaySession) break;
        co_await engine::NextFrame();
    }
    replaySession->gameObject()->SetActive(true);
    // The ball goes to the origin if the recording holds no ball action.
    engine::Vector3 at = engine::Vector3::zero();
    if (auto sample = GameSessionUtil::GetFirstAction<BallStateAction>(&replaySession->actions)) at = sample->Position;
    while (replaySession && !replaySession->myBall) co_await engine::NextFrame();
    // Checked again because the session can disappear while the routine waits between frames.
    if (replaySession && replaySession->myBall) replaySession->myBall->transform()->SetPosition(at);
}

// Destroying the object leads to OnDestroyed, which clears Instance if it still points here.
void ReplayShutterAnimationEvent::OnShutterAnimationEvent() { engine::Destroy(gameObject()); }

void ReplayShutterAnimationEvent::OnBlockerClicked() {
    Debug::Log(" OnBlockerClicked ===================================");
}

void ReplayShutterAnimationEvent::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(sad);
    map.Remap(happy);
    map.Remap(redHappy);
    map.Remap(redSad);
    map.Remap(blueHappy);
    map.Remap(blueSad);
    map.Remap(replaySession);
}
