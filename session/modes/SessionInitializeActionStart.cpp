// What the session initialisation does: resets the round, binds the mode scripts and runs
// the mode's set-up; backwards it resets the round and the local car.
#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "race_view/cameras/ChangeTarget.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/SessionFlowActions.h"
#include "session/GameSession.h"
#include "session/arena/TeamSelection.h"
#include "session/arena/BFGManager.h"
#include "session/modes/InitializeFreeMode.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"
#include "session/modes/InitializeTimeTrialMode.h"

namespace {

using Mode = GameSession::Mode;

void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// Reuses the panel when one exists, so a second full replay refreshes it and does not create
// another.
void ShowFullReplayPanel() {
    if (FullReplayGUI* panel = FullReplayGUI::Instance.get()) {
        panel->Refresh();
        return;
    }
    if (engine::GameObject* templ = engine::Resources::LoadTemplate("FullReplayGUI")) engine::Instantiate(templ);
}

// Cannons stay only in SingleBFG, with their GUI hidden for now; for another mode their object is
// destroyed before the mode's routine is started.
void HandleCannons(Mode mode) {
    BFGManager* cannons = BFGManager::Instance.get();
    if (!cannons) return;
    if (mode != Mode::SingleBFG) engine::DestroyImmediate(cannons->gameObject());
    else cannons->HideGUI();
}

} // namespace

// Ignores the direction and starts forward, but leaves a replay session alone. It finishes without
// waiting for the mode's routine.
engine::Routine SessionInitializeAction::Apply(GameSession* s, bool) {
    if (s && !s->IsReplay) Start(s, true);
    co_return;
}

void SessionInitializeAction::Start(GameSession* s, bool forward) {
    if (!s) return;
    if (!forward) {
        s->Reset();
        if (s->rigidPlayer) s->rigidPlayer->Reset(false);
        return;
    }
    s->Reset();
    startedSession = s;
    if (GameManager::IsFullReplay) ShowFullReplayPanel();
    engine::GameObject* main = s->gameObject();
    // The mode scripts and the mode itself are set on the session before RunModeRoutine, so the
    // set-up routines find them in place.
    s->freeModeScript = main->GetComponent<InitializeFreeMode>();
    s->multiplayerModeScript = main->GetComponent<InitializeMultiplayerTimeTrialMode>();
    s->timetrialModeScript = main->GetComponent<InitializeTimeTrialMode>();
    s->relayGUIScript = main->GetComponent<RelayGUIInput>();
    s->mode = Mode;
    s->gameType = GameType;
    s->IsWatcher = IsWatcher;
    // Profile data is switched off for watchers and full replays. This goes by GameManager's
    // flags, not by the IsWatcher just copied to the session.
    GameData::Enable = !(GameManager::isWatcher || GameManager::IsFullReplay);
    HandleCannons(Mode);

    const auto mode = static_cast<std::int32_t>(Mode);
    // A number outside 101 to 105 is logged and starts no routine, but the HUD, team and tutorial
    // steps below still run.
    if (mode < 101 || mode > 105) {
        Debug::Log("unknown mode " + ModeName(mode));
    } else {
        // 101 to 103 are the single-player modes. Mode 104, for example, hides the skip-intro
        // button and shows the start button; in a full replay both are hidden.
        const bool single = mode <= 103;
        SetActive(s->skipIntroButton.get(), single && !GameManager::IsFullReplay);
        SetActive(s->startMultButton.get(), !single && !GameManager::IsFullReplay);
        switch (Mode) {
            case Mode::SingleFree: s->RunModeRoutine(s->setFreeMode()); break;
            case Mode::SingleBFG: s->RunModeRoutine(s->setTimetrialMode()); break;
            case Mode::SingleAI: s->RunModeRoutine(s->startSingleAI()); break;
            case Mode::Multiplayer: s->RunModeRoutine(s->setMultiplayerMode()); break;
            // After the range check, default takes whatever mode in 101 to 105 has no case above.
            default: s->RunModeRoutine(s->startCaptureTheFieldLogic()); break;
        }
    }
    if (GUIManager* hud = GUIManager::instance()) {
        hud->showGUI(false);
        if (hud->ChangeTargetButton) SetActive(hud->ChangeTargetButton->gameObject(), false);
    }
    if (TeamSelection* teams = TeamSelection::Instance.get()) teams->Initialize(s);
    // Depends on the game type and not on the mode number, so it is checked apart from the switch.
    if (GameType == GameSession::GameType::Multiplayer) s->ShowTutorial();
}
