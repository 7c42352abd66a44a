// The mode set-up routines that the session initialisation runs on the session object.
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/AxleSupport.h"
#include "car/vehicle/CarMain.h"
#include "core/Debug.h"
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

namespace {

constexpr float kTickPeriod = 1.0f;
constexpr float kWarningTime = 15.0f;

void SwitchChatOff() {
    ChatManager::enableChat = false;
    ChatManager::showChat = false;
}

} // namespace

void GameSession::RunModeRoutine(engine::Routine routine) {
    if (modeRoutine) StopRoutine(modeRoutine);
    modeRoutine = StartRoutine(std::move(routine));
}

// Steps shared by the two single-player set-ups once the car is there.
static void SelectLocalCar(GameSession* s) {
    if (s->rigidPlayer) s->rigidPlayer->teleported = true;
    CarMain::DisableCar(s->carControl.get());
    CarMain::SelectCar(s->carControl.get());
    if (s->rInput) s->rInput->callStart();
    if (!s->axleSupport && s->playerCar) s->axleSupport = s->playerCar->GetComponent<AxleSupport>();
}

static void SubscribeXp(GameSession* s) {
    GameData* profile = GameData::Current();
    if (!profile) return;
    engine::Ref<GameSession> self(s);
    s->xpAddedToken = profile->OnAddXP.Subscribe([self](GameData* sender, GameData::EventData value) {
        if (self) self->onXPAdded(sender, value);
    });
}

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
    trialLastTick = 0.0f;
    trialHalfTime = false;
    while (!started) co_await engine::NextFrame();
    while (!goCounterDone) co_await engine::NextFrame();
    while (!rigidPlayer) co_await engine::NextFrame();
    const float trialLength = trial ? trial->DefaultTime : DefaultTime;
    for (;;) {
        if (!isGameOver && !isReplayPlaying) {
            const float now = engine::Time::time();
            if (now - trialLastTick >= kTickPeriod) {
                SetTime(timeLeft - 1.0f);
                if (trial && trial->timeLeftLabel) {
                    const std::string colour = timeLeft <= kWarningTime ? "[FF0000]" : "[FFFFFF]";
                    trial->timeLeftLabel->SetText(colour + GameSessionUtil::SecondsToTimeString(timeLeft));
                }
                trialLastTick = now;
                if (timeLeft <= kWarningTime && !warningStarted) StartWarning();
                if (!trialHalfTime && timeLeft <= trialLength * 0.5f) {
                    trialHalfTime = true;
                    SoundManager* sound = SoundManager::Instance.get();
                    if (sound && !sound->IsAudioPlaying(sound->GameHalfTime)) sound->AddToQueue(sound->GameHalfTime);
                }
            }
            if (timeLeft <= 0.0f) ShowGameOver();
        }
        co_await engine::NextFrame();
    }
}

engine::Routine GameSession::setMultiplayerMode() {
    if (auto* online = gameObject()->GetComponent<InitializeMultiplayerTimeTrialMode>()) online->SetEnabled(true);
    Debug::Log("setMultiplayerMode");
    SubscribeXp(this);
    co_return;
}

engine::Routine GameSession::startCaptureTheFieldLogic() {
    Debug::Log("startCaptureTheFieldLogic");
    co_return;
}
