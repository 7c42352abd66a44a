// The start sequence: the intro flight, the countdown "3", "2", "1", "Go" one second apart,
// the mode's start, and the short "Go" after a goal or extra time.
#include "car/input/CarControls.h"
#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/PathTween.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UILabel.h"
#include "menus/SoundManager.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/ScoreCard.h"
#include "race_view/hud/TakeThings.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/SessionFlowActions.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"
#include "session/modes/InitializeTimeTrialMode.h"
#include "ui/GuiManager.h"
#include "ui/ProgressButton.h"

namespace {

// Seconds between countdown numbers, and also the poll interval while waiting for players to load
// or for hidden cars, so changing it alters both.
constexpr float kStep = 1.0f;
// Limit in seconds for the loading wait. The test is waited <= 10 with steps of 1, so the loop can
// wait at 0, 1 and so on up to 10, eleven times, before the countdown goes on without the late
// players.
constexpr float kMaxLoadWait = 10.0f;

void SetActive(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

void SelectBallCam() {
    if (TakeThings* things = TakeThings::instance.get()) things->SelectBallCam();
}

// Every room player has "levelIsLoaded" true; a player without the key gets false locally.
bool EveryoneLoaded() {
    platform::RoomClient* client = platform::RoomClient::Game();
    // Outside a room there is nobody to wait for, so this counts as loaded.
    if (!client || !client->InRoom()) return true;
    for (platform::RoomPlayer* p : client->Players()) {
        if (!p) continue;
        const PropertyValue* found = p->customProperties.Find("levelIsLoaded");
        if (!found) {
            p->customProperties.Set(std::string("levelIsLoaded"), false);
            return false;
        }
        // get_if gives null when the property holds another type, so a value that is not a bool
        // counts as not loaded.
        const bool* loaded = std::get_if<bool>(found);
        if (!loaded || !*loaded) return false;
    }
    return true;
}

} // namespace

// ---- intro flight

void GameSession::StartFlyBy() {
    // StopFlyBy sets started, so a flight cannot begin once the countdown has been launched.
    if (started) return;
    if (tutorialObject && !GameManager::IsFullReplay) tutorialObject->SetActive(true);
    Debug::Log("StartFlyBy");
    // The handle is kept so that StopFlyBy can cut the flight short during its wait.
    flyByRoutine = StartRoutine(MoveToCar());
}

// Hides the race buttons, waits for as long as the camera's intro lasts, then picks the ball
// camera. It does not start the countdown itself; that happens through StopFlyBy and
// HidePathSprite.
engine::Routine GameSession::MoveToCar() {
    Debug::Log("MoveToCar");
    SetActive(CameraButton.get(), false);
    if (GUIManager* hud = GUIManager::instance()) {
        SetActive(hud->pausebutton.get(), false);
        SetActive(hud->directorButton.get(), false);
        SetActive(hud->everyplaybutton.get(), false);
        SetActive(hud->chatbutton.get(), false);
    }
    // Stays 0 without a camera, so the wait then asks for no time.
    float length = 0.0f;
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) length = camera->PlayIntro();
    co_await engine::WaitForSeconds(length);
    SelectBallCam();
}

// Ends the intro and launches the countdown: HidePathSprite restores the camera button and awaits
// gameStart_Show3, which leads down to StartGame.
void GameSession::StopFlyBy() {
    started = true;
    if (flyByRoutine) StopRoutine(flyByRoutine);
    if (SoccerCamera* camera = SoccerCamera::Instance.get()) camera->StopIntro();
    SetActive(tutorialObject.get(), false);
    Debug::Log("StopFlyBy");
    engine::PathTween::StopAll();
    StartRoutine(HidePathSprite());
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->Play(sound->GameCount);
        sound->RemoveQueue();
        sound->AddToQueue(sound->GameLoop);
    }
}

engine::Routine GameSession::HidePathSprite() {
    Debug::Log("HidePathSprite");
    SetActive(skipIntroButton.get(), false);
    SetActive(CameraButton.get(), true);
    SelectBallCam();
    co_await gameStart_Show3();
}

