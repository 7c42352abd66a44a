// Capture the field: the local ball and car with their announcements to the room, the goal
// holders a late joiner takes from the room, and the start of play after the countdown.
#include <algorithm>
#include <string>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarMain.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/TextureProjector.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/OnlineCarKit.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "ui/ProgressButton.h"

namespace {

using Target = platform::RoomClient::Target;
// Polling intervals in seconds: the team is looked for ten times a second, the finished car twenty
// times.
constexpr float kTeamPoll = 0.1f;
constexpr float kCarPoll = 0.05f;
constexpr float kAnnounceDelay = 1.0f;
// The length of both arrays in RestoreCapturedGoals, matching the room's goal0 to goal3 fields.
constexpr int kCaptureGoals = 4;

void SetShown(engine::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// A full replay builds its ball and car here too, but must not announce them to the room.
bool Announcing() { return NetworkLobby::IsMultiplayer() && !GameManager::IsFullReplay; }

// The session pointer is not tested here, so the wait loops check their Ref first in the same
// condition.
bool HasTeam(const GameSession* s) { return s->player && s->player->team != FootballTeam::None; }

} // namespace

// Goal N takes its last capturing car and its holder from the room's "goal" + N keys; a holder
// outside 0 to 3 is somebody else's fault: that goal stays as it is.
void GameSession::RestoreCapturedGoals() {
    if (!room) return;
    const std::int32_t cars[kCaptureGoals] = {room->goal0_lastCarId, room->goal1_lastCarId, room->goal2_lastCarId,
                                              room->goal3_lastCarId};
    const std::int32_t teams[kCaptureGoals] = {room->goal0_team, room->goal1_team, room->goal2_team, room->goal3_team};
    // Room fields and goals pair up by position in FootballGoal::all. With two goals in the arena,
    // only goal0 and goal1 are used.
    const int count = std::min<int>(kCaptureGoals, static_cast<int>(FootballGoal::all.size()));
    for (int n = 0; n < count; ++n) {
        FootballGoal* goal = FootballGoal::all[static_cast<std::size_t>(n)].get();
        if (!goal) continue;
        if (teams[n] < 0 || teams[n] > 3) {
            Debug::LogError("goal" + std::to_string(n) + "_team " + std::to_string(teams[n]) + " is no team: goal left as it is");
            continue;
        }
        goal->LastCarId = cars[n];
        SetGoalTeam(goal, static_cast<FootballTeam>(teams[n]));
    }
}

// Sets up the local player over many frames: the ball first, then a wait for a team, then the car
// at a place that depends on that team. The car is announced only once it exists, and the network
// body, nitro kit, counters, controls and clock follow. It ends early if the session goes away
// during a wait.
engine::Routine GameSession::spawnCar() {
    engine::Ref<GameSession> self(this);
    platform::RoomClient& client = NetworkLobby::Client();
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    const std::int32_t me = client.LocalPlayer().actor;
    // Both ids are taken before the first wait. Each goes into the local creation and into the
    // announcement, so the other clients build the object under the same id.
    const std::int32_t carId = client.AllocateViewId();
    const std::int32_t ballId = client.AllocateViewId();
    auto ball = CreateBall(me, ballId, true);
    if (Announcing() && view) client.Call(view->view, "InstantiateBallRpc", Target::OthersBuffered, {platform::ActorRef{me}, ballId});
    if (!GameManager::IsFullReplay) {
        while (self && ball && !ball->CreatedBall) co_await engine::NextFrame();
        // The session can be destroyed while the routine is suspended, so the Ref is tested after
        // a wait before members are used again.
        if (!self) co_return;
        // The loop above also ends when the ball itself disappears, hence the second test.
        if (ball && ball->CreatedBall) ball->CreatedBall->photonOwner = me;
    }
    while (self && !HasTeam(this)) co_await engine::WaitForSeconds(kTeamPoll);
    if (!self) co_return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    // When the team has no start place to give, the car gets a random one.
    if (!GetFootballCarPos(player, position, rotation)) GetRandomTransform(position, rotation);
    const std::string model = PlayerPrefsWrapper::GetString("car_body_model", CreateCarAction::defaultCar);
    const std::string customization = TextureProjector::GetLocalTexture(model);
    Debug::Log("your Team is " + FootballTeamName(player->team));
    CreateCar(player->id, carId, true, model, position, rotation, false, customization);
    while (self && !playerCar) co_await engine::WaitForSeconds(kCarPoll);
    if (!self) co_return;
    engine::Time::SetTimeScale(1.0f);
    while (self && !HasTeam(this)) co_await engine::NextFrame();
    co_await engine::WaitForSeconds(kAnnounceDelay);
    // The car can disappear during the delay, and everything below needs it.
    if (!self || !playerCar) co_return;
    // Sends the same id, model, pose and customization that CreateCar was given. The pose is the
    // start place, not where the car has moved since.
    if (Announcing() && view)
        client.Call(view->view, "InstantiateRpc", Target::OthersBuffered,
                    {platform::ActorRef{me}, carId, model, platform::RoomVector{position.x, position.y, position.z},
                     platform::RoomRotation{rotation.x, rotation.y, rotation.z, rotation.w}, false, customization});
    // The flags are set before SetMultiplayerInfo starts, so the routine finds them in place.
    if (auto* rigid = playerCar->GetComponent<NetworkRigidbody>()) {
        rigidPlayer = rigid;
        rigid->SetIsMultiplayer(true);
        rigid->SetIsPlayer(true);
        rigid->StartRoutine(rigid->SetMultiplayerInfo());
    }
    online_car::FitNitroKit(this, playerCar.get());
    online_car::AddCarCounters(this);
    // The controls on the car, the clock at the match's length (the room's, when it has one).
    CarMain::DisableCar(carControl.get());
    CarMain::SelectCar(carControl.get());
    if (rInput) rInput->callStart();
    // The configured match length holds unless this client is the master and the room has a time.
    // There a GameTime of 180 gives 180, while -1 means none is set and keeps the default.
    timeLeft = static_cast<float>(totalMultiplayerGameTime);
    if (!GameManager::IsFullReplay && client.IsMasterClient() && room && room->GameTime != -1)
        timeLeft = static_cast<float>(room->GameTime);
}

// Shows the clock, the nitro button and the match interface on every client that runs it. After
// that only an online master client in a room goes on, to give the room its opening scores.
void GameSession::StartMultiplayerMode() {
    Debug::Log("StartMultiplayerMode");
    SetShown(timeLeftLabel ? timeLeftLabel->gameObject() : nullptr, true);
    CarControls* controls = CarControls::instance.get();
    if (controls && controls->nosButton) controls->nosButton->gameObject()->SetActive(true);
    StartMultiGame();
    platform::RoomClient& client = NetworkLobby::Client();
    if (!isOnline() || !client.InRoom() || !client.IsMasterClient()) return;
    const PropertyTable& props = client.RoomProperties();
    // One existing score is enough to leave both alone, so a match standing at 2 to 1 is not set
    // back to zero when this runs again.
    if (props.Contains(std::string("BlueTeamScore")) || props.Contains(std::string("RedTeamScore"))) return;
    client.SetRoomProperties({{std::string("BlueTeamScore"), std::int32_t{0}}, {std::string("RedTeamScore"), std::int32_t{0}}},
                             NetworkLobby::wf);
}

// Changes only what is on screen: the start button goes, and the HUD, nitro button, chat and team
// scores appear. Each part may be absent and is then skipped.
void GameSession::StartMultiGame() {
    GUIManager* hud = GUIManager::instance();
    if (hud) hud->showGUI(true);
    SetShown(startMultButton.get(), false);
    CarControls* controls = CarControls::instance.get();
    if (controls && controls->nosButton) controls->nosButton->gameObject()->SetActive(true);
    if (hud) SetShown(hud->chatbutton.get(), true);
    if (hud) SetShown(hud->hangoutChat.get(), true);   // the room's chat
    SetShown(teamScoreObject.get(), true);
}
