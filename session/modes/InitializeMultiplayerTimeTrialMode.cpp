/*
 * Brings the local driver into an online match and readies the clock and HUD. InitCar starts
 * spawnCar, which creates the ball and car here, announces them to the other clients and ends in
 * init(), where the controls are bound and ResetTimer fills the clock. StartMultiplayerMode later
 * shows the match panel and passes on to StartMultiGame, at once or, for a first-time watcher,
 * when the tip is dismissed. The methods work on one GameSession, which BindSession picks up when
 * it isn't set yet.
 */
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

#include <string>

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarMain.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/TextureProjector.h"
#include "platform/RoomClient.h"
#include "platform/RoomView.h"
#include "core/PlayerPrefsWrapper.h"
#include "car/input/CarControls.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GameSessionUtil.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/OnlineCarKit.h"
#include "session/arena/NetworkBall.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/Transform.h"
#include "ui/ProgressButton.h"
#include "platform/PropertyTable.h"

engine::Ref<InitializeMultiplayerTimeTrialMode> InitializeMultiplayerTimeTrialMode::instance;

namespace {

using Target = platform::RoomClient::Target;

void Show(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

} // namespace

// The score card's restart and a watcher tip's button reach these by name.
InitializeMultiplayerTimeTrialMode::InitializeMultiplayerTimeTrialMode() {
    RegisterMessage("sendRestartGameRPC", &InitializeMultiplayerTimeTrialMode::sendRestartGameRPC);
    RegisterMessage("StartMultiGame", &InitializeMultiplayerTimeTrialMode::StartMultiGame);
}

void InitializeMultiplayerTimeTrialMode::OnCreate() { instance = this; }

void InitializeMultiplayerTimeTrialMode::OnStart() {
    if (enabled()) BindSession();
}

void InitializeMultiplayerTimeTrialMode::BindSession() {
    if (!session) session = GameSession::Instance;
}

void InitializeMultiplayerTimeTrialMode::InitCar() {
    if (GameManager::IsFullReplay) return;
    StartRoutine(spawnCar());
}

// Spawns in a fixed order: ball, team, car, announcement, network set-up. Each wait can outlast
// the session, so the local Ref is tested again after it. Outside multiplayer nothing is created
// and only init() runs.
engine::Routine InitializeMultiplayerTimeTrialMode::spawnCar() {
    BindSession();
    engine::Ref<GameSession> s = session;
    if (!s) co_return;
    const std::string model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    Debug::Log("current_body_model: " + model);
    // An earlier car is removed first, so that a respawn doesn't leave two.
    if (s->playerCar) engine::Destroy(s->playerCar.get());
    platform::RoomClient& client = NetworkLobby::Client();
    if (NetworkLobby::IsMultiplayer()) {
        const std::int32_t me = client.LocalPlayer().actor;
        // Both ids are allocated before anything is created, because the same numbers go into the
        // calls that tell the other clients which ball and car to build.
        const std::int32_t carId = client.AllocateViewId();
        const std::int32_t ballId = client.AllocateViewId();
        auto ball = s->CreateBall(me, ballId, true);
        // Goes to the others only, since this client has just created its own ball directly.
        if (auto* view = s->gameObject()->GetComponent<platform::NetworkView>())
            client.Call(view->view, "InstantiateBallRpc", Target::OthersBuffered, {platform::ActorRef{me}, ballId});
        while (s && ball && !ball->CreatedBall) co_await engine::NextFrame();
        if (!s) co_return;
        if (ball && ball->CreatedBall) ball->CreatedBall->photonOwner = me;
        // Holds the spawn until this player's team is known, checking ten times a second, so that
        // the place is chosen with the team already set.
        while (s && !client.LocalPlayer().customProperties.Contains(std::string("FootballTeam")))
            co_await engine::WaitForSeconds(0.1f);
        if (!s) co_return;
        engine::Vector3 position;
        engine::Quaternion rotation;
        // A random place is the fallback when the session has no player entry yet or no football
        // position for it.
        if (!s->player || !s->GetFootballCarPos(s->player, position, rotation)) s->GetRandomTransform(position, rotation);
        const std::string customization = TextureProjector::GetLocalTexture(model);
        const std::int32_t playerId = s->player ? s->player->id : me;
        // The creation isn't taken as immediate: the loop below waits for playerCar, which the
        // steps after it use without a null test.
        s->CreateCar(playerId, carId, true, model, position, rotation, false, customization);
        while (s && !s->playerCar) co_await engine::WaitForSeconds(0.05f);
        if (!s) co_return;
        engine::Time::SetTimeScale(1.0f);
        // Sent after the local car exists, with the same id, model, place and paint, so that the
        // others build a matching car.
        if (auto* view = s->gameObject()->GetComponent<platform::NetworkView>())
            client.Call(view->view, "InstantiateRpc", Target::OthersBuffered,
                        {platform::ActorRef{me}, carId, model, platform::RoomVector{position.x, position.y, position.z},
                         platform::RoomRotation{rotation.x, rotation.y, rotation.z, rotation.w}, false, customization});
        // The body is marked as networked and as the local player's before SetMultiplayerInfo
        // starts, so that routine can rely on both flags.
        if (auto* rigid = s->playerCar->GetComponent<NetworkRigidbody>()) {
            s->rigidPlayer = rigid;
            rigid->SetIsMultiplayer(true);
            rigid->SetIsPlayer(true);
            rigid->StartRoutine(rigid->SetMultiplayerInfo());
        }
        online_car::FitNitroKit(s.get(), s->playerCar.get());
        online_car::AddCarCounters(s.get());
    }
    init();
}

// Last step of the spawn. The car is disabled and then selected before input starts, and a match
// that is already over keeps its clock.
void InitializeMultiplayerTimeTrialMode::init() {
    BindSession();
    GameSession* s = session.get();
    if (!s) return;
    carMain = gameObject()->GetComponent<CarMain>();
    CarMain::DisableCar(s->carControl.get());
    CarMain::SelectCar(s->carControl.get());
    if (s->rInput) s->rInput->callStart();
    if (!s->isGameOver) ResetTimer();
}

// Leaves a disabled component or a finished match untouched, so it can't revive a match after game
// over.
void InitializeMultiplayerTimeTrialMode::ResetTimer() {
    if (!enabled()) return;
    BindSession();
    GameSession* s = session.get();
    if (!s || s->isGameOver) return;
    float time = static_cast<float>(s->totalMultiplayerGameTime);
    const platform::RoomClient& client = NetworkLobby::Client();
    // Only the master of a live match reads the room's clock, and -1 there means none is set: a
    // GameTime of 180 gives 180 seconds, while -1 keeps totalMultiplayerGameTime.
    if (client.IsMasterClient() && !GameManager::IsFullReplay && s->room && s->room->GameTime != -1)
        time = static_cast<float>(s->room->GameTime);
    s->timeLeft = time;
    s->StopWarning();
    Show(s->scoreCard.get(), false);
    if (s->timeLeftLabel) s->timeLeftLabel->SetText(GameSessionUtil::SecondsToTimeString(time));
    s->isGameOver = false;
}

// Called when play begins. The panel and HUD steps come first and work without a room; the score
// exchange at the end needs one.
void InitializeMultiplayerTimeTrialMode::StartMultiplayerMode() {
    BindSession();
    GameSession* s = session.get();
    if (!s) return;
    if (engine::GameObject* panel = s->teamScoreObject.get()) {
        panel->SetActive(true);
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), true, "Panel-multi");
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), false, "Panel-solo");
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), false, "Panel-free");
        QVStandardExt::UTILES::enableChildrenByName(panel->transform(), false, "Panel-CTF");
    }
    const std::int32_t seen = PlayerPrefsWrapper::GetInt("TutorialWatcherMulti", 0);
    Debug::Log(" StartMultiplayerMode");
    Debug::Log(" StartMultiplayerMode isWatcher : " + std::string(GameManager::isWatcher ? "True" : "False") +
               " TutorialWatcherMulti : " + std::to_string(seen));
    if (s->timeLeftLabel) s->timeLeftLabel->gameObject()->SetActive(true);
    CarControls* controls = CarControls::instance.get();
    if (!GameManager::IsFullReplay && controls && controls->nosButton) controls->nosButton->gameObject()->SetActive(true);
    // A watcher who hasn't seen the tip isn't started here; the tip's button sends StartMultiGame
    // instead.
    if (!GameManager::isWatcher || seen == 1) StartMultiGame();
    platform::RoomClient& client = NetworkLobby::Client();
    if (!client.InRoom()) return;
    const PropertyTable& props = client.RoomProperties();
    const bool hasBlue = props.Contains(std::string("BlueTeamScore"));
    const bool hasRed = props.Contains(std::string("RedTeamScore"));
    // Takes over a score already under way; a missing key keeps the room object's own value.
    if (s->room) {
        s->room->BlueTeamScore = PropertyOr<std::int32_t>(props, "BlueTeamScore", s->room->BlueTeamScore);
        s->room->RedTeamScore = PropertyOr<std::int32_t>(props, "RedTeamScore", s->room->RedTeamScore);
    }
    // The master writes zeros only when neither score is there, so a restart of this step can't
    // wipe a running result.
    if (client.IsMasterClient() && s->isOnline() && !hasBlue && !hasRed)
        client.SetRoomProperties({{std::string("BlueTeamScore"), std::int32_t{0}},
                                  {std::string("RedTeamScore"), std::int32_t{0}}},
                                 NetworkLobby::wf);
}

