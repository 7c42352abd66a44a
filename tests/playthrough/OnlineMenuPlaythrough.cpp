// The online menu from the garage against the stand-in's room service: the entry opens the
// menu on its room list, the create tab's page makes a one-against-one room on the test track
// and shows its players screen with the player's own row; back in the garage the row of
// entries is there again. The same walk by the keyboard alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "engine/AtomicFile.h"
#include "multiplayer/PhotonHostIcon.h"
#include "multiplayer/PhotonNetworkHostsFiller.h"
#include "content/ui/Theme.h"
#include "engine/render/Texture2D.h"
#include "profile/AvatarManager.h"
#include "platform/RoomLink.h"
#include <memory>
#include <nlohmann/json.hpp>
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/JoinedPlayersGUI.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "support/LogCapture.h"

namespace {

const char* const kRowEntries[] = {"SinglePlayerButton", "QuickPlayButton", "SoccerPlayButton", "FreePlayButton",
                                   "OnlineButton",       "LeaderboardButton", "ReplaysButton"};

class OnlineMenuPlaythrough : public GarageStartFixture {
protected:
    LogCapture log;
    int roomPort = 0;
    std::vector<std::unique_ptr<platform::RoomClient>> makers;

    // The stand-in with its inbox server, as the region search waits for the inbox.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text));
        const std::string rooms = nlohmann::json::parse(text)["hosts"]["room_service"];
        roomPort = std::stoi(rooms.substr(rooms.rfind(':') + 1));
    }
    void TearDown() override {
        makers.clear();
        GarageStartFixture::TearDown();
    }

    // Another player's room on the stand-in's room service, as the game's own rooms list.
    void MakeRoom(const std::string& host, const std::string& track, std::int32_t maxPlayers, bool playing,
                  const std::string& mode, const std::string& country) {
        auto maker = std::make_unique<platform::RoomClient>(platform::TcpRoomConnector("127.0.0.1", roomPort));
        maker->appId = ConfigFile::PhotonAppId;
        maker->appVersion = NetworkLobby::photonVersion();
        maker->SetNickname(host);
        ASSERT_TRUE(maker->ConnectToRegion("eu"));
        platform::RoomClient* client = maker.get();
        makers.push_back(std::move(maker));
        ASSERT_TRUE(Until([&] { return client->State() == platform::ClientState::ConnectedToMasterServer; }))
            << platform::StateName(client->State()) << " " << static_cast<int>(client->LastCause());
        platform::RoomOptions options;
        options.maxPlayers = maxPlayers + 2;
        options.customRoomProperties = {{std::string("version"), NetworkLobby::version},
                                        {std::string("sessionIsBlocked"), false},
                                        {std::string("playerName"), host},
                                        {std::string("gameTrack"), track},
                                        {std::string("gameIsPlaying"), playing},
                                        {std::string("MaxPlayers"), maxPlayers},
                                        {std::string("gameMode"), mode},
                                        {std::string("Country"), country},
                                        {std::string("room_password"), std::string()}};
        options.customRoomPropertiesForLobby = {"version", "sessionIsBlocked", "playerName", "gameTrack", "gameIsPlaying",
                                                "MaxPlayers", "gameMode", "Country", "room_password"};
        client->CreateRoom(host + "Room", options);
        ASSERT_TRUE(Until([&] { return client->InRoom(); }));
    }
    // Another player joining the named room, with a profile id of its own.
    platform::RoomClient* JoinAs(const std::string& nickname, const std::string& room) {
        auto joiner = std::make_unique<platform::RoomClient>(platform::TcpRoomConnector("127.0.0.1", roomPort));
        joiner->appId = ConfigFile::PhotonAppId;
        joiner->appVersion = NetworkLobby::photonVersion();
        joiner->SetNickname(nickname);
        joiner->LocalPlayer().customProperties.Set(std::string("ID"), nickname + "-id");
        joiner->LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
        platform::RoomClient* client = joiner.get();
        makers.push_back(std::move(joiner));
        if (!client->ConnectToRegion("eu") ||
            !Until([&] { return client->State() == platform::ClientState::ConnectedToMasterServer; }))
            return nullptr;
        client->JoinRoom(room);
        return Until([&] { return client->InRoom(); }) ? client : nullptr;
    }
    // Game frames with the test's own clients served alongside.
    bool Until(const std::function<bool()>& done, double seconds = 20.0) {
        return StepUntil(
            [&] {
                for (auto& m : makers) m->Service();
                return done();
            },
            seconds);
    }

