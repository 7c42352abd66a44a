/*
 * Plays several clients in one room and checks who may write a player's team and switch off a
 * side's computer drivers, and how rally times are ranked. Peers send their wishes as remote
 * calls, the master decides, and the outcome is read back from a chosen client's copy of the room.
 * Writes need time to travel between clients, so the helpers step the network before a result is
 * read.
 */
#include <gtest/gtest.h>

#include "QuickPlayFixture.h"
#include "core/ConfigFile.h"
#include "multiplayer/RoomExt.h"
#include "platform/RoomView.h"

namespace {

using platform::ActorRef;
using Target = platform::RoomClient::Target;

// Four playing seats make two a side. MakeRoom opens the room itself for six, so a third red
// request meets the side's limit and not the room's.
PropertyTable TeamRoom() {
    return {{std::string("version"), 1.0}, {std::string("MaxPlayers"), std::int32_t{4}}};
}

// Reads the team from one client's copy, which shows whether a write has spread. -1 means that
// client does not know the actor; 0 is a known player without a team.
std::int32_t TeamOf(platform::RoomClient& seenBy, std::int32_t actor) {
    const platform::RoomPlayer* p = seenBy.Player(actor);
    return p ? PlayerExt::Team(*p) : -1;
}

} // namespace

class RoomTeams : public QuickPlayFixture {
protected:
    // The game's client makes the room and is its master.
    void MakeRoom(PropertyTable props) {
        client->appVersion = "23.0";
        client->ConnectToRegion("eu");
        ASSERT_TRUE(StepUntil([&] { return client->State() == platform::ClientState::ConnectedToMasterServer; }));
        platform::RoomOptions options;
        options.maxPlayers = 6;
        options.customRoomProperties = props;
        client->CreateRoom("teams", options);
        ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
        // The controller writes its own keys as the room opens: the test's come after.
        Step(2);
        client->SetRoomProperties(props);
        Step(2);
        lobby->View();
    }
    platform::RoomClient& Joined(const std::string& nick, PropertyTable own = {}) {
        auto& peer = Peer(nick);
        own.Set(std::string("version"), NetworkLobby::version);   // the master removes other versions
        peer.LocalPlayer().customProperties = std::move(own);
        peer.JoinRoom("teams");
        // Both ends must agree before a test goes on: with three peers inside, the master's list
        // has to hold four players, itself included.
        EXPECT_TRUE(StepUntil([&] { return peer.InRoom() && client->Players().size() == peers.size() + 1; }));
        return peer;
    }
    // Target::Others leaves the sender out, so a peer's own team changes through the master's
    // answer. The steps let the call travel and the new properties come back.
    void Ask(platform::RoomClient& from, std::int32_t forActor, std::int32_t team) {
        platform::RoomView view;
        view.viewId = NetworkLobby::kViewId;
        from.Call(view, "setPlayerTeamForOthersRPC", Target::Others, {ActorRef{forActor}, team});
        Step(4);
    }
};

TEST_F(RoomTeams, TheMasterWritesTeamsWithinEachSidesSeats) {
    MakeRoom(TeamRoom());   // two seats a side
    auto& ann = Joined("ann");
    auto& bob = Joined("bob");
    auto& cy = Joined("cy");
    const std::int32_t a = ann.LocalPlayer().actor, b = bob.LocalPlayer().actor, c = cy.LocalPlayer().actor;
    Ask(ann, a, 1);
    Ask(bob, b, 1);
    EXPECT_EQ(TeamOf(cy, b), 1);
    EXPECT_EQ(PropertyOr<std::int32_t>(client->RoomProperties(), "RedPlayersCount", -1), 2);

    Ask(cy, c, 1);   // red holds two of its two seats
    EXPECT_EQ(TeamOf(*client, c), 0);
    Ask(cy, c, 2);
    EXPECT_EQ(TeamOf(*client, c), 2);
    EXPECT_EQ(TeamOf(ann, c), 2);
    EXPECT_EQ(PropertyOr<std::int32_t>(client->RoomProperties(), "BluePlayersCount", -1), 1);

    // Asking for another player is refused by the call's rule: nothing runs.
    Ask(bob, c, 1);
    // Red is full by now, so an unchanged team alone would not show which rule refused the call;
    // its name in the log is checked as well.
    EXPECT_EQ(TeamOf(*client, c), 2);
    EXPECT_TRUE(log.Contains("setPlayerTeamForOthersRPC"));
    Ask(cy, c, 7);
    EXPECT_EQ(TeamOf(*client, c), 2);
    EXPECT_TRUE(log.Contains("no such team 7"));

    // The master's own choice is applied at once; the others ignore the forwarded call.
    NetworkLobby::SetMyTeam(2);
    EXPECT_EQ(TeamOf(*client, client->LocalPlayer().actor), 2);
    Step(4);
    EXPECT_EQ(PropertyOr<std::int32_t>(client->RoomProperties(), "BluePlayersCount", -1), 2);
    EXPECT_EQ(TeamOf(ann, client->LocalPlayer().actor), 2);
}

