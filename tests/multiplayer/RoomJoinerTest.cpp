/*
 * Runs RoomJoiner against rooms hosted by a second client, from the request through the checks to
 * the entry or the refusal. A join goes over many frames, so the tests step until the client is in
 * the room or a banner, dialog or log line appears, and then check that the current joiner is
 * gone. UseWebRooms selects the source of the room and is set before a join. The static rules for
 * joinable rooms, the room cell and the server entry are tested directly, without entering a room.
 */
#include <gtest/gtest.h>

#include "QuickPlayFixture.h"
#include "content/DialogTemplates.h"
#include "core/ConfigFile.h"
#include "engine/SceneManager.h"
#include "engine/Ping.h"
#include "multiplayer/PhotonRoomGui.h"
#include "multiplayer/PhysicalServerInformation.h"
#include "multiplayer/RoomJoiner.h"
#include "social/DriftClubManager.h"
#include "ui/GuiManager.h"

namespace {

// The version is 1.0, the session open and the password empty. There is no "MaxPlayers" here,
// which matters for the team seats of a web record.
PropertyTable Room(double version = 1.0) {
    return {{std::string("version"), version}, {std::string("sessionIsBlocked"), false},
            {std::string("room_password"), std::string()}};
}

} // namespace

class RoomJoinerTest : public QuickPlayFixture {
protected:
    // The garage scene brings the GuiManager that shows the dialogs and banners, so it is
    // registered and loaded before a test can join anything.
    void SetUp() override {
        QuickPlayFixture::SetUp();
        NetworkLobby::ResetRoomListsForTests();
        engine::SceneRegistry::Add("MainmenuGarage", [] { content::BuildSceneGuiManager(); });
        LoadNow("MainmenuGarage");
        ConfigFile::SetHasProperId(true);
    }
    void TearDown() override {
        NetworkLobby::ResetRoomListsForTests();
        QuickPlayFixture::TearDown();
    }
    // Looks for the name as a part of the object's name, and is false while there is no message.
    bool DialogIs(const std::string& name) const {
        return GuiManager::lastMsg && GuiManager::lastMsg->name().find(name) != std::string::npos;
    }
    // The player of this nickname as the host sees it.
    const platform::RoomPlayer* Seen(platform::RoomClient& host) {
        // Goes by isLocal alone and returns the first player who is not the host. That is enough
        // with a single guest; null means that nobody has arrived yet.
        for (auto* p : host.Players())
            if (!p->isLocal) return p;
        return nullptr;
    }
};

// Without the web list, an invitation joins the lobby's listing of that name.
TEST_F(RoomJoinerTest, AnInvitationJoinsTheLobbyListingAndTheHostSeesThePlayer) {
    NetworkLobby::UseWebRooms = false;
    // A leftover team is planted so that the later check can tell a cleared value from one that
    // was never set.
    NetworkLobby::PlayerTeam = "stale";
    auto props = Room();
    props.Set(std::string("room_password"), std::string("4321"));
    auto& host = HostRoom("invited", 4, props);
    RoomJoiner::Join("invited", "4321");
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(client->RoomName(), "invited");
    EXPECT_FALSE(RoomJoiner::Current());
    EXPECT_EQ(NetworkLobby::PlayerTeam, "");
    // The guest's properties reach the host after the entry itself, so the host is given a few
    // steps before it is asked.
    Step(3);
    const platform::RoomPlayer* seen = Seen(host);
    ASSERT_TRUE(seen);
    for (const char* key : {"ID", "rank", "bundle", "version"}) EXPECT_TRUE(seen->customProperties.Contains(key)) << key;
    EXPECT_FALSE(seen->customProperties.Contains("watcher"));
}