// ---- countdown

// Holds the countdown while a goal replay still hides a car.
static engine::Routine WaitForVisibleCars(GameSession* s) {
    auto hidden = [s] {
        for (const auto& car : s->cars) {
            if (car && !car->visible) return true;
        }
        return false;
    };
    // Polls once per step with no time limit: the countdown resumes only when no car in the list
    // is hidden. Null entries do not hold it.
    while (hidden()) {
        GuiManager::ShowCustomLabelMesasge("Waiting replay");
        co_await engine::WaitForSeconds(kStep);
    }
}

// First link of a chain in which each step awaits the next. Counted from the first ShowCount with
// no car hidden, 3 shows at 0 s, 2 at 1 s, 1 at 2 s, Go at 3 s, and StartGame runs at 4 s.
engine::Routine GameSession::gameStart_Show3() {
    // Only a live multiplayer match waits for other players; a full replay skips straight to the
    // car check.
    if (gameType == GameType::Multiplayer && !GameManager::IsFullReplay) {
        float waited = 0.0f;
        while (!EveryoneLoaded() && waited <= kMaxLoadWait) {
            GuiManager::ShowWaitingOtherPlayers();
            co_await engine::WaitForSeconds(kStep);
            waited += kStep;
        }
    }
    co_await WaitForVisibleCars(this);
    ShowCount(3);
    co_await engine::WaitForSeconds(kStep);
    co_await gameStart_Show2();
}

engine::Routine GameSession::gameStart_Show2() {
    ShowCount(2);
    co_await engine::WaitForSeconds(kStep);
    co_await gameStart_Show1();
}

engine::Routine GameSession::gameStart_Show1() {
    ShowCount(1);
    co_await engine::WaitForSeconds(kStep);
    co_await gameStart_ShowGo();
}

engine::Routine GameSession::gameStart_ShowGo() {
    Debug::Log("ShowGo");
    // Checked a second time because a car may have become hidden during the three seconds since
    // the first check.
    co_await WaitForVisibleCars(this);
    ShowCount(0);
    co_await engine::WaitForSeconds(kStep);
    if (ScoreCard* card = ScoreCard::Instance.get()) SetActive(card->hudMenu.get(), true);
    // The mode starts before gameStart_Hide321Go sets goCounterDone and logicStarted, so code run
    // from here still sees the values from before.
    StartGame();
    co_await gameStart_Hide321Go();
}

engine::Routine GameSession::gameStart_Hide321Go() {
    Debug::Log("Hide321Go");
    ShowCount(-1);
    goCounterDone = true;
    GUIManager* hud = GUIManager::instance();
    // Solo play gets its HUD and nitro button here; the nitro button stays untouched in a full
    // replay, where nobody drives.
    if (!isMulti) {
        if (hud) hud->showGUI(true);
        CarControls* controls = CarControls::instance.get();
        if (!GameManager::IsFullReplay && controls && controls->nosButton) controls->nosButton->gameObject()->SetActive(true);
    }
    if (hud) {
        SetActive(hud->pausebutton.get(), true);
        // Off only in live multiplayer; solo play and a full replay of an online match both get
        // the button.
        SetActive(hud->directorButton.get(), !(isMulti && !GameManager::IsFullReplay));
        SetActive(hud->everyplaybutton.get(), false);
        SetActive(hud->chatbutton.get(), isMulti);
    }
    if (myBall) {
        SelectBallCam();
        updateTeamRank();
    } else {
        Debug::LogError(" NetworkBall.MyBall is null ???");
    }
    // Set last, after the buttons and boards are in place, and set even when the ball is missing.
    logicStarted = true;
    // There is nothing to wait for, but co_return makes this a coroutine, which the caller's
    // co_await needs.
    co_return;
}

