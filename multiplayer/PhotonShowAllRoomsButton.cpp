/*
 * Takes the player from a tab press to the room list by way of the connect routine: leave the
 * current room, wait for the region search, connect, enter the lobby, open the screen. A press
 * zeroes the start count and replaces a running attempt. When the connection has to be made anew,
 * Restart begins the routine again with the count kept, until the limit shows an error.
 */
#include "multiplayer/PhotonShowAllRoomsButton.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "ui/GuiManager.h"
#include "ui/MenuWidgets.h"

namespace {

constexpr const char* kRoomsConnect = "connect";
constexpr const char* kRoomsHosts = "photon_multiplayer_hosts";
constexpr const char* kRoomsMenu = "photon_multiplayer_menu";
constexpr const char* kRoomsPlayers = "photon_multiplayer_players";

void LogRoomsState(const platform::RoomClient& client) { Debug::Log(platform::StateName(client.State())); }

} // namespace

PhotonShowAllRoomsButton::PhotonShowAllRoomsButton() {
    RegisterMessage("OnPress", &PhotonShowAllRoomsButton::OnPress);
    RegisterMessage("ForcePress", &PhotonShowAllRoomsButton::ForcePress);
    RegisterRoutine(kRoomsConnect, &PhotonShowAllRoomsButton::connect);
}

void PhotonShowAllRoomsButton::OnCreate() { Instance = this; }

void PhotonShowAllRoomsButton::OnActivated() {
    // The cast picks the callbacks base of this object; the removal uses the same cast, so both
    // pass the same pointer.
    GameRoomService::Client().AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
}

void PhotonShowAllRoomsButton::OnDeactivated() {
    if (auto* client = platform::RoomClient::Game())
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
}

void PhotonShowAllRoomsButton::Restart() {
    Debug::LogWarning("connect canceled");
    GuiManager::DestroyLastProgress();
    // Called from inside connect, which must return straight after, or the old attempt would go on
    // beside the new one.
    StartRoutine(kRoomsConnect);   // the next attempt; the count goes on
}

void PhotonShowAllRoomsButton::OnJoinedRoom() { UIClickParentLocker::clearClick(gameObject()); }

void PhotonShowAllRoomsButton::OnPress(bool isPressed) {
    if (isPressed) ForcePress();
}

void PhotonShowAllRoomsButton::ForcePress() {
    retriesCount = 0;
    // Stopping by name keeps a second press from running two attempts side by side.
    StopRoutine(kRoomsConnect);
    StartRoutine(kRoomsConnect);
}

engine::Routine PhotonShowAllRoomsButton::connect() {
    auto& client = GameRoomService::Client();
    client.appVersion = NetworkLobby::photonVersion();
    // Counted before any work: a press sets 0, the first start makes it 1, so 15 starts can try to
    // connect and the next one reports failure.
    if (++retriesCount >= kMaxStarts) {
        retriesCount = 0;
        GuiManager::DestroyLastProgress();
        GuiManager::ShowCustomLabelMesasge("Unable to connect.", engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        co_return;
    }
    if (client.InRoom()) {
        // The players screen belongs to the room being left, so it goes before the room does.
        if (auto* screen = engine::GameObject::Find(kRoomsPlayers)) engine::DestroyImmediate(screen);
        client.LeaveRoom();
    }
    GuiManager::ShowConnectingSmallIcon(10.0f);
    float waited = 0.0f;
    // A search still running after two seconds is started afresh, and the loop is left without its
    // result, so a slow search delays the connection but does not block it.
    while (NetworkLobby::FindingBestRegion) {
        waited += engine::Time::deltaTime();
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
    while (!client.IsConnected()) {
        co_await engine::WaitForSeconds(1.0f);
        LogRoomsState(client);
        if (NetworkLobby::RequireConnection()) {
            Restart();
            co_return;
        }
    }
    // Either state ends the wait: the master server, from which the lobby can be joined, or a
    // lobby already entered, in which case the join below is skipped.
    while (client.State() != platform::ClientState::ConnectedToMasterServer && !client.InLobby())
        co_await engine::WaitForSeconds(0.2f);
    if (!client.InLobby()) client.JoinLobby();
    // Polled once a second like the connection above, and with the same way back through Restart.
    while (!client.InLobby()) {
        co_await engine::WaitForSeconds(1.0f);
        LogRoomsState(client);
        if (NetworkLobby::RequireConnection()) {
            Restart();
            co_return;
        }
    }
    GuiManager::DestroyLastProgress();
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    GuiManager::PushGui(kRoomsHosts, kRoomsMenu);
}