    static platform::RoomClient& Client() { return GameRoomService::Client(); }
    static bool InGarageWithRow() {
        return ActiveScene() == "MainmenuGarage" && Shown("GarageGUI") && ObjectRect("OnlineButton").has_value() &&
               !Live("photon_multiplayer_menu");
    }
    static std::string Selected() {
        engine::GameObject* go = engine::UIKeyNavigation::selected();
        return go ? go->name() : "<none>";
    }
    // Tab until the named object is selected (at most limit presses).
    bool TabTo(const std::string& name, int limit = 40) {
        for (int i = 0; i < limit && Selected() != name; ++i) Press(engine::KeyCode::Tab);
        return Selected() == name;
    }

    void ExpectMenuOnTheRoomList() {
        ASSERT_TRUE(StepUntil([] { return Shown("photon_multiplayer_hosts"); }, 20.0)) << Logged();
        ASSERT_TRUE(StepUntil([] { return !Shown("Connecting"); }, 10.0));
        RunSeconds(0.5);
        EXPECT_TRUE(Client().InLobby());
        EXPECT_EQ(NetworkLobby::guiState, "PhotonStartMultiPlayer");
        EXPECT_TRUE(Shown("NoServers"));
        EXPECT_FALSE(Shown("GarageGUI"));
    }

    // The room made through the create page, and its players screen with the own row.
    void ExpectOwnRoom() {
        ASSERT_TRUE(StepUntil([] { return Client().InRoom() && Shown("photon_multiplayer_players"); }, 30.0)) << Logged();
        const PropertyTable& room = Client().RoomProperties();
        EXPECT_EQ(PropertyOr<std::string>(room, "gameTrack", ""), "TestTrack");
        EXPECT_EQ(PropertyOr<std::int32_t>(room, "MaxPlayers", 0), 2);
        EXPECT_TRUE(Client().IsMasterClient());
        ASSERT_TRUE(StepUntil([] { return LabelText(Live("Player0") ? Live("Player0")->transform()->Find("Name")->gameObject()
                                                                    : nullptr) == Client().Nickname(); }, 5.0));
        RunSeconds(1.2);   // the rows and the start button settle
    }

    std::string Logged() const {
        std::string all;
        for (const auto& e : log.Entries()) all += e.message + "\n";
        return all.size() > 8000 ? all.substr(all.size() - 8000) : all;
    }
};