TEST_F(RoomTeams, WhoMaySwitchATeamsComputerDrivers) {
    struct Case {
        const char* red;
        const char* blue;
        const char* mine;
        bool earlierRed;   // a player who joined before the local one plays red
        bool canRed;
    };
    // A joined player may switch red's drivers when its club is red, blue is a different, named
    // club and nobody on red joined earlier. The first case meets all of this; the others break
    // one condition each: an earlier red player, the same club twice, no blue club, and the local
    // club being blue.
    const Case cases[] = {
        {"7", "12", "7", false, true},  {"7", "12", "7", true, false}, {"7", "7", "7", false, false},
        {"7", "", "7", false, false},   {"7", "12", "12", false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string room = "club" + std::to_string(n++);
        PropertyTable props = TeamRoom();
        props.Set(std::string("RedTeamName"), std::string(c.red));
        props.Set(std::string("BlueTeamName"), std::string(c.blue));
        auto& host = HostRoom(room, 4, props);
        if (c.earlierRed) host.SetPlayerProperties(host.LocalPlayer().actor, {{std::string("FootballTeam"), std::int32_t{1}}});
        Step(2);
        NetworkLobby::PlayerTeam = c.mine;
        client->appVersion = "23.0";
        if (!client->IsConnected()) client->ConnectToRegion("eu");
        ASSERT_TRUE(StepUntil([&] { return client->State() == platform::ClientState::ConnectedToMasterServer; }));
        client->JoinRoom(room);
        ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
        EXPECT_EQ(NetworkLobby::CanEditEnableTeam1AI(), c.canRed) << room;
        // The flag reads true until a permitted player turns it off, so the first case ends with
        // false and the four refused ones stay true.
        NetworkLobby::EnableRedTeamAI(false);
        Step(3);
        EXPECT_EQ(RoomExt::EnableRedTeamAI(), !c.canRed) << room;
        client->LeaveRoom();
        ASSERT_TRUE(StepUntil([&] { return !client->InRoom() && client->IsConnectedAndReady(); }));
    }
    // The master: exactly when its club is the red team.
    NetworkLobby::PlayerTeam = "7";
    auto props = TeamRoom();
    props.Set(std::string("RedTeamName"), std::string("7"));
    MakeRoom(props);
    // These properties name no blue club, which was enough to refuse the joined player in the
    // fourth case; the master is still allowed.
    EXPECT_TRUE(NetworkLobby::CanEditEnableTeam1AI());
    EXPECT_FALSE(NetworkLobby::CanEditEnableTeam2AI());
}

TEST_F(RoomTeams, RallyRankingAndJoinedProfiles) {
    MakeRoom(TeamRoom());
    const double times[] = {3.0, 0.0, 1.0};
    std::vector<std::int32_t> actors;
    int i = 0;
    for (double t : times) {
        auto& p = Joined("p" + std::to_string(i++), {{std::string("rallytime"), t}, {std::string("ID"), std::string("u") + std::to_string(i)}});
        actors.push_back(p.LocalPlayer().actor);
    }
    // This player has no rally time at all and is left out of the ranking, while the one with 0.0
    // is listed.
    Joined("untimed");
    std::vector<std::int32_t> ranked;
    for (auto* p : NetworkLobby::GetRallyRanking()) ranked.push_back(p->actor);
    // 1 and 3 timed fastest first, then 0, all reversed.
    EXPECT_EQ(ranked, (std::vector<std::int32_t>{actors[1], actors[0], actors[2]}));

    EXPECT_TRUE(NetworkLobby::CheckJoinedPlayer("u2" + ConfigFile::kBundleSuffix));
    EXPECT_FALSE(NetworkLobby::CheckJoinedPlayer("u2_#$_com.other.game"));
    EXPECT_FALSE(NetworkLobby::CheckJoinedPlayer("u9" + ConfigFile::kBundleSuffix));
}
