// The invite rows in a room: inviting a club writes the room's blue team once, forwarded to the
// room service's web hooks, redraws the invite list and never asks the game server.
#include <gtest/gtest.h>

#include "QuickPlayFixture.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/JoinedPlayersGUI.h"
#include "multiplayer/RoomExt.h"
#include "social/InviteItem.h"

class TeamInviteRows : public QuickPlayFixture {
protected:
    void MakeRoom() {
        client->appVersion = "23.0";
        client->ConnectToRegion("eu");
        ASSERT_TRUE(StepUntil([&] { return client->State() == platform::ClientState::ConnectedToMasterServer; }));
        platform::RoomOptions options;
        options.maxPlayers = 6;
        options.customRoomProperties = {{std::string("version"), NetworkLobby::version},
                                        {std::string("RedTeamName"), std::string("5")},
                                        {std::string("BlueTeamName"), std::string("???")}};
        client->CreateRoom("challenge", options);
        ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
        Step(2);
    }
};

TEST_F(TeamInviteRows, InvitingAClubMakesItTheBlueTeamOnce) {
    MakeRoom();
    if (HasFatalFailure()) return;
    auto* screenGo = engine::GameObject::Create("Players");
    screenGo->SetActive(false);
    auto* screen = screenGo->AddComponent<JoinedPlayersGUI>();
    JoinedPlayersGUI::instance = screen;
    screen->refreshList = false;

    auto* go = engine::GameObject::Create("InviteItem");
    auto* row = go->AddComponent<InviteItem>();
    auto* invite = engine::GameObject::Create("Invite");
    invite->transform()->SetParent(go->transform(), false);
    auto club = std::make_shared<InviteData>();
    club->id = "7";
    club->name = "Sharks";
    club->isClub = true;
    club->imageDownloading = true;   // its picture asked for already
    row->Setup(club, 0);
    EXPECT_TRUE(invite->activeSelf());   // a club is never "in the room"
    auto* requests = RequestManager::Instance();
    const std::size_t asked = requests ? requests->requests.size() + requests->done.size() : 0;
    row->OnInvite();
    Step(3);
    EXPECT_EQ(RoomInfoExt::BlueTeamName(), "7");
    EXPECT_EQ(RoomInfoExt::RedTeamName(), "5");
    EXPECT_TRUE(club->hasInvited);
    EXPECT_FALSE(invite->activeSelf());
    EXPECT_TRUE(screen->refreshList);
    EXPECT_EQ(row->wf, NetworkLobby::wf);
    EXPECT_EQ(requests ? requests->requests.size() + requests->done.size() : 0, asked);   // nothing for the game server
    // The entry's record remembers the invitation: a redraw keeps the control hidden.
    row->Setup(club, 0);
    EXPECT_FALSE(invite->activeSelf());
    JoinedPlayersGUI::instance = nullptr;
}