void InitializeMultiplayerTimeTrialMode::StartMultiGame() {
    Debug::Log("Start multiplayer game isWatcher : " + std::string(GameManager::isWatcher ? "True" : "False"));
    if (GUIManager* hud = GUIManager::instance()) {
        if (GameManager::isWatcher) hud->showWatcherGUI(true);
        else hud->showGUI(true);
    }
    Show(startMultButton.get(), false);
    // Records the tip as seen, so next time StartMultiplayerMode starts the watcher directly.
    if (GameManager::isWatcher && PlayerPrefsWrapper::GetInt("TutorialWatcherMulti", 0) != 1) {
        PlayerPrefsWrapper::SetInt("TutorialWatcherMulti", 1);
        // multiIndex is 0 even when no tip was picked, so the bounds test matters for an empty
        // list.
        if (multiIndex >= 0 && multiIndex < static_cast<std::int32_t>(spectatorTutorials.size()))
            Show(spectatorTutorials[static_cast<std::size_t>(multiIndex)].get(), false);
    }
    CarControls* controls = CarControls::instance.get();
    if (!GameManager::IsFullReplay && controls && controls->nosButton) controls->nosButton->gameObject()->SetActive(true);
    if (GUIManager* hud = GUIManager::instance()) Show(hud->hangoutChat.get(), true);   // the room's chat
    if (session) Show(session->teamScoreObject.get(), true);
}

void InitializeMultiplayerTimeTrialMode::sendRestartGameRPC() {
    // Caps the counter without raising it: 14 stays 14, while 15 or 20 ends up as 15.
    if (session && session->restartCounter > 14) session->restartCounter = 15;
}
