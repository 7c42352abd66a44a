/*
 * Creates multiplayer rooms from menu buttons and takes the player online before the create-room
 * screen opens. The host button's connect() waits for the region search, connects, and then shows
 * the screen. Its createRoom() stores the room settings in the preferences and attaches a
 * PhotonCreateRoomButton to its own object. That component runs the lobby's creation routine,
 * which gets the track from those preferences, and then sends the success message back to the host
 * button by name.
 */
#include "multiplayer/PhotonCreateRoomButton.h"

#include "car/vehicle/CarVisuals.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "garage/CameraRotate.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonShowAllRoomsButton.h"
#include "platform/RoomClient.h"
#include "ui/GuiManager.h"

namespace {

constexpr const char* kCreateConnect = "connect";
constexpr const char* kCreateMenu = "photon_multiplayer_menu";
constexpr const char* kCreatePlayers = "photon_multiplayer_players";
constexpr const char* kCreatePageName = "photon_CreateRoom";

} // namespace

// ---- the creation request

PhotonCreateRoomButton::PhotonCreateRoomButton() { RegisterMessage("OnPress", &PhotonCreateRoomButton::OnPress); }

// The fields are filled before OnPress, because the routine it starts uses sender and onSucceed.
// Each call adds another component, and a null sender gives nullptr.
PhotonCreateRoomButton* PhotonCreateRoomButton::Create(engine::GameObject* sender, const std::string& onFinishCall,
                                                       const std::string& onFailCall) {
    if (!sender) return nullptr;
    auto* button = sender->AddComponent<PhotonCreateRoomButton>();
    button->sender = sender;
    button->onSucceed = onFinishCall;
    button->onFailed = onFailCall;
    button->OnPress(true);
    return button;
}

void PhotonCreateRoomButton::OnPress(bool isPressed) {
    if (!isPressed) return;
    PlayerPrefsWrapper::SetInt("A9", 1);
    StartRoutine(CreateRoom());
}

engine::Routine PhotonCreateRoomButton::CreateRoom() {
    NetworkLobby* lobby = NetworkLobby::Get();
    if (!lobby) {
        Debug::LogError("PhotonCreateRoomButton: no online controller");
        co_return;
    }
    // The creation routine is started on the lobby, and this one resumes when it finishes; only
    // then is requested set and the sender told.
    co_await lobby->StartRoutine(lobby->Create_Room(PlayerPrefsWrapper::GetString("gameTrack", "")));
    requested = true;
    // A failed creation reaches the screens through the room service's callbacks.
    if (sender && !onSucceed.empty()) sender->SendMessage(onSucceed, engine::SendMessageOptions::DontRequireReceiver);
}

// sender is the one object reference here; the callbacks are kept as message names and need no
// remapping.
void PhotonCreateRoomButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(sender); }

// ---- the create tab

PhotonCreateHostButton::PhotonCreateHostButton() {
    RegisterMessage("OnPress", &PhotonCreateHostButton::OnPress);
    RegisterMessage("createRoom", &PhotonCreateHostButton::createRoom);
    RegisterMessage("createMultiplayerSucceed", &PhotonCreateHostButton::createMultiplayerSucceed);
    RegisterMessage("createMultiplayerFailed", &PhotonCreateHostButton::createMultiplayerFailed);
    RegisterRoutine(kCreateConnect, &PhotonCreateHostButton::connect);
}

void PhotonCreateHostButton::OnCreate() { instance = this; }

void PhotonCreateHostButton::OnDestroyed() {
    // Another button may have taken over instance since, and its reference must not be cleared.
    if (instance.get() == this) instance = nullptr;
}

void PhotonCreateHostButton::OnPress(bool isPressed) {
    if (!isPressed) return;
    PlayerPrefsWrapper::SetString("RoomType", "");
    // Pressing again restarts the attempt, so two connect loops never run side by side from this
    // button.
    StopRoutine(kCreateConnect);
    StartRoutine(kCreateConnect);
}

// Each pass of the outer loop is one full attempt: wait for the region search, connect, then poll
// once a second. A cancelled attempt starts again from the top, and only a connected client
// reaches the screen change and co_return.
engine::Routine PhotonCreateHostButton::connect() {
    auto& client = GameRoomService::Client();
    for (;;) {
        GuiManager::ShowConnectingSmallIcon(10.0f);
        // The room list button has a routine of the same name; it is stopped so that it does not
        // compete with this one.
        if (auto* rooms = PhotonShowAllRoomsButton::Instance.get()) rooms->StopRoutine(kCreateConnect);
        float waited = 0.0f;
        while (NetworkLobby::FindingBestRegion) {
            waited += engine::Time::deltaTime();
            // Frame times are summed until they exceed 2 seconds. With 0.5 s frames the sum 2.0
            // still waits and 2.5 gives up. The search is then restarted in the background, and
            // connecting goes ahead without waiting for it.
            if (waited > kRegionSearchLimit) {
                NetworkLobby::FindingBestRegion = false;
                if (auto* lobby = NetworkLobby::Get()) {
                    lobby->StopRoutine("FindBestRegion");
                    lobby->StartRoutine("FindBestRegion");
                }
                break;
            }
            co_await engine::NextFrame();
        }
        NetworkLobby::Connect();
        bool restart = false;
        while (!client.IsConnected()) {
            co_await engine::WaitForSeconds(1.0f);
            Debug::Log(platform::StateName(client.State()));
            // The progress icon is removed before the restart, because the next pass shows a new
            // one.
            if (NetworkLobby::RequireConnection()) {
                Debug::Log("connect canceled");
                GuiManager::DestroyLastProgress();
                restart = true;
                break;
            }
        }
        if (restart) continue;   // no limit on attempts
        GuiManager::DestroyLastProgress();
        PlayerPrefsWrapper::SetString("gameType", "multiplayer");
        GuiManager::SetGui(kCreatePageName, kCreateMenu);
        if (CameraRotate::instance) CameraRotate::instance->DisableRotating = 1000.0f;
        co_return;
    }
}

void PhotonCreateHostButton::createRoom() {
    CarVisuals::tyreBurstable = false;
    // The track has to be stored before Create, since CreateRoom() reads gameTrack back from the
    // preferences.
    PlayerPrefsWrapper::SetString("gameTrack", "SoccerDrift");
    PlayerPrefsWrapper::SetInt("multiplayerMaxPlayers", 6);
    PlayerPrefsWrapper::Save();
    PlayerPrefsWrapper::SetInt("gameTime", 420);
    PhotonCreateRoomButton::Create(gameObject(), "createMultiplayerSucceed", "createMultiplayerFailed");
}

// Runs once the creation routine has finished; a room that fails is reported through the service
// callbacks instead.
void PhotonCreateHostButton::createMultiplayerSucceed() { GuiManager::PushGui(kCreatePlayers, kCreateMenu); }
