#include "session/arena/GoToFirstScene.h"

#include <string>

#include "core/Debug.h"
#include "engine/Time.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "session/GameSession.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"

engine::Ref<GoToFirstScene> GoToFirstScene::instance;

GoToFirstScene::GoToFirstScene() {
    RegisterMessage("OnExit", &GoToFirstScene::OnExit);
    RegisterMessage("OnPress", &GoToFirstScene::OnPress);
    RegisterMessage("AskToExit", &GoToFirstScene::AskToExit);
}

void GoToFirstScene::OnStart() { session = GameSession::Instance; }

void GoToFirstScene::OnPress(bool isPressed) {
    if (isPressed) GuiManager::ShowInGameExitConfirmation(gameObject());
}

void GoToFirstScene::OnExit() {
    ++exits;
    Debug::Log("GoToFirstScene : OnExit");
    if (!session) session = GameSession::Instance;
    if (!NetworkLobby::IsMultiplayer()) {
        // The single-player exit as it stands: the garage through the loading screen.
        if (GameSession* s = session.get()) s->exitProperly = true;
        engine::Time::SetTimeScale(1.0f);
        ProgressLoadingLevel::loadLevel(NetworkChecker::sceneToLoad(), false);
        // The journal held back for the session goes out again, the start's fuel with it.
        GameData::SessionClosedByUser();
        return;
    }
    GameSession* s = session.get();
    if (s) {
        s->exitProperly = true;
        s->RegisterStats();
    }
    AdManager::ShowGameExitAd();
    platform::RoomClient& client = NetworkLobby::Client();
    NetworkLobby* lobby = NetworkLobby::Get();
    if (lobby && InitializeMultiplayerTimeTrialMode::instance && s && !s->isGameOver && client.InRoom())
        lobby->IgnoreRooms.push_back(client.RoomName());
    client.RemoveBufferedCalls(client.LocalPlayer().actor);
    engine::Time::SetTimeScale(1.0f);
    client.Disconnect();
    GameData::SessionClosedByUser();
}
