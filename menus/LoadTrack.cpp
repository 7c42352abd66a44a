#include "menus/LoadTrack.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/SceneManager.h"

LoadTrack::LoadTrack() {
    RegisterMessage("loadTrackWithPath", &LoadTrack::loadTrackWithPath);
    RegisterMessage("loadLevel", &LoadTrack::loadLevel);
}

void LoadTrack::loadTrackWithPath(std::string pathName) {
    Debug::Log("pathname: " + pathName);
    PlayerPrefsWrapper::SetString("PathToLoad", pathName);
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
