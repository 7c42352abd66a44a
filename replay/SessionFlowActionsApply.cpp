// What the match-flow records do to a session: countdown, clock, extra time, pause, game over.
#include "replay/SessionFlowActions.h"

#include "race_view/hud/HudGUIManager.h"

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UILabel.h"
#include "engine/physics/Rigidbody.h"
#include "menus/Settings.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/cameras/Director.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "session/arena/NetworkBall.h"

namespace {

// Added to the game clock by AddExtraTimeAction: a clock at 10 goes to 130.
constexpr float kExtraTime = 120.0f;
// Slack around a SetTimeAction's own time span, on the session's time line; outside it the record
// is skipped.
constexpr float kSetTimeWindow = 2.0f;
constexpr float kWarningTime = 15.0f;

// Freezing also clears each car's input, so nothing held before the freeze is still applied under
// it. Unfreezing leaves the inputs alone but lifts every constraint on the body, including those
// set elsewhere.
void SetCarsFrozen(GameSession* session, bool frozen) {
    for (const auto& car : session->cars) {
        if (!car) continue;
        if (engine::Rigidbody* body = car->rigidbody()) {
            body->SetConstraints(frozen ? engine::RigidbodyConstraints::FreezeAll : engine::RigidbodyConstraints::None);
        }
        if (frozen) car->ResetInput();
    }
}

void ResetCarInputs(GameSession* session) {
    for (const auto& car : session->cars) {
        if (car) car->ResetInput();
    }
}

void SetLabels(NetworkBall* ball, const std::string& text) {
    if (ball->teamName1) ball->teamName1->SetText(text);
    if (ball->teamName2) ball->teamName2->SetText(text);
}

} // namespace

// ---- ShowCountAction

engine::Routine ShowCountAction::Apply(GameSession* session, bool) {
    Debug::Log("ShowCount " + std::to_string(count));
    Start(session, true);
    co_return;
}

// Apply calls this with forward true; the backward case is for stepping back over the record. The
// sign of count picks the effect: 3 shows "3", 0 shows "Go", and a negative count puts the ball
// back to normal.
void ShowCountAction::Start(GameSession* session, bool forward) {
    if (!session) return;
    NetworkBall* ball = session->myBall.get();
    // Only stepping back over "Go" pins the cars; stepping back over 3, 2 or 1 leaves them as they
    // are.
    if (!forward && count == 0) {
        SetCarsFrozen(session, true);
        if (ball) ball->Freez(true);
    }
    // The counter is set before the ball check, so a session without a ball still gets it.
    session->SetCounter(count);
    if (!ball) return;
    if (session->isOnline() && (count == 3 || count == 0)) {
        ball->SetVisible(true);
        ball->Freez(false);
    }
    if (count > 0) {
        SetLabels(ball, std::to_string(count));
    } else if (count < 0) {
        ball->_backToNormal();
    } else {
        SetLabels(ball, "Go");
        // Backward the freeze above holds: seeking back before "Go" keeps everything still.
        if (GameManager::IsFullReplay && forward) {
            SetCarsFrozen(session, false);
            ball->Freez(false);
        }
    }
}

// ---- ShowGameOverAction

engine::Routine ShowGameOverAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

// Forward ends the match; backward takes the end back so that the session can run on from an
// earlier time.
void ShowGameOverAction::Start(GameSession* session, bool forward) {
    if (!session) return;
    if (forward) {
        Debug::Log("show game over of session " + session->gameObject()->name());
        session->isGameOver = true;
        // Close has to come first: the director's object is destroyed on the next line, and the
        // pointer must not be used after that.
        if (Director* director = Director::instance.get()) {
            director->Close();
            engine::DestroyImmediate(director->gameObject());
        }
        session->StopWarning();
        if (engine::AudioSource* warning = session->audio()) warning->Stop();
        if (session->rInput) {
            session->rInput->NosOff();
            session->rInput->enableControls(false);
        }
        session->ShowModeGameOver();
        ResetCarInputs(session);
        if (session->isOnline()) session->RegisterStats();
        engine::Resources::UnloadUnusedAssets();
        return;
    }
    // Entries of playerList must not be null, unlike the cars, whose empty slots are skipped.
    for (const auto& p : session->playerList) {
        p->HighScoreCount = 0;
        p->LoseCount = 0;
        p->DrawCount = 0;
        p->WinCount = 0;
    }
    session->UndoModeGameOver();
    if (session->timeLeftLabel) session->timeLeftLabel->gameObject()->SetActive(true);
    session->isGameOver = false;
    if (NetworkBall* ball = session->myBall.get()) {
        ball->SetVisible(true);
        ball->Freez(false);
    }
    ResetCarInputs(session);
}

// ---- SessionStartAction, SkipReplayAction

engine::Routine SessionStartAction::Apply(GameSession* session, bool) {
    // In a replay session Apply leaves the fly-by running; a direct forward Start stops it there
    // too.
    if (session && !session->IsReplay) Start(session, true);
    co_return;
}

void SessionStartAction::Start(GameSession* session, bool forward) {
    if (session && forward) session->StopFlyBy();
}

