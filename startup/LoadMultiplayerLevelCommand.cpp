/*
 * Starts an online match through the lobby and undoes it by going back to the garage scene. Each
 * static Load creates its own command type through LoadWith, which sets the level and calls Do;
 * DoStart then moves the NetworkLobby to "DoStartGame".
 */
#include "startup/LoadMultiplayerLevelCommand.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "startup/Manager.h"
#include "startup/NetworkChecker.h"

template <class T>
void LoadMultiplayerLevelCommand::LoadWith(const std::string& level) {
    Debug::Log("LoadMenuCommand : Load start  level : " + level);
    if (T* command = NewCommandObject<T>()) {
        command->level = level;
        command->Do();
    }
    // Logged even when no command could be created, and it does not mean that a scene is ready.
    Debug::Log("LoadMenuCommand : Load finished  level : " + level);
}

void LoadMultiplayerLevelCommand::Load(const std::string& level) { LoadWith<LoadMultiplayerLevelCommand>(level); }

void LoadPhotonLevelCommand::Load(const std::string& level) { LoadWith<LoadPhotonLevelCommand>(level); }

void LoadMultiplayerLevelCommand::DoStart() {
    undoOnEscape = false;
    Command::Do();
    auto* lobby = engine::FindObjectOfType<NetworkLobby>();
    if (!lobby) {
        Debug::LogError("LoadMenuCommand : no NetworkLobby for level " + level);
        return;
    }
    lobby->NextState("DoStartGame");
}

// Beyond the shared start, this reports the local player as "ready" to the lobby, which
// LoadPhotonLevelCommand leaves out. Without a lobby the report is skipped.
void LoadMultiplayerLevelCommand::Do() {
    DoStart();
    if (auto* lobby = engine::FindObjectOfType<NetworkLobby>())
        lobby->SetPlayerInfo(GameRoomService::Client().LocalPlayer().actor, PlayerPrefsWrapper::GetString("playerName", ""),
                             "ready");
}

void LoadPhotonLevelCommand::Do() { DoStart(); }

void LoadMultiplayerLevelCommand::UnDo() {
    Command::UnDo();
    const std::string garage = NetworkChecker::sceneToLoad();
    if (Manager* m = manager()) m->RemoveAllCommandsAfterScene(garage);
    engine::SceneManager::LoadScene(garage);
    GameRoomService::Client().Disconnect();
}

// Completes whichever direction is under way; in other states a ready scene is ignored.
void LoadMultiplayerLevelCommand::_OnSceneReady() {
    if (state == CommandState::UnDo) OnUndoDone();
    else if (state == CommandState::Do) OnDone();
}

Command* LoadMultiplayerLevelCommand::Clone() {
    auto* copy = NewCommandObject<LoadMultiplayerLevelCommand>();
    if (!copy) return nullptr;
    copy->CloneBaseFrom(*this);
    // The level belongs to this class, not to Command, so it is copied separately from the base
    // part.
    copy->level = level;
    return copy;
}
