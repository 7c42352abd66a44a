// The mode set-up routines that the session initialisation runs on the session object.
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/AxleSupport.h"
#include "car/vehicle/CarMain.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Random.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "session/arena/NetworkBall.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "menus/SoundManager.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "race_view/hud/RankBoard.h"
#include "replay/GameSessionUtil.h"
#include "session/GameSession.h"
#include "session/modes/InitializeFreeMode.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"
#include "session/modes/InitializeTimeTrialMode.h"
#include "social/ChatManager.h"
#include "ui/UITextureDynamic.h"
#include "race_view/hud/TakeThings.h"
#include "engine/Transform.h"
#include "core/QVStandardExtUtiles.h"

namespace {

constexpr float kTickPeriod = 1.0f;
// Seconds left at or below which the trial's clock turns red and the warning starts; exactly 15
// already counts.
constexpr float kWarningTime = 15.0f;

void HideIfThere(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

// The master's "gameIsPlaying"; a master that has not published it reads true, written only
// into the local copy of its properties.
bool MasterGameIsPlaying(platform::RoomClient& client) {
    // With no master to ask, the match counts as running, so the callers go on to
    // fixCameraAndStart.
    platform::RoomPlayer* master = client.Player(client.MasterActor());
    if (!master) return true;
    if (!master->customProperties.Contains(std::string("gameIsPlaying")))
        master->customProperties.Set(std::string("gameIsPlaying"), true);
    return PropertyOr<bool>(master->customProperties, "gameIsPlaying", true);
}

engine::UILabel* LabelUnder(engine::Transform* parent, const char* name) {
    engine::Transform* found = parent ? parent->Find(name) : nullptr;
    return found ? found->gameObject()->GetComponent<engine::UILabel>() : nullptr;
}

void SwitchChatOff() {
    ChatManager::enableChat = false;
    ChatManager::showChat = false;
}

} // namespace

// Holds a single mode routine: the one in modeRoutine is stopped before the new one takes its
// place, so two countdowns can't run side by side.
void GameSession::RunModeRoutine(engine::Routine routine) {
    if (modeRoutine) StopRoutine(modeRoutine);
    modeRoutine = StartRoutine(std::move(routine));
}

// Steps shared by the two single-player set-ups once the car is there.
static void SelectLocalCar(GameSession* s) {
    if (s->rigidPlayer) s->rigidPlayer->teleported = true;
    // Needs the car in place, which is why both callers wait for playerCar first. The order is
    // disable, then select, as in the online set-up's init().
    CarMain::DisableCar(s->carControl.get());
    CarMain::SelectCar(s->carControl.get());
    if (s->rInput) s->rInput->callStart();
    if (!s->axleSupport && s->playerCar) s->axleSupport = s->playerCar->GetComponent<AxleSupport>();
}

// The handler holds a Ref and tests it on each event, so XP that arrives once the session is gone
// is dropped. Without a current profile nothing is subscribed.
static void SubscribeXp(GameSession* s) {
    GameData* profile = GameData::Current();
    if (!profile) return;
    engine::Ref<GameSession> self(s);
    s->xpAddedToken = profile->OnAddXP.Subscribe([self](GameData* sender, GameData::EventData value) {
        if (self) self->onXPAdded(sender, value);
    });
}

// Runs in two halves around a wait: InitCar asks the session for the ball and the car, and frames
// pass until playerCar is set. Only then can the car be selected and the intro flight start. In a
// full replay InitCar creates nothing, so the wait depends on the car being set elsewhere.
engine::Routine GameSession::setFreeMode() {
    auto* free = gameObject()->GetComponent<InitializeFreeMode>();
    if (free) free->SetEnabled(true);
    SwitchChatOff();
    SetTimeScale(1.0f);
    if (free) free->InitCar();
    while (!playerCar) co_await engine::NextFrame();
    SelectLocalCar(this);
    if (free) free->InitCameraFlyBy();
    SubscribeXp(this);
}

// Sets up the trial and then stays alive as its clock. After the car wait it holds until started,
// goCounterDone and rigidPlayer are set, then loops once per frame with no exit of its own, so it
// ends only when the routine is stopped.
engine::Routine GameSession::setTimetrialMode() {
    auto* trial = gameObject()->GetComponent<InitializeTimeTrialMode>();
    if (trial) trial->SetEnabled(true);
    SwitchChatOff();
    if (trial) trial->InitCar();
    while (!playerCar) co_await engine::NextFrame();
    SelectLocalCar(this);
    if (trial) trial->InitCameraFlyBy();
    if (rankObject) {
        if (auto* board = rankObject->GetComponent<RankBoard>()) board->Clear();
        rankObject->SetActive(false);
    }
    SubscribeXp(this);
    // Zero makes the loop's first pass tick at once if Time::time() has already reached 1.
    trialLastTick = 0.0f;
    trialHalfTime = false;
    while (!started) co_await engine::NextFrame();
    while (!goCounterDone) co_await engine::NextFrame();
    while (!rigidPlayer) co_await engine::NextFrame();
    // The half-time mark is measured from the component's DefaultTime, which its ResetTimer also
    // fills the clock from; the session's own value stands in when the component is missing.
    const float trialLength = trial ? trial->DefaultTime : DefaultTime;
    for (;;) {
        // Game over and replays hold the clock but not the loop, so clearing isGameOver, as
        // ResetTimer does, is enough to resume the countdown.
        if (!isGameOver && !isReplayPlaying) {
            const float now = engine::Time::time();
            // Takes at most one second per pass, however long the frame was: with the last tick at
            // 10.0 and now at 13.2, one second goes and the next tick is due at 14.2.
            if (now - trialLastTick >= kTickPeriod) {
                SetTime(timeLeft - 1.0f);
                if (trial && trial->timeLeftLabel) {
                    const std::string colour = timeLeft <= kWarningTime ? "[FF0000]" : "[FFFFFF]";
                    trial->timeLeftLabel->SetText(colour + GameSessionUtil::SecondsToTimeString(timeLeft));
                }
                trialLastTick = now;
                if (timeLeft <= kWarningTime && !warningStarted) StartWarning();
                // trialHalfTime lets the cue through once per run of this routine. For a length of
                // 90 it falls on the first tick that leaves 45 or less; if the sound is already
                // playing, the cue is skipped, not postponed.
                if (!trialHalfTime && timeLeft <= trialLength * 0.5f) {
                    trialHalfTime = true;
                    SoundManager* sound = SoundManager::Instance.get();
                    if (sound && !sound->IsAudioPlaying(sound->GameHalfTime)) sound->AddToQueue(sound->GameHalfTime);
                }
            }
            // Tested on every active pass, not only on a tick, so a clock brought to zero between
            // ticks ends the trial without waiting for the next one.
            if (timeLeft <= 0.0f) ShowGameOver();
        }
        co_await engine::NextFrame();
    }
}

// Goes through in one pass without waiting; whatever takes time, such as the car spawn or the
// camera start, runs in a routine of its own. A watcher gets a ball and no car, a driver gets both
// through InitCar.
engine::Routine GameSession::setMultiplayerMode() {
    auto* online = gameObject()->GetComponent<InitializeMultiplayerTimeTrialMode>();
    if (online) online->SetEnabled(true);
    Debug::Log("setMultiplayerMode");
    platform::RoomClient& client = NetworkLobby::Client();
    const PropertyTable& mine = client.LocalPlayer().customProperties;
    const bool watcher = mine.Contains(std::string("watcher"));
    if (watcher) {
        Debug::LogError("joined as watcher ");
        // The presence of the "watcher" key has already chosen this branch; its value only decides
        // isWatcher.
        GameManager::isWatcher = PropertyOr<bool>(mine, "watcher", true);
        ChatManager::showChat = true;
        CreateBall(client.LocalPlayer().actor, -1, true);
        // Drivers have their clock reset by init() at the end of the spawn routine. A watcher
        // never spawns, so it is done here.
        if (online && !isGameOver) online->ResetTimer();
    } else if (online) {
        online->InitCar();
    }
    if (engine::GameObject* cars = engine::GameObject::Find("Cars")) engine::Destroy(cars);
    GUIManager* hud = GUIManager::instance();
    if (hud) {
        HideIfThere(hud->directorButton.get());
        HideIfThere(hud->everyplaybutton.get());
    }
    // Catches up with a match that is already under way when this client joins.
    if (!GameManager::IsFullReplay && isOnline() && MasterGameIsPlaying(client)) StartRoutine(fixCameraAndStart());
    if (!GameManager::IsFullReplay) StartRoutine(NetworkLobby::getMyCountry());
    HideIfThere(rankObject.get());
    HideIfThere(rankObject2.get());
    if (hud) hud->showGUI(false);
    const bool seenTutorial = PlayerPrefsWrapper::GetInt("TutorialWatcherMulti", 0) == 1;
    // Three cases: a driver loses the start button and chat; a watcher who has seen the tip, or a
    // full replay, loses the button but gets chat; a first-time watcher keeps the button as it is
    // and is shown one tip.
    if (!watcher) {
        HideIfThere(startMultButton.get());
        if (hud) hud->DisableChat();
    } else if (seenTutorial || GameManager::IsFullReplay) {
        HideIfThere(startMultButton.get());
        if (hud) hud->EnableChat();
    } else if (online && !online->spectatorTutorials.empty()) {
        // The pick is kept in multiIndex so that StartMultiGame can hide the same overlay later.
        // It is used directly as an index, so it must stay below the list's size.
        online->multiIndex = engine::Random::Range(0, static_cast<std::int32_t>(online->spectatorTutorials.size()));
        if (engine::GameObject* overlay = online->spectatorTutorials[static_cast<std::size_t>(online->multiIndex)].get())
            overlay->SetActive(true);
    }
    SubscribeXp(this);
    updateRoomPlayersIDs();
    NetworkBall::Reset();
    // Announced after the steps above, but a driver's car may still be spawning, since InitCar
    // only starts that routine.
    if (!GameManager::IsFullReplay && client.InRoom())
        client.SetPlayerProperties(client.LocalPlayer().actor, {{std::string("levelIsLoaded"), true}});
    co_return;
}

engine::Routine GameSession::startCaptureTheFieldLogic() {
    Debug::Log("startCaptureTheFieldLogic");
    // Emptied first so that a repeated set-up doesn't list the same goalposts twice.
    goals.clear();
    if (teamScoreObject)
        for (UITextureDynamic* post : teamScoreObject->GetComponentsInChildren<UITextureDynamic>(true))
            if (post->gameObject()->name().find("goalpost") != std::string::npos) goals.push_back(post);
    RestoreCapturedGoals();
    updateCTF_TopGoalsScore();
    platform::RoomClient& client = NetworkLobby::Client();
    // The room's clock only when it has one: -1 would end the match at its first tick.
    timeLeft = static_cast<float>(totalMultiplayerGameTime);
    // Only the master of a live match takes over the room's clock; other clients start from
    // totalMultiplayerGameTime.
    if (!GameManager::IsFullReplay && client.IsMasterClient() && room && room->GameTime != -1)
        timeLeft = static_cast<float>(room->GameTime);
    HideIfThere(engine::GameObject::Find("Director Button"));
    const PropertyTable& mine = client.LocalPlayer().customProperties;
    if (mine.Contains(std::string("watcher"))) {
        GameManager::isWatcher = PropertyOr<bool>(mine, "watcher", true);
        ChatManager::showChat = true;
    } else {
        StartRoutine(spawnCar());
    }
    // True only for a driver in a live match, so it has to follow the watcher check above.
    GameData::Enable = !(GameManager::isWatcher || GameManager::IsFullReplay);
    if (engine::GameObject* cars = engine::GameObject::Find("Cars")) engine::Destroy(cars);
    GUIManager* hud = GUIManager::instance();
    if (hud) {
        HideIfThere(hud->pausebutton.get());
        HideIfThere(hud->directorButton.get());
        HideIfThere(hud->everyplaybutton.get());
    }
    // Offline there is no master to ask, so the start is unconditional; online it depends on the
    // master's state.
    if (!isOnline()) StartRoutine(fixCameraAndStart());
    else if (!GameManager::IsFullReplay && MasterGameIsPlaying(client)) StartRoutine(fixCameraAndStart());
    StartRoutine(NetworkLobby::getMyCountry());
    HideIfThere(rankObject.get());
    HideIfThere(rankObject2.get());
    if (hud) hud->showGUI(false);
    HideIfThere(startMultButton.get());
    if (hud) hud->DisableChat();
    SubscribeXp(this);
    updateRoomPlayersIDs();
    if (engine::GameObject* panels = teamScoreObject.get()) {
        panels->SetActive(true);
        engine::Transform* t = panels->transform();
        // The panels share one parent, so the other modes' panels are switched off before the
        // capture panel is switched on.
        QVStandardExt::UTILES::enableChildrenByName(t, false, "Panel-multi");
        QVStandardExt::UTILES::enableChildrenByName(t, false, "Panel-solo");
        QVStandardExt::UTILES::enableChildrenByName(t, false, "Panel-free");
        QVStandardExt::UTILES::enableChildrenByName(t, true, "Panel-CTF");
        // A missing panel leaves panelCTF and both labels null, which the later steps allow for.
        engine::Transform* capture = t->Find("Panel-CTF");
        panelCTF = capture ? capture->gameObject() : nullptr;
        timeLabel = LabelUnder(capture, "value");
        timeLabel2 = LabelUnder(capture, "value2");
        if (TakeThings* things = TakeThings::instance.get(); things && things->GoldenGoal) things->GoldenGoal->SetActive(false);
    }
    if (hud) HideIfThere(hud->chatbutton.get());
    NetworkBall::Reset();
    if (!GameManager::IsFullReplay && client.InRoom())
        client.SetPlayerProperties(client.LocalPlayer().actor, {{std::string("levelIsLoaded"), true}});
    if (timeLabel) timeLabel->gameObject()->SetActive(false);
    if (timeLabel2) timeLabel2->gameObject()->SetActive(false);
    // The session can go away while this waits, so the Ref is tested after each frame before a
    // member is read. timeLabel2, hidden just above, comes back only once the match has started;
    // timeLabel stays hidden here.
    engine::Ref<GameSession> self(this);
    while (self && !self->started) co_await engine::NextFrame();
    if (self && self->timeLabel2) self->timeLabel2->gameObject()->SetActive(true);
}