TEST_F(OnlineMenuPlaythrough, TheMenuMakesARoomThroughTheCreatePageAndGivesTheGarageBack) {
    // The entry sits in the row, clear of every other entry.
    std::vector<PixelRect> rects;
    for (const char* name : kRowEntries) {
        const auto r = ObjectRect(name);
        ASSERT_TRUE(r) << name;
        for (const PixelRect& other : rects)
            EXPECT_TRUE(r->x >= other.x + other.w || r->x + r->w <= other.x) << name << " covers another entry";
        rects.push_back(*r);
    }
    engine::Picture frame = Frame();
    const auto entry = ObjectRect("OnlineButton");
    EXPECT_TRUE(RectHasInk(frame, {entry->x, entry->y + entry->h * 2 / 3, entry->w, entry->h / 3}, kTextInk)) << "no label";

    ASSERT_TRUE(ClickObject("OnlineButton"));
    ExpectMenuOnTheRoomList();
    frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_menu_rooms.png");
    ExpectGolden(frame, "tests/playthrough/golden/online_menu_rooms.png");

    ASSERT_TRUE(ClickObject("CreateTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("photon_CreateRoom") && Shown("TestTrack"); }, 20.0)) << Logged();
    EXPECT_FALSE(Shown("photon_multiplayer_hosts"));
    RunSeconds(0.5);
    EXPECT_EQ(NetworkLobby::mode, 2);   // a fresh page starts on three against three
    ASSERT_TRUE(ClickObject("Mode0"));
    Step(2);
    EXPECT_EQ(NetworkLobby::mode, 0);
    frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_create.png");
    ExpectGolden(frame, "tests/playthrough/golden/online_create.png");

    // The first press chooses the track, the second makes the room.
    ASSERT_TRUE(ClickObject("TestTrack"));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("TestTrack"));
    ExpectOwnRoom();
    frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_players.png");
    const auto own = ObjectRect("Player0");
    ASSERT_TRUE(own);
    EXPECT_TRUE(RectHasInk(frame, {own->x + 40, own->y, own->w / 2, own->h}, kTextInk)) << "the own row is not drawn";
    // A player without friends reads a note under the invite header, not an empty list.
    EXPECT_TRUE(Shown("friendsHeader"));
    ASSERT_TRUE(Shown("NoFriendsToInvite"));
    const auto note = ObjectRect("NoFriendsToInvite");
    ASSERT_TRUE(note);
    EXPECT_GT(CountContrast(frame, *note), 20) << "the note is not drawn";
    ExpectGolden(frame, "tests/playthrough/golden/online_players.png");

    ASSERT_TRUE(ClickObject("BackButton"));
    ASSERT_TRUE(StepUntil(InGarageWithRow, 10.0));
    EXPECT_FALSE(Client().InRoom());
    EXPECT_TRUE(NetworkLobby::guiState.empty());
}

// Three rooms of other players fill the browser's first cells, each with its host, counts and
// state; the search field keeps the rooms whose host matches.
TEST_F(OnlineMenuPlaythrough, TheBrowserListsTheServicesRoomsInItsCells) {
    MakeRoom("Karim", "TestTrack", 2, true, "multiplayer", "EG");
    MakeRoom("Lucia", "ParkingDrift", 4, false, "multiplayer", "ES");
    MakeRoom("Noor", "TestTrack", 6, false, "captureTheField", "SA");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ClickObject("OnlineButton"));
    ASSERT_TRUE(Until([] { return LabelText("Server count") == "3"; }, 30.0)) << LabelText("Server count") << Logged();
    std::vector<std::string> hosts;
    for (int k = 1; k <= 3; ++k) {
        auto* cell = Live("Cell" + std::to_string(k))->GetComponent<PhotonHostIcon>();
        ASSERT_TRUE(cell->currentWebRoom) << k;
        hosts.push_back(cell->hostLabel->text());
    }
    std::sort(hosts.begin(), hosts.end());
    EXPECT_EQ(hosts, (std::vector<std::string>{"Karim", "Lucia", "Noor"}));
    EXPECT_FALSE(Live("Cell4")->GetComponent<PhotonHostIcon>()->currentWebRoom);
    Until([] { return false; }, 1.5);   // the cells grow in
    const engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_browser.png");
    for (int k = 1; k <= 3; ++k) {
        const auto r = ObjectRect("Cell" + std::to_string(k));
        ASSERT_TRUE(r) << k;
        EXPECT_TRUE(RectHasInk(frame, {r->x + 100, r->y, 300, r->h}, kTextInk)) << "cell " << k << " shows no host";
    }
    ExpectGolden(frame, "tests/playthrough/golden/online_browser.png");

    // The search keeps one room.
    ASSERT_TRUE(ClickObject("Search"));
    Type("luc");
    ASSERT_TRUE(Until([] { return LabelText("Server count") == "1"; }, 5.0)) << LabelText("Server count");
    EXPECT_EQ(Live("Cell1")->GetComponent<PhotonHostIcon>()->hostLabel->text(), "Lucia");
}

