/*
 * Leaves the current room on a press or when the button is destroyed, and reacts to room-service
 * callbacks while it is active. Connection, authentication, create and join failures all end in
 * fail(), which leaves the room, opens the room list and removes the loading progress.
 * isPressedByUser ties the paths together: once set, leaving no longer opens the room list and
 * destruction does not leave a second time.
 */
#include "multiplayer/PhotonButtonMultiplayerEnd.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonShowAllRoomsButton.h"
#include "platform/RoomClient.h"
#include "race_view/hud/EveryplayManager.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingMultiLevel.h"

namespace {

void PressRoomList() {
    if (auto* rooms = PhotonShowAllRoomsButton::Instance.get())
        rooms->gameObject()->SendMessage("OnPress", engine::Value(true), engine::SendMessageOptions::DontRequireReceiver);
}

} // namespace

PhotonButtonMultiplayerEnd::PhotonButtonMultiplayerEnd() { RegisterMessage("OnPress", &PhotonButtonMultiplayerEnd::OnPress); }

// registered_ is not copied and starts false, so a copy has to register itself through
// OnActivated.
PhotonButtonMultiplayerEnd::PhotonButtonMultiplayerEnd(const PhotonButtonMultiplayerEnd& other)
    : engine::Behaviour(other), platform::ConnectionCallbacks(), platform::MatchmakingCallbacks(),
      isPressedByUser(other.isPressedByUser) {}

void PhotonButtonMultiplayerEnd::OnActivated() {
    auto& client = GameRoomService::Client();
    // Each callback interface is a separate base and is added as its own target; OnDeactivated
    // removes them with the same casts.
    client.AddCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
    client.AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    registered_ = true;
}

void PhotonButtonMultiplayerEnd::OnDeactivated() {
    // OnDestroyed calls this as well, so a second run has to do nothing.
    if (!registered_) return;
    registered_ = false;
    // Game() can return null, in which case there is no client left to unregister from.
    if (auto* client = platform::RoomClient::Game()) {
        client->RemoveCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    }
}

void PhotonButtonMultiplayerEnd::OnPress(bool isPressed) {
    if (!isPressed) return;
    isPressedByUser = true;
    auto& client = GameRoomService::Client();
    if (client.InRoom()) client.LeaveRoom();
}

void PhotonButtonMultiplayerEnd::fail() {
    auto& client = GameRoomService::Client();
    if (client.InRoom()) client.LeaveRoom();
    PressRoomList();
    ProgressLoadingMultiLevel::DoDestroy();
}

void PhotonButtonMultiplayerEnd::OnDisconnected(platform::DisconnectCause) { fail(); }
void PhotonButtonMultiplayerEnd::OnCustomAuthenticationFailed(const std::string&) { fail(); }
void PhotonButtonMultiplayerEnd::OnCreateRoomFailed(int, const std::string&) { fail(); }

void PhotonButtonMultiplayerEnd::OnJoinRoomFailed(int, const std::string&) {
    GuiManager::ShowFailedToJoinRoom();
    fail();
}

void PhotonButtonMultiplayerEnd::OnLeftRoom() {
    if (EveryplayManager::EnableEveryplay && EveryplayManager::EnableInMultiplayer) EveryplayManager::StopRecord();
    // After a press the room list is not opened from here.
    if (isPressedByUser) return;
    Debug::Log("ButtonMultiplayerEnd : OnDisconnectedFromServer ");
    PressRoomList();
}

void PhotonButtonMultiplayerEnd::OnDestroyed() {
    // Unregisters before leaving, so the leave started below does not call back into an object
    // being destroyed.
    OnDeactivated();
    if (isPressedByUser) return;
    auto* lobby = NetworkLobby::Get();
    // In these two lobby states the screen closes because a match is starting or connecting, and
    // the room has to be kept.
    if (!lobby || lobby->state == "DoStartGame" || lobby->state == "DoConnect") return;
    OnPress(true);
}
