// The my-club page follows the player into a member's room: a game already running there loads
// its level at once, a room still waiting keeps the player in it.
#include <gtest/gtest.h>

#include <string>

#include "QuickPlayFixture.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "social/MyClub.h"

namespace {

class ClubRoomFollow : public QuickPlayFixture {};

TEST_F(ClubRoomFollow, ARunningGameLoadsItsTrackAndAWaitingRoomKeepsThePlayer) {
    const struct {
        const char* room;
        bool started;
        const char* guiState;
        bool loads;
    } cases[] = {{"waiting", false, "Club", false}, {"other", true, "", false}, {"running", true, "Club", true}};
    auto* page = engine::GameObject::Create("MyClub")->AddComponent<MyClub>();
    (void)page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        lobby->serverStarted = false;
        auto& host = HostRoom(c.room, 8, PlayingRoom());
        host.SetPlayerProperties(host.LocalPlayer().actor, {{std::string("gameStarted"), c.started}});
        host.SetRoomProperties({{std::string("gameTrack"), std::string("TrackOne")}});
        Step(3);
        NetworkLobby::guiState = c.guiState;
        client->appVersion = "23.0";
        if (!client->IsConnected()) client->ConnectToRegion("eu");
        ASSERT_TRUE(StepUntil([&] { return client->IsConnectedAndReady() && !client->InRoom(); }));
        client->JoinRoom(c.room);
        ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
        Step(3);
        EXPECT_EQ(lobby->serverStarted, c.loads);
        if (c.loads) {
            EXPECT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "TrackOne"; }, 30.0));
            return;   // the rest is the online race's
        }
        client->LeaveRoom();
        ASSERT_TRUE(StepUntil([&] { return !client->InRoom() && client->IsConnectedAndReady(); }));
    }
}

} // namespace
