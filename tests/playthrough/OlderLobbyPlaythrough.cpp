// The older lobby from the garage against the stand-in: its entry in the row of entries opens
// "multiplayer_menu" on its main page; the server page lists the sixteen numbered servers the
// stand-in's settings name; the first answers its ping and offers its join button; the name
// page creates a room whose screen lists the player, and a second player who joins.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "GarageStartFixture.h"
#include "core/ConfigFile.h"
#include "engine/AtomicFile.h"
#include "engine/KeyCode.h"
#include "engine/Transform.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonPlayerInformation.h"
#include "platform/RoomClient.h"
#include "platform/RoomLink.h"
#include "startup/Manager.h"
#include "support/LogCapture.h"

namespace {

class OlderLobbyPlaythrough : public GarageStartFixture {
protected:
    LogCapture log;
    int roomPort = 0;
    // Null until a test brings in the second player.
    std::unique_ptr<platform::RoomClient> guest;

    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
        std::string text;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(serverSettingsFile, text));
        // A missing entry ends the test here with an exception, since a JSON null does not convert
        // to a string.
        const std::string rooms = nlohmann::json::parse(text)["hosts"]["room_service"];
        roomPort = std::stoi(rooms.substr(rooms.rfind(':') + 1));
    }
    void TearDown() override {
        // The guest goes first; left to the destructor, its connection would outlive the fixture's
        // TearDown.
        guest.reset();
        GarageStartFixture::TearDown();
    }

    std::string Logged() const {
        std::string all;
        for (const auto& e : log.Entries()) all += e.message + "\n";
        // Only the tail is kept, as the latest entries tell most about a failed wait: of 7500
        // characters the first 1500 are dropped.
        return all.size() > 6000 ? all.substr(all.size() - 6000) : all;
    }

    static platform::RoomClient& Client() { return GameRoomService::Client(); }

    bool Until(const std::function<bool()>& done, double seconds = 20.0) {
        return StepUntil(
            [&] {
                // The game's frames do not drive the guest, so it is served on each poll. Without
                // a guest this is a plain StepUntil.
                if (guest) guest->Service();
                return done();
            },
            seconds);
    }

    static bool Loading(const std::string& text) {
        Manager* manager = Manager::Instance();
        if (!manager) return false;
        for (const auto& entry : manager->loading_list)
            if (entry.loadingText == text) return true;
        return false;
    }

    // The server page's look-ups ran and built the list.
    static bool ServersListed() {
        engine::GameObject* last = Live("server_16");
        // A row marked for destruction can still be found by name, so it does not count as listed,
        // and the list is not taken as complete while the loading text is up.
        return last && !last->destroyPending() && !Loading("Request Physical Servers");
    }
    void OpenTheServerPage() {
        ASSERT_TRUE(ClickObject("JoinButton"));
        // Seeing the loading text first proves that the look-ups began; otherwise rows from an
        // earlier visit could satisfy ServersListed at once.
        ASSERT_TRUE(StepUntil([] { return Loading("Request Physical Servers"); }, 5.0));
        ASSERT_TRUE(StepUntil(ServersListed, 20.0));
        RunSeconds(0.5);
    }

    static int Rows() {
        engine::GameObject* list = Live("PlayersList");
        // A missing list gives -1, which keeps it apart from a list with no rows.
        return list ? static_cast<int>(list->GetComponentsInChildren<PhotonPlayerInformation>(false).size()) : -1;
    }

    // The row's page arrow until the entry is on screen, then the entry.
    void OpenTheOlderLobby() {
        for (int i = 0; i < 4 && !Shown("OlderLobbyButton"); ++i) {
            ASSERT_TRUE(ClickObject("NextEntriesButton"));
            RunSeconds(0.3);
        }
        ASSERT_TRUE(Shown("OlderLobbyButton"));
        // On its page of the row the entry covers no other entry and shows its label.
        const auto mine = ObjectRect("OlderLobbyButton");
        ASSERT_TRUE(mine);
        engine::GameObject* page = Live("OlderLobbyButton")->transform()->parent()->gameObject();
        for (engine::Transform* t : page->transform()->children()) {
            if (t->gameObject()->name() == "OlderLobbyButton" || !t->gameObject()->activeInHierarchy()) continue;
            const PixelRect other = RectOf(t->gameObject());
            if (other.w <= 0) continue;
            // Only the horizontal extent is compared, and touching edges pass: an entry at x 100
            // with width 50 is clear of one that starts at 150.
            EXPECT_TRUE(mine->x >= other.x + other.w || mine->x + mine->w <= other.x) << t->gameObject()->name();
        }
        const engine::Picture row = Frame();
        KeepShot(row, "BRIMHALT_KEEP_SHOTS", "older_entry.png");
        // Only the lowest third is searched, so ink in the picture above cannot pass for the
        // label: an entry 90 high is searched from 60 down.
        EXPECT_TRUE(RectHasInk(row, {mine->x, mine->y + mine->h * 2 / 3, mine->w, mine->h / 3}, kTextInk)) << "no label";
        ASSERT_TRUE(ClickObject("OlderLobbyButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("multiplayer_menu"); }, 5.0));
        RunSeconds(0.3);
    }

    // The server page's list, the first server's ping and join button, the name page, a room.
    void CreateARoomOnTheFirstServer() {
        OpenTheServerPage();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(ClickObject("server_1"));
        Step(1);
        EXPECT_TRUE(Loading("ping master server"));
        ASSERT_TRUE(StepUntil([] { return Shown("JoinServerButton"); }, 12.0)) << Logged();
        EXPECT_FALSE(Loading("ping master server"));
        ASSERT_TRUE(ClickObject("JoinServerButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("hostList"); }, 3.0));
        ASSERT_TRUE(ClickObject("NewGameButton"));
        ASSERT_TRUE(StepUntil([] { return Shown("name"); }, 3.0));
        ASSERT_TRUE(ClickObject("CreateButton"));
        // The room is entered over the network and the screen opens separately, so both are waited
        // for.
        ASSERT_TRUE(StepUntil([] { return Shown("multiplayer_players") && Client().InRoom(); }, 30.0));
        EXPECT_FALSE(Shown("multiplayer_menu"));
    }
};

TEST_F(OlderLobbyPlaythrough, TheServersPageLeadsToARoomThatAnotherPlayerJoins) {
    // The entry sits on a page of the row, clear of the other entries there.
    OpenTheOlderLobby();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Shown("multiplayer_main"));
    for (const char* panel : {"customize", "multiplayer_connectionTesting", "serverScreen", "hostList", "name"})
        EXPECT_FALSE(Shown(panel)) << panel;

    OpenTheServerPage();
    ASSERT_FALSE(HasFatalFailure());
    // ServersListed has already seen server_16, so a missing server_17 fixes the end of the list
    // at sixteen.
    EXPECT_FALSE(Live("server_17"));
    engine::Picture frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "older_servers.png");
    for (int k : {1, 9, 16}) {
        const auto r = ObjectRect("server_" + std::to_string(k));
        ASSERT_TRUE(r) << k;
        EXPECT_TRUE(r->x >= 0 && r->x + r->w <= kWidth) << k << " is off screen";
        // The name is looked for in the lower half of the entry.
        EXPECT_TRUE(RectHasInk(frame, {r->x, r->y + r->h / 2, r->w, r->h / 2}, kTextInk, 80, 6)) << "server " << k << " has no name";
    }
    ExpectGolden(frame, "tests/playthrough/golden/older_servers.png");
    EXPECT_FALSE(Shown("GarageGUI"));
    ASSERT_TRUE(ClickObject("serverScreenMainButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("multiplayer_main"); }, 3.0));

    CreateARoomOnTheFirstServer();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Client().IsMasterClient());
    // The first pass makes the row collapsed, the next places it and it grows in.
    ASSERT_TRUE(StepUntil([] { return Rows() == 1; }, 5.0));

    guest = std::make_unique<platform::RoomClient>(platform::TcpRoomConnector("127.0.0.1", roomPort));
    // The guest takes over the game's own app id and version, since Photon keeps clients that
    // differ in these apart.
    guest->appId = ConfigFile::PhotonAppId;
    guest->appVersion = NetworkLobby::photonVersion();
    guest->SetNickname("Samira");
    guest->LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
    ASSERT_TRUE(guest->ConnectToRegion("eu"));
    // Connecting only begins with the call above; the room can be joined once the guest has
    // reached the master server, which takes repeated service calls.
    ASSERT_TRUE(Until([&] { return guest->State() == platform::ClientState::ConnectedToMasterServer; }));
    guest->JoinRoom(Client().RoomName());
    ASSERT_TRUE(Until([&] { return guest->InRoom(); }));
    // Its row appears within one pass of the list.
    ASSERT_TRUE(Until([] { return Rows() == 2; }, 2.5)) << Rows() << " rows, players " << Client().Players().size();
    // The condition is never met on purpose: this lets 8 seconds pass with the guest still served,
    // which RunSeconds would not do.
    Until([] { return false; }, 8.0);   // both rows placed and grown
    frame = Frame();
    KeepShot(frame, "BRIMHALT_KEEP_SHOTS", "older_players.png");
    const auto list = ObjectRect("PlayersList");
    engine::GameObject* rows = Live("PlayersList");
    ASSERT_TRUE(rows);
    int inked = 0;
    for (auto* row : rows->GetComponentsInChildren<PhotonPlayerInformation>(false)) {
        engine::Rect r;
        // Counts the rows whose background has a rectangle on screen; no pixels are read here, the
        // golden picture below covers the looks.
        if (!engine::UIKeyNavigation::ScreenRect(row->transform()->Find("Background")->gameObject(), r)) continue;
        ++inked;
    }
    (void)list;
    EXPECT_EQ(inked, 2) << Client().Players().size() << " players; guest in room " << guest->InRoom();

    ExpectGolden(frame, "tests/playthrough/golden/older_players.png");

    // Leaving gives the garage back, not the online menu's room list.
    ClickOn(Live("multiplayer_players")->transform()->Find("garageButton")->gameObject());
    ASSERT_TRUE(Until([] { return !Shown("multiplayer_players") && Shown("GarageGUI"); }, 10.0));
    // The screen closes before the room is known to be left, so leaving gets a wait of its own.
    ASSERT_TRUE(Until([] { return !Client().InRoom(); }, 10.0));
    RunSeconds(1.0);
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
    // Checked after a further second, so that an online menu opening late would still be caught.
    EXPECT_FALSE(Live("photon_multiplayer_hosts"));
    EXPECT_FALSE(Live("photon_multiplayer_menu"));
}

TEST_F(OlderLobbyPlaythrough, EscapeGivesTheGarageBackAndStartBeginsTheStartHandshake) {
    OpenTheOlderLobby();
    ASSERT_FALSE(HasFatalFailure());
    Press(engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return !Live("multiplayer_menu") && Shown("GarageGUI"); }, 5.0));
    RunSeconds(0.5);
    // Opening the lobby a second time shows that Escape left the garage and its row of entries
    // usable.
    OpenTheOlderLobby();
    ASSERT_FALSE(HasFatalFailure());
    CreateARoomOnTheFirstServer();
    ASSERT_FALSE(HasFatalFailure());
    RunSeconds(0.5);
    ASSERT_TRUE(ClickObject("StartButton"));
    Step(2);
    auto* lobby = NetworkLobby::Get();
    ASSERT_TRUE(lobby);
    // Two frames after the click only the start of the handshake can be expected, so the state is
    // checked and not a loaded track.
    EXPECT_EQ(lobby->state, "DoStartGame");
    EXPECT_FALSE(Shown("garageButton"));
}

} // namespace