TEST_F(RoomJoinerTest, RefusalsByCause) {
    NetworkLobby::UseWebRooms = false;
    struct Case {
        const char* room;
        PropertyTable props;
        std::int32_t capacity;
        const char* banner;
    };
    auto blocked = Room();
    blocked.Set(std::string("sessionIsBlocked"), true);
    // The versions 0.5 and 2.0 lie on either side of the 1.0 that Room gives by default. In the
    // full room the one seat is taken by the host.
    const Case cases[] = {
        {"older", Room(0.5), 4, "GameIsOldVersion"},
        {"newer", Room(2.0), 4, "UpdateToJoin"},
        {"full", Room(), 1, "RoomIsFull"},
        {"ending", blocked, 4, "LessThanTwoMinutesLeft"},
    };
    for (const auto& c : cases) {
        HostRoom(c.room, c.capacity, c.props);
        // Cleared before each join, so that the banner of the previous case cannot end the wait.
        GuiManager::lastLabel = nullptr;
        RoomJoiner::Join(c.room, "");
        EXPECT_TRUE(StepUntil([&] { return BannerIs(c.banner); }, 10.0)) << c.room;
        // The banner comes before the joiner is gone, hence the extra steps.
        Step(2);
        EXPECT_FALSE(RoomJoiner::Current()) << c.room;
        EXPECT_FALSE(client->InRoom()) << c.room;
    }
    // An unknown room is reported in the log instead of on a banner, and the joiner ends there
    // too.
    RoomJoiner::Join("nowhere", "");
    EXPECT_TRUE(StepUntil([&] { return log.HasPrefix("No room found with id nowhere"); }, 10.0));
    Step(2);
    EXPECT_FALSE(RoomJoiner::Current());
}

// Goes through the ways out of the password dialog: cancelled, answered wrongly, answered rightly.
// Each begins with a new join that passes an empty password, which is what makes the joiner ask.
TEST_F(RoomJoinerTest, AProtectedRoomAsksAndTheServiceDecides) {
    NetworkLobby::UseWebRooms = false;
    auto props = Room();
    props.Set(std::string("room_password"), std::string("right"));
    HostRoom("locked", 4, props);

    // A random join never enters it.
    auto& stranger = Peer("stranger");
    stranger.JoinRandomRoom({}, 0);
    Step(3);
    EXPECT_FALSE(stranger.InRoom());

    RoomJoiner::Join("locked", "");
    ASSERT_TRUE(StepUntil([&] { return DialogIs("EnterPassword"); }, 10.0));
    // The joiner stays alive while the dialog is open. The calls below go through Current()
    // unchecked and depend on that.
    ASSERT_TRUE(RoomJoiner::Current());
    RoomJoiner::Current()->OnPasswordCancel("");
    Step(2);
    EXPECT_FALSE(RoomJoiner::Current());

    RoomJoiner::Join("locked", "");
    ASSERT_TRUE(StepUntil([&] { return DialogIs("EnterPassword"); }, 10.0));
    // The dialog is removed by the test and the answer is given to the joiner directly, so a later
    // WrongPassMessage can only come from the join attempt.
    GuiManager::DestroyLastMessage();
    RoomJoiner::Current()->OnPasswordSubmit("wrong");
    ASSERT_TRUE(StepUntil([&] { return DialogIs("WrongPassMessage"); }, 10.0));
    EXPECT_FALSE(client->InRoom());
    GuiManager::DestroyLastMessage();

    RoomJoiner::Join("locked", "");
    ASSERT_TRUE(StepUntil([&] { return DialogIs("EnterPassword"); }, 10.0));
    GuiManager::DestroyLastMessage();
    RoomJoiner::Current()->OnPasswordSubmit("right");
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }, 10.0));
    EXPECT_FALSE(DialogIs("WrongPassMessage"));
}

TEST_F(RoomJoinerTest, AWebRoomOfAnotherRegionIsJoinedThere) {
    NetworkLobby::UseWebRooms = true;
    HostRoom("far", 4, Room());
    // Set before connecting, so that the connection is made under the lobby's version.
    client->appVersion = NetworkLobby::photonVersion();
    // The client is first settled in eu while the record says us, so the join can succeed only by
    // changing the region.
    client->ConnectToRegion("eu");
    ASSERT_TRUE(StepUntil([&] { return client->State() == platform::ClientState::ConnectedToMasterServer; }));
    auto record = std::make_shared<WebRoomInfo>();
    record->GameId = "far";
    record->Region = "us";
    record->ActorNr = 1;
    record->CreateOptions.MaxPlayers = 4;
    record->CreateOptions.CustomProperties = Room();
    auto* joiner = engine::GameObject::Create("RoomJoiner")->AddComponent<RoomJoiner>();
    // Only the web record is passed, with null in place of a listing. The same record must end up
    // as the lobby's WebRoom.
    joiner->join(nullptr, record, false);
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(client->CurrentRegion(), "us");
    EXPECT_EQ(NetworkLobby::WebRoom, record);
}

