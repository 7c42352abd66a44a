#include <string>

#include "core/Debug.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/NetworkView.h"

void NetworkLobby::NextState(const std::string& stateName) {
    const std::string& name = gameObject()->name();
    if (state == stateName) Debug::LogWarning("Object " + name + " is already in " + stateName + " state ");
    if (!state.empty() && HasMessage(state + "_OnExit")) ReceiveMessage(state + "_OnExit", {});
    if (!state.empty()) StopRoutine(state);
    state = stateName;
    // No state routines exist yet; the online controller adds them.
    Debug::LogWarning("state " + stateName + " for object " + name + " is not found ");
}

void NetworkLobby::SetPlayerInfo(int, const std::string& name, const std::string& playerState) {
    auto& client = GameRoomService::Client();
    const platform::ActorRef local{client.LocalPlayer().actor};
    client.Call(View().view, "setPlayerInfo", platform::RoomClient::Target::AllBuffered, {local, name, playerState});
}

void NetworkLobby::OnLevelLoaded() {
    ++levelLoadedCalls;
    auto& client = GameRoomService::Client();
    if (!client.IsConnected()) return;
    client.SetReceiving(10, true);
    client.SetQueuePaused(false);
}
