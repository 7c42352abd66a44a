#include <string>

#include "core/Debug.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomConnectionStub.h"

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
    const auto& local = platform::RoomConnectionStub::localPlayer();
    platform::RoomConnectionStub::CallAllBuffered("setPlayerInfo", {std::to_string(local.actor), name, playerState});
}

void NetworkLobby::OnLevelLoaded() {
    ++levelLoadedCalls;
    if (!platform::RoomConnectionStub::IsConnected()) return;
    platform::RoomConnectionStub::SetReceiving(10, true);
    platform::RoomConnectionStub::SetQueuePaused(false);
}