// More rooms than rows: the scroll bar beside the cells shows the share on screen, and paging
// down by the arrow keys moves its thumb down. With few rooms it is not shown.
TEST_F(OnlineMenuPlaythrough, TheBrowsersScrollBarFollowsTheList) {
    for (int i = 0; i < 7; ++i) MakeRoom("Host" + std::to_string(i), "TestTrack", 2, false, "multiplayer", "ES");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ClickObject("OnlineButton"));
    ASSERT_TRUE(Until([] { return LabelText("Server count") == "7"; }, 30.0)) << LabelText("Server count") << Logged();
    Until([] { return false; }, 1.5);
    ASSERT_TRUE(Shown("HostsScrollBar"));
    auto thumb = [] { return RectOf(Live("HostsScrollBar")->transform()->Find("Thumb")->gameObject()); };
    const PixelRect track = RectOf(Live("HostsScrollBar")->transform()->Find("Track")->gameObject());
    const PixelRect first = thumb();
    EXPECT_NEAR(static_cast<double>(first.h) / track.h, 5.0 / 7.0, 0.08);
    EXPECT_LE(std::abs(first.y - track.y), 3) << "the thumb starts at the top";
    engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_browser_scroll.png");
    EXPECT_TRUE(RectHasInk(frame, first, ToRgb(content::theme::Colours::kText), 30, first.w * first.h / 3)) << "the thumb is not drawn";

    ASSERT_TRUE(TabTo("Cell1"));
    for (int i = 0; i < 8; ++i) {
        Press(engine::KeyCode::DownArrow);
        Until([] { return false; }, 0.1);
    }
    auto* filler = Live("List")->GetComponent<PhotonNetworkHostsFiller>();
    EXPECT_EQ(filler->index, 2) << "the list pages to its last page";
    Until([] { return false; }, 0.5);
    const PixelRect last = thumb();
    EXPECT_LE(std::abs((last.y + last.h) - (track.y + track.h)), 3) << "the thumb ends at the bottom";
    KeepShot(Frame(), "BRIMHALT_KEEP_SHOTS", "online_browser_scrolled.png");
}

// The rows of the players screen show each player's own face from the avatar service; a row
// without a player keeps the default face.
TEST_F(OnlineMenuPlaythrough, ThePlayersRowsShowTheirAvatars) {
    constexpr Rgb kFace{40, 200, 230};
    auto face = std::make_shared<engine::Texture2D>(64, 64);
    face->SetPixels(std::vector<engine::Color>(64 * 64, engine::Color(40 / 255.0f, 200 / 255.0f, 230 / 255.0f, 1.0f)));
    std::optional<AvatarManager::CallBacks> posted;
    AvatarManager::UploadImage(face, [&](AvatarManager::CallBacks r) { posted = r; });
    ASSERT_TRUE(StepUntil([&] { return posted.has_value(); }, 10.0));
    ASSERT_EQ(*posted, AvatarManager::CallBacks::UploadSuccess);

    ASSERT_TRUE(ClickObject("OnlineButton"));
    ExpectMenuOnTheRoomList();
    ASSERT_TRUE(ClickObject("CreateTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("photon_CreateRoom") && Shown("TestTrack"); }, 20.0)) << Logged();
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("Mode0"));
    Step(2);
    ASSERT_TRUE(ClickObject("TestTrack"));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("TestTrack"));
    ExpectOwnRoom();
    auto avatarOf = [](const std::string& row) { return Live(row)->transform()->Find("Avatar")->gameObject(); };
    ASSERT_TRUE(StepUntil([&] { return CountNear(Frame(), RectOf(avatarOf("Player0")), kFace, 40) > 0; }, 10.0)) << Logged();
    const engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_players_avatar.png");
    const PixelRect own = RectOf(avatarOf("Player0")), empty = RectOf(avatarOf("Player1"));
    ASSERT_GT(own.w, 0);
    EXPECT_GT(CountNear(frame, own, kFace, 40), own.w * own.h / 2) << "the own row shows no face of its own";
    EXPECT_EQ(CountNear(frame, empty, kFace, 40), 0) << "an empty row took the player's face";
    // The room's own team row, once the player is on a side, shows the same face.
    for (const char* team : {"Red0", "Blue0"}) {
        if (!Live(team) || Live(team)->GetComponent<JoinedPlayerGUI>()->player < 0) continue;
        EXPECT_GT(CountNear(frame, RectOf(avatarOf(team)), kFace, 40), 0) << team;
    }
}

