/*
 * Loads scenes in answer to button messages, either by name or as a free drive along a given path.
 * The difficulty variant logs an error and disables itself when it starts.
 */
#include "menus/LoadTrack.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/SceneManager.h"
#include "replay/GameManager.h"

LoadTrack::LoadTrack() {
    RegisterMessage("loadTrackWithPath", &LoadTrack::loadTrackWithPath);
    RegisterMessage("loadLevel", &LoadTrack::loadLevel);
}

void LoadTrack::loadTrackWithPath(std::string pathName) {
    Debug::Log("pathname: " + pathName);
    // The path and the mode are set before the load, so both are in place when the new scene
    // starts.
    PlayerPrefsWrapper::SetString("PathToLoad", pathName);
    GameManager::SetMode("free");   // a path is driven freely
    engine::SceneManager::LoadScene(TrackName);
}

void LoadTrack::loadLevel(std::string levelName) { engine::SceneManager::LoadScene(levelName); }

LoadLevelWithDifficulty::LoadLevelWithDifficulty() {
    RegisterMessage("loadLevelWithDifficulty", &LoadLevelWithDifficulty::loadLevelWithDifficulty);
}

void LoadLevelWithDifficulty::OnStart() {
    Debug::LogError("prepare to delete. should i keep this ");
    SetEnabled(false);
}
