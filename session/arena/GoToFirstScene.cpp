/*
 * Takes the player out of a running race. A press only opens the confirmation; OnExit does the
 * leaving: it settles the session's stats first, then either loads the next scene offline or,
 * online, shows an ad, tidies up the room and disconnects.
 */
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
    // The session may not have existed when OnStart ran, so it is looked up again.
    if (!session) session = GameSession::Instance;
    GameSession* s = session.get();
    if (s) {
        s->exitProperly = true;
        // Once per round: after game over the results are already with the profile.
        s->RegisterStats();
    }
    if (!NetworkLobby::IsMultiplayer()) {
        engine::Time::SetTimeScale(1.0f);
        ProgressLoadingLevel::loadLevel(NetworkChecker::sceneToLoad(), false);
        GameData::SessionClosedByUser();
        return;
    }
    AdManager::ShowGameExitAd();
    platform::RoomClient& client = NetworkLobby::Client();
    NetworkLobby* lobby = NetworkLobby::Get();
    // Only a time-trial room left before game over goes on the ignore list. Its name is read while
    // the client is still in the room.
    if (lobby && InitializeMultiplayerTimeTrialMode::instance && s && !s->isGameOver && client.InRoom())
        lobby->IgnoreRooms.push_back(client.RoomName());
    // Needs the connection, so it comes before Disconnect.
    client.RemoveBufferedCalls(client.LocalPlayer().actor);
    engine::Time::SetTimeScale(1.0f);
    client.Disconnect();
    GameData::SessionClosedByUser();
}