TEST_F(RoomJoinerTest, TeamRulesAndJoinableLists) {
    struct Case {
        const char* red;
        const char* blue;
        const char* player;
        std::int32_t redCount, blueCount;
        bool joinable;
    };
    // Four seats give two to a team, so a count of 2 is a full side. A member of a named club
    // needs a place on that club's side: 12 is turned away at 0:2. Player 9 has no side in 7
    // against 12, but with only 7 named takes the open side even when red is full. Without clubs
    // one free side is enough, so 2:1 is open and 2:2 is not.
    const Case cases[] = {
        {"7", "12", "12", 0, 0, true},  {"7", "12", "12", 0, 2, false}, {"7", "12", "9", 0, 0, false},
        {"7", "", "9", 2, 0, true},     {"7", "", "7", 0, 0, true},     {"7", "", "7", 2, 0, false},
        {"", "", "", 2, 1, true},       {"", "", "", 2, 2, false},
    };
    // Matches the version in Room, so that no case is turned down for its version.
    NetworkLobby::version = 1.0;
    for (const auto& c : cases) {
        platform::RoomListing listing{"r", 1, 4, true, true, Room(), false};
        // A reference, so the values below go into the listing that is tested.
        auto& p = listing.customProperties;
        p.Set(std::string("PlayersCount"), std::int32_t{1});
        p.Set(std::string("MaxPlayers"), std::int32_t{4});
        p.Set(std::string("RedTeamName"), std::string(c.red));
        p.Set(std::string("BlueTeamName"), std::string(c.blue));
        p.Set(std::string("RedPlayersCount"), c.redCount);
        p.Set(std::string("BluePlayersCount"), c.blueCount);
        EXPECT_EQ(RoomJoiner::RoomIsJoinable(&listing, c.player), c.joinable)
            << c.red << "/" << c.blue << " as " << c.player << " " << c.redCount << ":" << c.blueCount;
    }
    // A room without "sessionIsBlocked" is open and carries it afterwards; a negative capacity never is.
    platform::RoomListing open{"o", 1, 4, true, true, {{std::string("version"), 1.0}}, false};
    EXPECT_TRUE(RoomJoiner::RoomIsJoinable(&open, ""));
    EXPECT_TRUE(open.customProperties.Contains("sessionIsBlocked"));
    platform::RoomListing negative{"n", 0, -2, true, true, {{std::string("version"), 1.0}}, false};
    EXPECT_FALSE(RoomJoiner::RoomIsJoinable(&negative, ""));
    WebRoomInfo web;
    web.ActorNr = 0;
    web.CreateOptions.MaxPlayers = -1;
    web.CreateOptions.CustomProperties = Room();
    EXPECT_FALSE(RoomJoiner::WebRoomIsJoinable(&web, ""));
    // A web record without "MaxPlayers" has no team seats.
    web.CreateOptions.MaxPlayers = 4;
    EXPECT_FALSE(RoomJoiner::WebRoomIsJoinable(&web, ""));
    web.CreateOptions.CustomProperties.Set(std::string("MaxPlayers"), std::int32_t{4});
    EXPECT_TRUE(RoomJoiner::WebRoomIsJoinable(&web, ""));
    EXPECT_FALSE(RoomJoiner::IsTeamJoinable("", 1));
    EXPECT_TRUE(log.Has("Room is null"));
}

