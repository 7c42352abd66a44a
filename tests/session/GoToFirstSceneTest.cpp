// The in-race exit: online it disconnects, dropping the player's buffered calls, and keeps
// matchmaking out of a room whose match still plays; a press asks for confirmation first.
#include <gtest/gtest.h>

#include <algorithm>

#include "OnlineSessionFixture.h"
#include "engine/GameObject.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/GameData.h"
#include "startup/NetworkChecker.h"
#include "ui/ProgressLoadingLevel.h"
#include "session/arena/GoToFirstScene.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

namespace {

class GoToFirstScene : public OnlineSessionFixture {};

TEST_F(GoToFirstScene, LeavingAPlayingMatchIgnoresItsRoomButNotAfterGameOver) {
    for (bool over : {false, true}) {
        SCOPED_TRACE(over ? "over" : "playing");
        Peer& ann = AddPeer("ann", "id-a");
        Game("me", "id-me");
        Meet({ann.client.get(), game.get()}, 4);
        BuildSession();
        session->gameObject()->AddComponent<InitializeMultiplayerTimeTrialMode>();
        auto* lobby = engine::GameObject::Create("Lobby")->AddComponent<NetworkLobby>();
        lobby->IgnoreRooms.clear();
        auto* exit = engine::GameObject::Create("Exit")->AddComponent<::GoToFirstScene>();
        Step(2);
        session->isGameOver = over;
        exit->gameObject()->SendMessage("OnExit");
        Step(3);
        EXPECT_TRUE(session->exitProperly);
        EXPECT_FALSE(game->InRoom());
        const bool ignored = std::find(lobby->IgnoreRooms.begin(), lobby->IgnoreRooms.end(), "r") != lobby->IgnoreRooms.end();
        EXPECT_EQ(ignored, !over);
        TearDown();
        SetUp();
    }
}

TEST_F(GoToFirstScene, LeavingOfflineLoadsTheGarageAndRecordsTheClosedSession) {
    BuildSession();
    session->gameType = GameSession::GameType::Single;
    auto* exit = engine::GameObject::Create("Exit")->AddComponent<::GoToFirstScene>();
    Step(2);
    ProgressLoadingLevel::requests.clear();
    GameData::Enable = true;
    GameData* profile = GameData::Current();
    ASSERT_TRUE(profile);
    const std::size_t queued = profile->QueuedActions();
    exit->gameObject()->SendMessage("OnExit");
    EXPECT_TRUE(session->exitProperly);
    ASSERT_FALSE(ProgressLoadingLevel::requests.empty());
    EXPECT_EQ(ProgressLoadingLevel::requests.back().levelName, NetworkChecker::sceneToLoad());
    EXPECT_EQ(profile->QueuedActions(), queued + 1);
}

} // namespace
