// NetworkLobby: the named-state machine and its plain states.
#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"

void NetworkLobby::RegisterStates() {
    RegisterRoutine("InitState", &NetworkLobby::InitState);
    RegisterRoutine("EndState", &NetworkLobby::EndState);
    RegisterRoutine("DoHostState", &NetworkLobby::DoHostState);
    RegisterRoutine("DoStartGame", &NetworkLobby::DoStartGame);
    RegisterRoutine("FindBestRegion", &NetworkLobby::FindBestRegion);
    RegisterMessage("InitState_OnExit", &NetworkLobby::InitState_OnExit);
    // FindBestRegion is registered as a routine but is not listed here, so NextState will not
    // start it; CancelRegionSearch does, by name.
    stateNames_ = {"InitState", "EndState", "DoHostState", "DoStartGame"};
}

// Leaves the old state before entering the new: its _OnExit handler runs first, then its routine
// stops. Naming the current state again runs the handler and restarts the routine.
void NetworkLobby::NextState(const std::string& stateName) {
    const std::string& name = gameObject()->name();
    if (state == stateName) Debug::LogWarning("Object " + name + " is already in " + stateName + " state ");
    if (!state.empty() && HasMessage(state + "_OnExit")) ReceiveMessage(state + "_OnExit", {});
    if (!state.empty()) StopRoutine(state);
    // Set before the name is checked, so an unlisted name is kept in state with no routine started
    // for it.
    state = stateName;
    if (std::find(stateNames_.begin(), stateNames_.end(), stateName) == stateNames_.end()) {
        Debug::LogWarning("state " + stateName + " for object " + name + " is not found ");
        return;
    }
    StopRoutine(stateName);
    StartRoutine(stateName);
}

void NetworkLobby::InitState_OnExit() { Debug::Log("InitState_onExit"); }

engine::Routine NetworkLobby::InitState() {
    serverStarted = false;
    isLoading = false;
    timeAtServerStart = -1.0f;
    Debug::Log("InitState");
    co_await engine::WaitForSeconds(0.5f);
    Disconnect();
    // Keeps the routine alive with nothing to do until NextState stops it; EndState instead runs
    // to its end.
    for (;;) co_await engine::WaitForSeconds(5.0f);
}

engine::Routine NetworkLobby::EndState() {
    co_await engine::WaitForSeconds(0.1f);
    serverStarted = false;
    Debug::Log("EndState");
    Disconnect();
}

engine::Routine NetworkLobby::DoHostState() { co_await engine::NextFrame(); }