TEST_F(RoomJoinerTest, ARoomCellShowsItsJoinLabelOnlyWhenOpen) {
    NetworkLobby::UseWebRooms = true;
    struct Case {
        const char* type;
        std::int32_t players, seats;
        int full;   // -1 absent
        bool open;
    };
    // "Full", when present, decides over the counts: 4 of 4 is open with false, and 1 of 4 is
    // closed with true. Hangouts and soccer rooms go by the counts alone, so "Free" at 4 of 4
    // stays closed despite false, and "Soccer" at 1 of 4 stays open despite true.
    const Case cases[] = {
        {"", 2, 4, -1, true}, {"", 4, 4, -1, false}, {"", 4, 4, 0, true},
        {"", 1, 4, 1, false}, {"Free", 4, 4, 0, false}, {"Soccer", 1, 4, 1, true},
    };
    for (const auto& c : cases) {
        auto* go = engine::GameObject::Create("cell");
        auto* cell = go->AddComponent<PhotonRoomGui>();
        cell->joinMe = engine::GameObject::Create("join");
        cell->watchMe = engine::GameObject::Create("watch");
        cell->WebRoom = std::make_shared<WebRoomInfo>();
        // At -1 the key is left out, which is a different case from storing false.
        if (c.full >= 0) cell->WebRoom->CreateOptions.CustomProperties.Set(std::string("Full"), c.full == 1);
        cell->isHangout = std::string(c.type) == "Free";
        cell->isSoccer = std::string(c.type) == "Soccer";
        // The counts are written into the cell's fields and fixLabel is called at once, so no
        // frame comes between them and the check.
        cell->playerCount = c.players;
        cell->maxPlayers = c.seats;
        cell->fixLabel();
        EXPECT_EQ(cell->enableInteraction, c.open) << c.type << c.players << "/" << c.seats << " " << c.full;
        EXPECT_EQ(cell->joinMe->activeSelf(), c.open);
        EXPECT_FALSE(cell->watchMe->activeSelf());
        // Only closed cells are clicked, since a click on an open one would start a join. The
        // refusal must leave no joiner behind.
        if (!c.open) {
            cell->OnClick();
            EXPECT_TRUE(log.Has("Room is not joinable"));
            EXPECT_FALSE(RoomJoiner::Current());
        }
    }
}

TEST_F(RoomJoinerTest, AServerEntryOffersItsJoinButtonOnceItsMasterAnswers) {
    auto reply = std::make_shared<engine::Ping::Reply>();
    std::string asked;
    // The provider captures reply by reference, so assigning a new one further down changes what
    // the next ping receives.
    engine::Ping::SetProvider([&](const std::string& address) {
        asked = address;
        return reply;
    });
    auto* go = engine::GameObject::Create("server");
    auto* entry = go->AddComponent<PhysicalServerInformation>();
    entry->masterServerIP = "10.0.0.7";
    entry->joinButton = engine::GameObject::Create("join");
    Step();
    entry->OnClick();
    EXPECT_FALSE(entry->joinButton->activeSelf());
    RunGameSeconds(2.0);
    EXPECT_EQ(asked, "10.0.0.7");
    // Until now the ping was pending. Filling in the shared reply is what answers it, and the
    // button comes back within the next 1.5 seconds.
    reply->time = 20;
    reply->isDone = true;
    RunGameSeconds(1.5);
    EXPECT_TRUE(entry->joinButton->activeSelf());

    // A master that never answers: after 10 s of real time the test gives up.
    reply = std::make_shared<engine::Ping::Reply>();
    entry->OnClick();
    // Nine seconds stay below the limit and three more make twelve, so the failure must be logged
    // between the two checks.
    RunGameSeconds(9.0);
    EXPECT_FALSE(log.Has("ping failed"));
    RunGameSeconds(3.0);
    EXPECT_TRUE(log.Has("ping failed"));
    EXPECT_FALSE(entry->joinButton->activeSelf());
    // The provider refers to local variables of this test and must not outlive it.
    engine::Ping::SetProvider(nullptr);
}

TEST_F(RoomJoinerTest, AClubRoomJoinedByIdPlaysForThePlayersClub) {
    NetworkLobby::UseWebRooms = false;
    auto* clubs = engine::GameObject::Create("DriftClubManager")->AddComponent<DriftClubManager>();
    clubs->joinedClub = std::make_shared<DriftClubInfo>();
    clubs->joinedClub->club_info = std::make_shared<DriftClub>();
    // The club's ID is a number while the rooms name their teams in text, so 12 has to match "12".
    clubs->joinedClub->club_info->ID = 12;
    auto props = Room();
    props.Set(std::string("BlueTeamName"), std::string("12"));
    props.Set(std::string("MaxPlayers"), std::int32_t{4});
    HostRoom("club", 4, props);
    // Asking about a room that is not listed gives false and a log line, and starts no join.
    EXPECT_FALSE(RoomJoiner::IsJoinable("elsewhere", ""));
    EXPECT_TRUE(log.Has("null room"));
    RoomJoiner::Join("club", "");
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    // The team comes from the player's club, as Join is given only the room's name and an empty
    // password. It is kept in the lobby and also set as "TeamName" on the local player.
    EXPECT_EQ(NetworkLobby::PlayerTeam, "12");
    EXPECT_EQ(PropertyOr<std::string>(client->LocalPlayer().customProperties, "TeamName", ""), "12");
}