engine::Routine SkipReplayAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void SkipReplayAction::Start(GameSession* session, bool) {
    if (session && session->replayGui) {
        engine::Destroy(session->replayGui->gameObject());
    }
}

// ---- PauseGameAction

engine::Routine PauseGameAction::Apply(GameSession* session, bool invokedByUser) {
    if (!session || session->IsReplay) co_return;
    // In a full replay only the user's own pause goes through; a recorded one is logged and
    // dropped.
    if (GameManager::IsFullReplay && !invokedByUser) {
        Debug::Log("Pause is clicked");
        co_return;
    }
    Start(session, true);
}

// Flips between paused and running and returns true when the session is now paused. False means
// either resumed or refused, so a caller that must tell the two apart has to compare gamePaused
// before and after.
bool PauseGameAction::TogglePause(GameSession* session) {
    if (!session->isOnline() && session->preventPauseBeforeReplay) return false;
    // Pausing leaves the photo mode.
    if (Director::instance && RelayGUIInput::instance) RelayGUIInput::instance->ToggleDirectorMode();
    // Must run before gamePaused is flipped below, since it derives the new state from the old
    // one.
    if (GameManager::IsFullReplay) GameManager::PauseReplay = !session->gamePaused;
    // Time stops offline and in any full replay. An online session outside a full replay keeps its
    // time scale, and only its cars and balls are paused.
    const bool standsStill = !session->isOnline() || GameManager::IsFullReplay;
    // The old state decides the direction: from gamePaused false, resume is false, gamePaused
    // becomes true, the cars and balls get Pause and the method returns true.
    const bool resume = session->gamePaused;
    session->gamePaused = !resume;
    session->isSlowMo = false;
    // A paused game stands at 0 where a resume restores the director's factor.
    if (standsStill) GameSession::SetTimeScale(resume ? Settings::DirectorTimeScale : 0.0f);
    for (const auto& car : session->cars) {
        // AI cars get neither call; only the time scale reaches them.
        if (!car || car->IsAI()) continue;
        if (resume) car->Resume();
        else car->Pause();
    }
    for (const auto& ball : session->allBalls) {
        if (!ball) continue;
        if (resume) ball->Resume();
        else ball->Pause();
    }
    return !resume;
}

void PauseGameAction::Start(GameSession* session, bool) {
    if (!session) return;
    // Taken before the toggle so that a refused toggle can be told from a resume: the pause menu
    // is shown or hidden only on a real change.
    const bool wasPaused = session->gamePaused;
    const bool paused = TogglePause(session);
    // The audio listener is looked for two levels above the main camera; when either level or the
    // component is missing, the sound is left as it is.
    if (engine::GameObject* camera = session->mainCamera.get()) {
        engine::Transform* parent = camera->transform()->parent();
        engine::Transform* grand = parent ? parent->parent() : nullptr;
        if (auto* listener = grand ? grand->gameObject()->GetComponent<engine::AudioListener>() : nullptr) {
            listener->SetEnabled(!paused);
        }
    }
    if (paused) session->StopWarning();
    if (session->rInput) session->rInput->NosOff();
    if (session->gamePaused != wasPaused) {
        if (GUIManager* hud = GUIManager::instance()) hud->ShowHidePauseMenu(session->gamePaused);
    }
}

// ---- SetTimeAction

engine::Routine SetTimeAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void SetTimeAction::Start(GameSession* session, bool forward) {
    if (!session) return;
    const float now = session->currentTime;
    // A forward pass at 13 skips a record that ended at 10, while one at 12 still applies it.
    // After a long seek only clock records near the target take effect.
    if (forward && now > TimeEnd + kSetTimeWindow) return;
    if (!forward && now < TimeStart - kSetTimeWindow) return;
    // The label is a condition for the whole record: without it the clock, the warning and the
    // half-time flag stay untouched as well.
    if (!session->timeLeftLabel) return;
    session->SetGameTime(TimeLeft);
    session->fillTimeLabel(TimeLeft);
    // Switches the warning only when it has to change, so a run of records below the limit does
    // not restart it. Exactly 15 counts as warning time.
    if (TimeLeft > kWarningTime && session->warningStarted) session->StopWarning();
    else if (TimeLeft <= kWarningTime && !session->warningStarted) session->StartWarning();
    // With a DefaultTime of 300 the flag goes up at 150 or less; a record with more time left does
    // not lower it again.
    if (!session->halfTime && TimeLeft <= session->DefaultTime * 0.5f) session->halfTime = true;
}

// ---- AddExtraTimeAction

engine::Routine AddExtraTimeAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void AddExtraTimeAction::Start(GameSession* session, bool) {
    if (!session || session->IsReplay) return;
    session->SetGameTime(session->gameTime() + kExtraTime);
    // In this mode extra time begins with a fresh kick-off: the ball and car are reset first, then
    // "Go" is shown.
    if (session->mode == GameSession::Mode::MultiplayerCaptureTheField) {
        session->ResetBallAndCar();
        session->ShowGo();
    }
}

// SessionInitializeAction's apply and start run the mode set-ups: session/modes/.