// The master sees a kick button on another player's row (never on its own); a press takes that
// player out of the room and its row empties.
TEST_F(OnlineMenuPlaythrough, TheMasterKicksAnotherPlayerFromItsRow) {
    ASSERT_TRUE(ClickObject("OnlineButton"));
    ExpectMenuOnTheRoomList();
    ASSERT_TRUE(ClickObject("CreateTab"));
    ASSERT_TRUE(StepUntil([] { return Shown("photon_CreateRoom") && Shown("TestTrack"); }, 20.0)) << Logged();
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("Mode0"));
    Step(2);
    ASSERT_TRUE(ClickObject("TestTrack"));
    RunSeconds(0.3);
    ASSERT_TRUE(ClickObject("TestTrack"));
    ExpectOwnRoom();
    EXPECT_FALSE(Live("Player0")->transform()->Find("KickButton")->gameObject()->activeInHierarchy());

    platform::RoomClient* other = JoinAs("Samir", Client().RoomName());
    ASSERT_TRUE(other) << Logged();
    auto nameOf = [](const char* row) { return LabelText(Live(row)->transform()->Find("Name")->gameObject()); };
    ASSERT_TRUE(Until([&] { return nameOf("Player1") == "Samir"; }, 10.0)) << nameOf("Player1") << Logged();
    Until([] { return false; }, 0.5);
    engine::GameObject* kick = Live("Player1")->transform()->Find("KickButton")->gameObject();
    EXPECT_TRUE(kick->activeInHierarchy()) << "no kick button on the other player's row";
    EXPECT_FALSE(Live("Player0")->transform()->Find("KickButton")->gameObject()->activeInHierarchy());
    const engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "online_players_kick.png");
    const PixelRect button = RectOf(kick);
    EXPECT_TRUE(RectHasInk(frame, button, kTextInk)) << "the kick button is not drawn";

    Click(button.x + button.w / 2, button.y + button.h / 2);
    ASSERT_TRUE(Until([&] { return !other->InRoom(); }, 10.0)) << "the kicked player is still in the room";
    ASSERT_TRUE(Until([&] { return nameOf("Player1").empty(); }, 10.0)) << nameOf("Player1");
    EXPECT_TRUE(Client().InRoom());
    EXPECT_FALSE(kick->activeInHierarchy());
}

TEST_F(OnlineMenuPlaythrough, TheSameWalkByTheKeyboardAlone) {
    ASSERT_TRUE(TabTo("OnlineButton"));
    Press(engine::KeyCode::Space);
    ExpectMenuOnTheRoomList();

    ASSERT_TRUE(TabTo("CreateTab"));
    Press(engine::KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Shown("photon_CreateRoom") && Shown("TestTrack"); }, 20.0)) << Logged();
    RunSeconds(0.5);
    ASSERT_TRUE(TabTo("Mode0"));
    Press(engine::KeyCode::Space);
    Step(2);
    EXPECT_EQ(NetworkLobby::mode, 0);
    // The arrows move the carousel to the test track; Return chooses it, then makes the room.
    for (int i = 0; i < 8 && !(Live("TestTrack") && Live("TestTrack")->transform()->Find("Selected")->gameObject()->activeSelf()); ++i) {
        Press(engine::KeyCode::RightArrow);
        Step(2);
    }
    Press(engine::KeyCode::Return);
    if (!StepUntil([] { return Client().InRoom(); }, 3.0)) Press(engine::KeyCode::Return);
    ExpectOwnRoom();

    // Escape closes the players screen (leaving the room), the create page, then the menu.
    for (int i = 0; i < 4 && !InGarageWithRow(); ++i) {
        Press(engine::KeyCode::Escape);
        RunSeconds(0.5);
    }
    ASSERT_TRUE(StepUntil(InGarageWithRow, 10.0));
    EXPECT_FALSE(Client().InRoom());
}

} // namespace
