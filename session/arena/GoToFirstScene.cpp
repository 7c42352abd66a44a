#include "session/arena/GoToFirstScene.h"

#include "core/Debug.h"
#include "profile/GameData.h"
#include "engine/Time.h"
#include "startup/NetworkChecker.h"
#include "ui/ProgressLoadingLevel.h"

GoToFirstScene::GoToFirstScene() { RegisterMessage("OnExit", &GoToFirstScene::OnExit); }

void GoToFirstScene::OnExit() {
    ++exits;
    Debug::Log("GoToFirstScene : OnExit");
    engine::Time::SetTimeScale(1.0f);
    ProgressLoadingLevel::loadLevel(NetworkChecker::sceneToLoad(), false);
    // The journal held back for the session goes out again, the start's fuel with it.
    GameData::SessionClosedByUser();
}
