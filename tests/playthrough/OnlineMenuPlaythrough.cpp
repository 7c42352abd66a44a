// The online menu from the garage against the stand-in's room service: the entry opens the
// menu on its room list, the create tab's page makes a one-against-one room on the test track
// and shows its players screen with the player's own row; back in the garage the row of
// entries is there again. The same walk by the keyboard alone.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "GarageStartFixture.h"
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

    // The stand-in with its inbox server, as the region search waits for the inbox.
    void BeforeStart() override {
        devserver.Kill(SIGTERM);
        ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--room-port", "0", "--im-port",
                                     "0", "--data", data->File("devserver"), "--settings-out", serverSettingsFile}));
        ASSERT_FALSE(devserver.WaitForLine("inbox listening on 127.0.0.1:").empty());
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
    ExpectGolden(frame, "tests/playthrough/golden/online_players.png");

    ASSERT_TRUE(ClickObject("BackButton"));
    ASSERT_TRUE(StepUntil(InGarageWithRow, 10.0));
    EXPECT_FALSE(Client().InRoom());
    EXPECT_TRUE(NetworkLobby::guiState.empty());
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