// Shows at most one sprite: 3, 2 and 1 pick their number, 0 picks Go, and a value such as -1
// matches none and so hides them all. In a replay it returns early and leaves the sprites as they
// were.
void GameSession::SetCounter(std::int32_t count) {
    if (IsReplay) return;
    SetActive(spriteGo.get(), false);
    SetActive(spriteGoFootball.get(), count == 0);
    SetActive(sprite3.get(), count == 3);
    SetActive(sprite2.get(), count == 2);
    SetActive(sprite1.get(), count == 1);
}

// ---- the mode's start

void GameSession::StartGame() {
    const auto modeValue = static_cast<std::int32_t>(mode);
    Debug::Log("======================= Start Game mode : " + SessionInitializeAction::ModeName(modeValue) + " type " +
               SessionInitializeAction::GameTypeName(static_cast<std::int32_t>(gameType)));
    // A missing component or an unknown mode starts nothing, yet the code after the switch still
    // runs and reports the session to GameData.
    switch (mode) {
        case Mode::SingleFree: StartFreeMode(); break;
        case Mode::SingleBFG:
            if (auto* trial = gameObject()->GetComponent<InitializeTimeTrialMode>()) trial->StartTimetrialMode();
            break;
        // StartAIMode is a coroutine, so it has to be handed to StartRoutine, unlike the plain
        // calls in the other cases.
        case Mode::SingleAI: StartRoutine(StartAIMode()); break;
        case Mode::Multiplayer:
            if (auto* online = gameObject()->GetComponent<InitializeMultiplayerTimeTrialMode>()) online->StartMultiplayerMode();
            break;
        case Mode::MultiplayerCaptureTheField: StartMultiplayerMode(); break;
        default: Debug::LogError("=================== unknow game mode ======================="); break;
    }
    SetActive(skipIntroButton.get(), false);
    GameData::SessionStarted(static_cast<int>(gameType), modeValue, 0, "");
}

void GameSession::StartFreeMode() {
    Debug::Log("StartFreeMode");
    if (!teamScoreObject) return;
    teamScoreObject->SetActive(true);
    engine::Transform* panel = teamScoreObject->transform();
    // The other panels are switched off by name first, so Panel-free is the one left on among
    // these four.
    QVStandardExt::UTILES::enableChildrenByName(panel, false, "Panel-multi");
    QVStandardExt::UTILES::enableChildrenByName(panel, false, "Panel-solo");
    QVStandardExt::UTILES::enableChildrenByName(panel, false, "Panel-CTF");
    QVStandardExt::UTILES::enableChildrenByName(panel, true, "Panel-free");
}

// ---- the short "Go"

void GameSession::ShowGo() { StartRoutine(_ShowGo()); }

engine::Routine GameSession::_ShowGo() {
    // An online match that is already over gets no Go; the sprites are cleared and goCounterDone
    // is left alone.
    if (isOnline() && isGameOver) {
        SetCounter(-1);
        co_return;
    }
    SetCounter(0);
    // The labels are overwritten only when teamName2 already shows some text.
    if (myBall && myBall->teamName1 && myBall->teamName2 && !myBall->teamName2->text().empty()) {
        myBall->teamName1->SetText("Go");
        myBall->teamName2->SetText("Go");
    }
    co_await engine::WaitForSeconds(kStep);
    // Set after the one-second Go, so code that reads the flag sees the count as done only when
    // the sprite is about to vanish.
    goCounterDone = true;
    if (!GameManager::isWatcher) {
        if (GUIManager* hud = GUIManager::instance()) hud->showGUI(true);
    }
    co_await Hide321Go();
}

engine::Routine GameSession::Hide321Go() {
    Debug::Log("Hide321Go");
    SetCounter(-1);
    co_return;
}

// Plays the first audio source on spriteGo whose clip has this name; without a match it does
// nothing.
void GameSession::playAudio(const std::string& clipName) {
    if (!spriteGo) return;
    for (engine::AudioSource* source : spriteGo->GetComponents<engine::AudioSource>()) {
        if (source->clip && source->clip->name() == clipName) {
            source->Play();
            return;
        }
    }
}
