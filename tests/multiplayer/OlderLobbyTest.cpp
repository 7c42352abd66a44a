// The older lobby's components on the in-process room hub: the simple in-room list with its
// rows, kicks and leave button; the older menu, state buttons and cells; the game's server
// list found by name look-ups; the room-setting cyclers.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuickPlayFixture.h"
#include "content/OlderLobbyContent.h"
#include "menus/PhotonModeButton.h"
#include "multiplayer/PhotonCreateRoomButton.h"
#include "multiplayer/photon_CreateRoom.h"
#include "engine/ui/UIInput.h"
#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Ping.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/ButtonMultiplayerCreate.h"
#include "multiplayer/ButtonMultiplayerStates.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/MultiplayerMenu.h"
#include "multiplayer/MultiplayerUpdateHostIcon.h"
#include "multiplayer/MultiplayerUpdatePlayerIcon.h"
#include "multiplayer/NetworkHostsFiller.h"
#include "multiplayer/NetworkPhysicalServersFiller.h"
#include "multiplayer/PhotonButtonMultiplayerEnd.h"
#include "multiplayer/PhotonNetworkPlayersFiller.h"
#include "multiplayer/PhotonPlayerInformation.h"
#include "multiplayer/PhotonShowAllRoomsButton.h"
#include "multiplayer/PhotonUpdatePlayerIcon.h"
#include "ui/ProgressLoadingMultiLevel.h"
#include "multiplayer/PhysicalServerInformation.h"
#include "multiplayer/ProModeButton.h"
#include "multiplayer/RoomSettingCyclers.h"
#include "platform/HostLookup.h"
#include "platform/NetworkView.h"
#include "platform/RoomView.h"
#include "startup/Manager.h"
#include "support/LogCapture.h"
#include "ui/GuiManager.h"
#include "ui/UIGridPaging.h"
#include "ui/UIGridSelected.h"
#include "ui/UILabelDynamic.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The new object hangs under the parent's transform with the name given, which is how the tests
// and the components under test reach it later through Find or a child look-up. It is created
// active, so a test that wants it hidden must switch it off itself.
GameObject* Child(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Both label components sit on one new child: the plain label goes on first, then the dynamic one,
// which is returned because the tests read its TextKey. The plain label is still reachable through
// GetComponent on the same object.
UILabelDynamic* DynamicLabel(GameObject* parent, const std::string& name) {
    GameObject* go = Child(parent, name);
    go->AddComponent<engine::UILabel>();
    return go->AddComponent<UILabelDynamic>();
}

// Base of the suites below. Its helpers put the game's client and its guests into one room, and
// its teardown resets the static state these components share, so a test may install providers or
// fill lists without undoing it. Connect and OwnRoom use fatal assertions, which return only from
// the helper itself; a caller has to check HasFatalFailure before it goes on.
class OlderLobbyFixture : public QuickPlayFixture {
protected:
    // One capture serves the whole test, so a text logged in an early phase still counts in a
    // later one unless the test clears it.
    LogCapture log;

    // The providers set by the tests capture locals by reference, and the icon lists and server
    // settings are static, so all of them would outlive the test. A provider left in place would
    // reach into a finished stack frame, and leftover icons would spoil the next test's counts.
    // They are reset before the base fixture takes down its own part.
    void TearDown() override {
        engine::Ping::SetProvider({});
        platform::HostLookup::SetProvider({});
        MultiplayerUpdateHostIcon::allHostIcons.clear();
        MultiplayerUpdateHostIcon::allHostNotPinggedIcons.clear();
        MultiplayerUpdateHostIcon::allPings.clear();
        ConfigFile::ReloadServerSettings();
        QuickPlayFixture::TearDown();
    }

    // The game's client on the hub as the peers are.
    void Connect() {
        client->appId = ConfigFile::PhotonAppId;
        client->appVersion = "23.0";
        client->SetNickname("me");
        client->LocalPlayer().customProperties.Set(std::string("version"), 1.0);
        client->ConnectToRegion("eu");
        // Connecting takes several steps, so the state is polled for up to five seconds. A timeout
        // is fatal here but only ends this helper.
        ASSERT_TRUE(StepUntil([&] { return client->State() == platform::ClientState::ConnectedToMasterServer; }, 5.0));
    }
    // The game's client as the master of a new room (connected again after a room was left:
    // the controller leaves the service with the room).
    void OwnRoom(const std::string& name = "Older") {
        // After a room was left the client may still be between states. Waiting for one of the two
        // settled ones keeps Connect from being called in the middle of a disconnection. The
        // result is ignored: if neither comes within two seconds, the next line connects again
        // anyway.
        StepUntil([&] { return client->State() == platform::ClientState::Disconnected ||
                               client->State() == platform::ClientState::ConnectedToMasterServer; }, 2.0);
        if (client->State() != platform::ClientState::ConnectedToMasterServer) Connect();
        // A failed assertion inside Connect has only returned from Connect; without this check a
        // room would be asked for on a client that is not connected.
        ASSERT_FALSE(HasFatalFailure());
        platform::RoomOptions options;
        options.maxPlayers = 8;
        client->CreateRoom(name, options);
        ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }, 5.0)) << name;
    }
    // Brings a named peer into the room, by default the one OwnRoom creates by default. It returns
    // a reference, so it can't use a fatal assertion, which needs a void function; a join that
    // times out is recorded and the test carries on. The peer stays owned by the base fixture.
    platform::RoomClient& Guest(const std::string& nick, const std::string& room = "Older") {
        platform::RoomClient& peer = Peer(nick);
        peer.LocalPlayer().customProperties.Set(std::string("version"), 1.0);
        peer.JoinRoom(room);
        EXPECT_TRUE(StepUntil([&] { return peer.InRoom(); }, 5.0)) << nick;
        return peer;
    }
};

// ---- the simple in-room list

class SimplePlayerList : public OlderLobbyFixture {
protected:
    GameObject* list = nullptr;
    PhotonNetworkPlayersFiller* filler = nullptr;
    // The y scale is 2 on purpose: a row that grew to a plain 1 instead of to its template's scale
    // would be caught.
    Vector3 templateScale{1.0f, 2.0f, 1.0f};

    // The list at (0, 100, 0) with its row template (scale 1, 2, 1) and a leave button.
    void MakeList() {
        GameObject* screen = GameObject::Create("Screen");
        // The template is a sibling of the list, not a child, so Rows() does not count it among
        // the rows made from it.
        GameObject* row = Child(screen, "Row");
        row->transform()->SetLocalScale(templateScale);
        row->AddComponent<PhotonPlayerInformation>();
        auto* look = row->AddComponent<PhotonUpdatePlayerIcon>();
        look->nameLabel = DynamicLabel(row, "Name");
        look->pingLabel = DynamicLabel(row, "Ping");
        look->readyLabel = Child(row, "Ready");
        look->startLabel = Child(row, "Start");
        look->waitingLabel = Child(row, "Waiting");
        Child(row, "Kick")->AddComponent<PhotonCickPlayer>();
        row->SetActive(false);
        list = Child(screen, "List");
        // The list stays inactive while its components are added and their fields filled. Each
        // test switches it on once the room holds the players it wants, so the filler starts with
        // its template and cell height in place.
        list->SetActive(false);
        list->transform()->SetLocalPosition(Vector3(0.0f, 100.0f, 0.0f));
        filler = list->AddComponent<PhotonNetworkPlayersFiller>();
        filler->playerPref = row;
        // With the list at y 100, a cell height of 60 puts the rows at 100, 40, -20 and so on, the
        // numbers the placement checks use.
        filler->cellHeight = 60.0f;
        list->AddComponent<PhotonButtonMultiplayerEnd>();
    }
    // Gives the live rows in the order the list holds them, inactive ones included. A destroyed
    // object stays in the hierarchy until its destruction is carried out, so rows already marked
    // for it are skipped; otherwise a count taken just after a player left would be one too high.
    std::vector<PhotonPlayerInformation*> Rows() const {
        std::vector<PhotonPlayerInformation*> rows;
        for (auto* r : list->GetComponentsInChildren<PhotonPlayerInformation>(true))
            if (!r->gameObject()->destroyPending()) rows.push_back(r);
        return rows;
    }
    // Reads the part's own active flag, not whether its parents are active too. The part has to
    // exist under the row by that name, since the result of Find is used unchecked.
    static bool Shows(PhotonPlayerInformation* row, const char* part) {
        return row->transform()->Find(part)->gameObject()->activeSelf();
    }
    static engine::Color NameColour(PhotonPlayerInformation* row) {
        return row->GetComponent<PhotonUpdatePlayerIcon>()->nameLabel->color();
    }
};

TEST_F(SimplePlayerList, RowsAreMadeCollapsedThenPlacedAndFollowThePlayers) {
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    platform::RoomClient& a = Guest("a");
    platform::RoomClient& b = Guest("b");
    MakeList();
    list->SetActive(true);
    // Two steps are enough for the rows to exist but not for them to be placed: all three still
    // sit at local y 0 with a y scale of 0.
    Step(2);
    EXPECT_TRUE(log.Has("start NetworkPlayersFiller"));
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (auto* row : rows) {
        EXPECT_EQ(row->transform()->parent(), list->transform());
        EXPECT_FLOAT_EQ(row->transform()->localPosition().y, 0.0f);
        EXPECT_FLOAT_EQ(row->transform()->localScale().y, 0.0f);
    }
    RunSeconds(2.1);
    Step();
    rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows follow the order of joining: the room's creator first, then the two guests.
    const std::vector<std::string> names{"me", "a", "b"};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k]->name, names[k]);
        // World positions, so the list's own y of 100 is included: 100 for row 0, 100 - 60 = 40
        // for row 1 and 100 - 120 = -20 for row 2.
        EXPECT_NEAR(rows[k]->transform()->position().y, 100.0f - 60.0f * static_cast<float>(k), 1e-3f);
    }
    // Growing takes longer than placing, so the full scale is checked only after twelve more
    // seconds.
    RunSeconds(12.0);
    EXPECT_NEAR(rows[1]->transform()->localScale().y, templateScale.y, 1e-3f);
    // The local player's row reports its round trip to everyone, itself included.
    EXPECT_EQ(PropertyOr<std::int32_t>(client->LocalPlayer().customProperties, "ping", -1), client->RoundTripTime());

    // A fourth player: the three keep their places, the fourth comes in collapsed.
    Guest("c");
    // The wait ends on the step in which the fourth row appears. That is what lets the test still
    // read a y scale of 0 below; a fixed wait could run into the time when the row is already
    // growing.
    StepUntil([&] { return Rows().size() == 4u; }, 2.5);
    rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // The third row is still at 100 - 2 * 60 = -20, so making the new row did not move the ones
    // before it.
    EXPECT_NEAR(rows[2]->transform()->position().y, -20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rows[3]->transform()->localScale().y, 0.0f);

    // One leaves: the rows shift up and the last goes.
    a.LeaveRoom();
    StepUntil([&] { return Rows().size() == 3u; }, 2.5);
    rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Player b was third at y -20. With a gone it takes the second place at 100 - 60 = 40, and
    // this is read as soon as the row count has dropped, so name and place must change together
    // with the count.
    EXPECT_EQ(rows[1]->name, "b");
    EXPECT_NEAR(rows[1]->transform()->position().y, 40.0f, 1e-3f);
    (void)b;
}

TEST_F(SimplePlayerList, StatesColoursAndKicksFollowTheRowsPlayerAlsoWhenARowIsReused) {
    // Another player hosts; the game's client is a guest.
    platform::RoomClient& host = HostRoom("Older", 8, {});
    host.LocalPlayer().customProperties.Set(std::string("version"), 1.0);
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    client->JoinRoom("Older");
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }, 5.0));
    platform::RoomClient& other = Guest("other");
    host.SetPlayerProperties(host.LocalPlayer().actor, {{std::string("readyToStart"), true}});
    // The state is sent as a number while the row keeps it as a text. This is the value of another
    // kind whose row must end up with an empty state, without disturbing the ready flag sent
    // beside it.
    other.SetPlayerProperties(other.LocalPlayer().actor,
                              {{std::string("readyToStart"), true}, {std::string("state"), std::int32_t{3}}});
    // The property changes get a few steps to travel from the two peers to the game's client
    // before the list is built from them.
    Step(3);
    MakeList();
    list->SetActive(true);
    RunSeconds(2.5);
    // Order of joining again: row 0 is the host, row 1 the game's client and row 2 the other
    // guest.
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // The master's ready row shows the start label, a ready guest's the ready label, the
    // local player (not ready) waits in red; a state of another kind reads as absent.
    EXPECT_TRUE(Shows(rows[0], "Start"));
    EXPECT_FALSE(Shows(rows[0], "Ready"));
    EXPECT_TRUE(Shows(rows[2], "Ready"));
    EXPECT_EQ(rows[2]->state, "");
    EXPECT_TRUE(Shows(rows[1], "Waiting"));
    EXPECT_FALSE(rows[1]->readyToStart);
    const engine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(NameColour(rows[1]), red);
    EXPECT_NE(NameColour(rows[0]), red);
    // Not the master: no row has a kick control.
    for (auto* row : rows) EXPECT_FALSE(Shows(row, "Kick")) << row->name;

    // The host leaves: the game's client is the master, each row shows its new player right.
    host.LeaveRoom();
    // Both conditions are waited for together, because taking over as master and losing a row need
    // not fall in the same step.
    ASSERT_TRUE(StepUntil([&] { return client->IsMasterClient() && Rows().size() == 2u; }, 5.0));
    // Time for the remaining rows to be refreshed for their new players before their looks are
    // read.
    RunSeconds(2.2);
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name, "me");
    // Row 0 showed the host before and was not red; it now shows the local player and must be. Row
    // 1 makes the opposite change, from the local player to the other guest. A look kept from the
    // earlier player would fail one of these checks.
    EXPECT_EQ(NameColour(rows[0]), red);
    EXPECT_FALSE(Shows(rows[0], "Kick"));
    EXPECT_EQ(rows[1]->name, "other");
    EXPECT_NE(NameColour(rows[1]), red);
    EXPECT_TRUE(Shows(rows[1], "Kick"));

    // The master's kick closes that player's connection.
    rows[1]->transform()->Find("Kick")->gameObject()->SendMessage("OnPress", engine::Value(true));
    // The outcome is read from the kicked peer's own side: it has to find itself out of the room,
    // not merely be missing from the master's list.
    EXPECT_TRUE(StepUntil([&] { return !other.InRoom(); }, 5.0));
}

TEST_F(SimplePlayerList, LeavingOnceAndNotWhileAMatchStarts) {
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    MakeList();
    list->SetActive(true);
    Step(2);
    auto* leave = list->GetComponent<PhotonButtonMultiplayerEnd>();
    leave->OnPress(true);
    ASSERT_TRUE(StepUntil([&] { return !client->InRoom(); }, 5.0));
    // The press has already taken the client out of the room, so destroying the screen with its
    // button must not act a second time.
    engine::Destroy(list);
    Step(3);
    EXPECT_FALSE(client->InRoom());
    // The capture has not been cleared since the test began, so this covers the press as well as
    // the destruction.
    EXPECT_FALSE(log.Has("ButtonMultiplayerEnd : OnDisconnectedFromServer "));

    // A new room: closing the screen while the match starts keeps the player in it.
    OwnRoom("Second");
    ASSERT_FALSE(HasFatalFailure());
    MakeList();
    list->SetActive(true);
    Step(2);
    // The state is set by hand in place of a real match start. It must be in place before the list
    // is destroyed, since the button goes by it when it goes away.
    lobby->state = "DoStartGame";
    engine::Destroy(list);
    // Five steps give a wrongly sent leave the chance to take effect before the client is found
    // still in the room.
    Step(5);
    EXPECT_TRUE(client->InRoom());
    // Otherwise closing it leaves the room.
    MakeList();
    list->SetActive(true);
    Step(2);
    // The state from the phase before would still read as a starting match and keep the player in
    // the room, so it is emptied before the destruction.
    lobby->state = "";
    engine::Destroy(list);
    EXPECT_TRUE(StepUntil([&] { return !client->InRoom(); }, 5.0));
}

// Each client's own row reports its round trip to the room once a second, also across the
// list's passes, which restart the rows' routines; the other players' rows send nothing.
TEST_F(SimplePlayerList, TheOwnRowReportsItsPingOnceASecond) {
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    platform::RoomClient& guest = Guest("guest");
    std::vector<std::int32_t> reported;
    // This view takes the lobby's view id, so calls the game's client sends to its lobby also
    // arrive here, on the guest's side. It is a local object and is unregistered below before it
    // goes out of scope.
    platform::RoomView heard;
    heard.viewId = lobby->View().view.viewId;
    heard.On("setPlayerPing", {}, [&](const platform::CallInfo&, const platform::RoomArray& args) {
        const auto* actor = args.empty() ? nullptr : args[0].Get<platform::ActorRef>();
        // A call without an actor as its first argument is recorded as -1, which then fails the
        // comparison with the local player's actor instead of being dropped unseen.
        reported.push_back(actor ? actor->actor : -1);
    });
    guest.RegisterView(&heard);
    MakeList();
    list->SetActive(true);
    // Waiting for a first report lines the measurement up with the row's own rhythm: the count
    // starts right after a report.
    ASSERT_TRUE(StepUntil([&] { return Rows().size() == 2u && !reported.empty(); }, 3.0));
    reported.clear();
    // The condition does not come true, so this steps for the full 4.05 seconds. Counted from the
    // report just seen, the following ones fall near 1, 2, 3 and 4 seconds, which gives four; the
    // fifth lies outside.
    StepUntil([] { return false; }, 4.05);
    guest.UnregisterView(&heard);
    // An exact count catches both mistakes a restarted routine could make: reporting again at each
    // restart gives more than four, beginning its second anew gives fewer.
    EXPECT_EQ(reported.size(), 4u);
    for (std::int32_t actor : reported) EXPECT_EQ(actor, client->LocalPlayer().actor);
}

// Each failure callback is called directly on the button, so no real failure has to be provoked on
// the hub. All of them must press the room list, take down the loading screen and leave the room;
// the banner is the one result that differs, and the table's last field says where it is expected.
TEST_F(SimplePlayerList, EveryFailureLeavesTheRoomAndAJoinFailureSaysSo) {
    struct Case {
        const char* what;
        std::function<void(PhotonButtonMultiplayerEnd&)> fail;
        bool banner;
    };
    const std::vector<Case> cases = {
        {"creation", [](PhotonButtonMultiplayerEnd& b) { b.OnCreateRoomFailed(1, "x"); }, false},
        {"disconnection", [](PhotonButtonMultiplayerEnd& b) { b.OnDisconnected(platform::DisconnectCause::None); }, false},
        {"authentication", [](PhotonButtonMultiplayerEnd& b) { b.OnCustomAuthenticationFailed("x"); }, false},
        {"join", [](PhotonButtonMultiplayerEnd& b) { b.OnJoinRoomFailed(1, "x"); }, true},
    };
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    for (const Case& c : cases) {
        // The case before has left its room, so each later case opens one under a name of its own.
        // The first case finds the client still in the room made above.
        if (!client->InRoom()) OwnRoom(std::string("Room-") + c.what);
        ASSERT_FALSE(HasFatalFailure());
        // Cleared for each case, so a label left by an earlier one can't be taken for this case's
        // banner.
        GuiManager::lastLabel = nullptr;
        // The online menu's room-list button (a press restarts its connection count) and the
        // online loading screen.
        auto* rooms = GameObject::Create("RoomsTab")->AddComponent<PhotonShowAllRoomsButton>();
        // The 7 is a marker. Afterwards 1 means the count was restarted by a press, while 7 would
        // mean the button was left alone.
        rooms->retriesCount = 7;
        ProgressLoadingMultiLevel::progressBar = GameObject::Create("Loading")->AddComponent<ProgressLoadingMultiLevel>();
        auto* button = GameObject::Create("Leave")->AddComponent<PhotonButtonMultiplayerEnd>();
        Step();
        c.fail(*button);
        EXPECT_EQ(rooms->retriesCount, 1) << c.what << ": the room list was not pressed";
        EXPECT_FALSE(ProgressLoadingMultiLevel::progressBar) << c.what << ": the loading screen stays";
        // Removed at once, so this button takes no part in the steps that follow and can't be
        // found in place of the next case's own.
        engine::DestroyImmediate(rooms->gameObject());
        EXPECT_TRUE(StepUntil([&] { return !client->InRoom(); }, 5.0)) << c.what;
        EXPECT_EQ(BannerIs("FailedToJoinRoom"), c.banner) << c.what;
        button->isPressedByUser = true;
        engine::Destroy(button->gameObject());
        Step();
    }
}

// ---- the older components

class OlderLobby : public OlderLobbyFixture {};

// Table of the older components with the text each logs at start and whether it then switches
// itself off. A new component of this kind needs only a new entry, though one that sets the
// lobby's state would also affect the check after the loop.
TEST_F(OlderLobby, ComponentsLogAndDisableThemselvesAtStart) {
    struct Case {
        const char* component;
        std::function<engine::Behaviour*(GameObject*)> add;
        const char* logged;
        bool disables;
    };
    const std::vector<Case> cases = {
        {"ButtonMultiplayerInit", [](GameObject* g) { return g->AddComponent<ButtonMultiplayerInit>(); },
         "prepare to delete. should i keep this ", true},
        {"ButtonMultiplayerPrepareConnect", [](GameObject* g) { return g->AddComponent<ButtonMultiplayerPrepareConnect>(); },
         "prepare to delete. should i keep this ", true},
        {"ButtonMultiplayerDoConnect", [](GameObject* g) { return g->AddComponent<ButtonMultiplayerDoConnect>(); },
         "prepare to delete. should i keep this ", true},
        {"multiplayer_changeLap", [](GameObject* g) { return g->AddComponent<multiplayer_changeLap>(); },
         "prepare to delete. should i keep this ", true},
        {"multiplayer_changeDifficultyButton",
         [](GameObject* g) { return g->AddComponent<multiplayer_changeDifficultyButton>(); },
         "prepare to delete. should i keep this ", true},
        {"ButtonMultiplayerGarage", [](GameObject* g) { return g->AddComponent<ButtonMultiplayerGarage>(); },
         "Is this used?!!!", false},
        {"MultiplayerJoinButton", [](GameObject* g) { return g->AddComponent<MultiplayerJoinButton>(); },
         "Is this used?!!!", false},
        {"MultiplayerInit", [](GameObject* g) { return g->AddComponent<MultiplayerInit>(); }, "Is this used?!!", false},
        {"NetworkPhysicalServersFiller", [](GameObject* g) { return g->AddComponent<NetworkPhysicalServersFiller>(); },
         "Is this used?!!!", false},
    };
    for (const Case& c : cases) {
        // Several cases log the same text, so without this a silent component would pass on the
        // message of the one before it.
        log.Clear();
        engine::Behaviour* b = c.add(GameObject::Create(c.component));
        Step(2);
        EXPECT_TRUE(log.Has(c.logged)) << c.component;
        // Compared both ways: a component listed as staying on fails if it switches itself off,
        // just as the reverse does.
        EXPECT_EQ(!b->enabled(), c.disables) << c.component;
    }
    // The init step asks for "InitState", which drops the connection: it stays off the screens.
    EXPECT_EQ(lobby->state, "InitState");
}

TEST_F(OlderLobby, TheMenuStartsOnItsMainPanel) {
    GameObject* menu = GameObject::Create("multiplayer_menu");
    // The menu is handed no references, so this nesting and these names are what it has to go by.
    // Changing either here would leave it without its panels.
    GameObject* panels = Child(Child(Child(menu, "Camera"), "Anchor"), "Panel");
    GameObject* main = Child(panels, "multiplayer_main");
    // The starting state is the reverse of the one expected: the main panel is off and the others
    // are on, so a menu that did nothing would fail every check.
    main->SetActive(false);
    std::vector<GameObject*> others;
    for (const char* name : {"customize", "multiplayer_connectionTesting", "serverScreen", "hostList", "name"})
        others.push_back(Child(panels, name));
    // Added last, when all panels exist for it to find.
    menu->AddComponent<MultiplayerMenu>();
    Step();
    EXPECT_TRUE(main->activeSelf());
    for (GameObject* panel : others) EXPECT_FALSE(panel->activeSelf()) << panel->name();
}

TEST_F(OlderLobby, TheInitButtonDrivesTheControllersStatesAndShowsTheLevelsPlayers) {
    auto* init = GameObject::Create("Init")->AddComponent<ButtonMultiplayerInit>();
    Step();
    // The component has switched itself off at start, but its methods are called directly here and
    // still drive the controller.
    init->Activate();
    EXPECT_EQ(lobby->state, "InitState");
    init->DeActivate();
    EXPECT_EQ(lobby->state, "EndState");
    // The level grid and the players label are not assigned to the button. It reaches them by
    // their object names, so the spelling here matters, the capital W in the label's name
    // included.
    GameObject* levels = GameObject::Create("NetworkLevelSelection");
    auto* grid = levels->AddComponent<UIGridSelected>();
    GameObject* item = Child(levels, "TrackOne");
    // The grid has to take in its new child before that child can be selected.
    grid->CalculatedSorted();
    grid->ForceSelected(item);
    GameObject* label = GameObject::Create("NetWorkMaxPlayersLabel");
    label->AddComponent<engine::UILabel>();
    auto* text = label->AddComponent<UILabelDynamic>();
    init->OnSelectItem();
    EXPECT_TRUE(log.Has("ButtonMultiplayerStart level changed to TrackOne"));
    EXPECT_EQ(text->TextKey(), "6");
}

TEST_F(OlderLobby, TheHostListAsksForItsStateAfterASecond) {
    GameObject::Create("Hosts")->AddComponent<NetworkHostsFiller>();
    // The two waits bracket the delay: nothing after 0.8 seconds, the request made after 1.2.
    RunSeconds(0.8);
    EXPECT_NE(lobby->state, "JointHostState");
    RunSeconds(0.4);
    EXPECT_EQ(lobby->state, "JointHostState");
    // The controller reports the state as not found, and yet the name stays in its state field, as
    // the line before shows.
    EXPECT_TRUE(log.Has("state JointHostState for object NetworkLobby is not found "));
}

TEST_F(OlderLobby, HostCellsJoinTheListsAndTheRotationPingsEachOnceASecond) {
    std::vector<std::string> asked;
    engine::Ping::SetProvider([&](const std::string& address) {
        asked.push_back(address);
        auto reply = std::make_shared<engine::Ping::Reply>();
        reply->isDone = true;
        // Each request gets a time of its own: 21 for the first, then 22, 23 and 24. The time
        // stored for an address therefore tells which request it came from.
        reply->time = 20 + static_cast<int>(asked.size());
        return reply;
    });
    auto* a = GameObject::Create("A")->AddComponent<MultiplayerUpdateHostIcon>();
    auto* b = GameObject::Create("B")->AddComponent<MultiplayerUpdateHostIcon>();
    a->ipAdress = "10.0.0.1";
    b->ipAdress = "10.0.0.2";
    // No step has run yet, so the cells join the list as soon as they are added.
    EXPECT_EQ(MultiplayerUpdateHostIcon::allHostIcons.size(), 2u);
    EXPECT_TRUE(a->tracksData);
    // One cell's routine walks the whole list, which is why only this one is started although both
    // addresses get asked.
    a->StartRoutine(a->PingHosts());
    RunSeconds(3.5);
    // Echoes that answer at once still wait a second between them.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], "10.0.0.1");
    EXPECT_EQ(asked[1], "10.0.0.2");
    // The first address was asked first and third and the second one second and fourth, so 23 and
    // 24 show that later times replace the 21 and 22 stored before.
    EXPECT_EQ(MultiplayerUpdateHostIcon::allPings["10.0.0.1"], 23);
    EXPECT_EQ(MultiplayerUpdateHostIcon::allPings["10.0.0.2"], 24);
    // The cell leaves the static list as part of its destruction, with no step in between.
    engine::DestroyImmediate(b->gameObject());
    EXPECT_EQ(MultiplayerUpdateHostIcon::allHostIcons.size(), 1u);
}

TEST_F(OlderLobby, OlderRowsKickOthersAndShowTheReportedPingWithoutSendingOne) {
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    platform::RoomClient& guest = Guest("guest");
    // Builds one older row by hand. The kick control gets its player information before the look
    // is fixed, and is returned because the tests reach the rest of the row through its parent.
    auto row = [&](const platform::RoomPlayer& p) {
        GameObject* go = GameObject::Create("Row" + p.nickname);
        auto* info = go->AddComponent<MultiplayerPlayerInformation>();
        info->player = p.actor;
        info->name = p.nickname;
        auto* look = go->AddComponent<MultiplayerUpdatePlayerIcon>();
        look->nameLabel = DynamicLabel(go, "Name");
        look->pingLabel = DynamicLabel(go, "Ping");
        auto* kick = Child(go, "Kick")->AddComponent<MultiplayerCickPlayer>();
        kick->Set(info);
        look->Fix();
        return kick;
    };
    MultiplayerCickPlayer* mine = row(client->LocalPlayer());
    // The guest is passed as the game's client knows it, not as the peer's own local player
    // object.
    MultiplayerCickPlayer* theirs = row(*client->Player(guest.LocalPlayer().actor));
    // Stands in for a report from the guest. Only the guest's ping is delivered, so a number in
    // the local row could come only from a report the row sent itself; the dash expected there
    // shows that it sends none.
    lobby->setPlayerPing(guest.LocalPlayer().actor, "guest", 77);
    RunSeconds(1.1);
    EXPECT_FALSE(mine->gameObject()->activeSelf());
    EXPECT_TRUE(theirs->gameObject()->activeSelf());
    EXPECT_EQ(mine->transform()->parent()->Find("Ping")->gameObject()->GetComponent<UILabelDynamic>()->TextKey(), "-");
    EXPECT_EQ(theirs->transform()->parent()->Find("Ping")->gameObject()->GetComponent<UILabelDynamic>()->TextKey(), "77");
    theirs->OnPress(true);
    EXPECT_TRUE(StepUntil([&] { return !guest.InRoom(); }, 5.0));
}

TEST_F(OlderLobby, TheMasterServerPingAnswersOrGivesUpAfterFiveSeconds) {
    auto* manager = GameObject::Create("Manager")->AddComponent<Manager>();
    auto reply = std::make_shared<engine::Ping::Reply>();
    // The shared pointer is captured by reference, so each request gets whatever reply it holds at
    // that moment. Putting another reply into it further down is enough for the second press to
    // meet a silent server.
    engine::Ping::SetProvider([&](const std::string&) { return reply; });
    auto* join = GameObject::Create("Join")->AddComponent<MultiplayerJoinButton>();
    Step();
    // Emptied first, so the value found after the answer must have been written by this press.
    PlayerPrefsWrapper::SetString("gameType", "");
    join->OnPress(true);
    Step();
    ASSERT_EQ(manager->loading_list.size(), 1u);
    EXPECT_EQ(manager->loading_list[0].loadingText, "ping master server");
    // The reply is still open for this second, and the loading entry belongs to that wait; it has
    // to be gone once the answer is in.
    RunSeconds(1.0);
    reply->isDone = true;
    reply->time = 12;
    RunSeconds(0.5);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameType"), "multiplayer");
    EXPECT_TRUE(manager->loading_list.empty());

    auto silent = std::make_shared<engine::Ping::Reply>();
    reply = silent;
    join->OnPress(true);
    // The limit is bracketed: no failure after 4.5 seconds, a failure after 5.5. The loading entry
    // has to go in this case too.
    RunSeconds(4.5);
    EXPECT_FALSE(log.Has("ping failed"));
    RunSeconds(1.0);
    EXPECT_TRUE(log.Has("ping failed"));
    EXPECT_TRUE(manager->loading_list.empty());
}

TEST_F(OlderLobby, CreateStartAndLeaveButtons) {
    // Create: the field's text is stored, the controller asked, only the success message sent.
    GameObject* sender = GameObject::Create("Menu");
    // Counts both messages by the names the create button is given, so a failure message sent
    // beside the success would show up as well.
    struct Messages : engine::Behaviour {
        Messages() {
            RegisterMessage("ok", &Messages::Ok);
            RegisterMessage("failed", &Messages::Failed);
        }
        void Ok() { ++ok; }
        void Failed() { ++failed; }
        int ok = 0, failed = 0;
    };
    auto* heard = sender->AddComponent<Messages>();
    GameObject* field = GameObject::Create("Field");
    auto* label = field->AddComponent<engine::UILabel>();
    auto* create = GameObject::Create("Create")->AddComponent<ButtonMultiplayerCreate>();
    create->serverLabel = label;
    create->sender = sender;
    create->onSucceed = "ok";
    create->onFailed = "failed";
    Step();
    // The field was empty, and the button filled in its prompt at start; the test's own text
    // therefore goes in only after that step.
    EXPECT_EQ(label->text(), "enter server name");
    label->SetText("Desert nights");
    create->OnPress(true);
    // Everything up to the message counts is checked without a step in between, so the press has
    // to do all of it at once.
    EXPECT_EQ(PlayerPrefsWrapper::GetString("serverName"), "Desert nights");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("A9"), 1);
    EXPECT_EQ(lobby->state, "CreateHostState");
    EXPECT_EQ(heard->ok, 1);
    EXPECT_EQ(heard->failed, 0);

    // Start on a client that is not the master reads "Ready"; pressed with no track it starts
    // the catalogue's first.
    GameObject* start = GameObject::Create("Start");
    auto* startText = DynamicLabel(start, "Label");
    auto* button = start->AddComponent<ButtonMultiplayerStart>();
    // The client is not in a room at this point, which is enough for it not to count as the
    // master.
    Step(2);
    EXPECT_EQ(startText->TextKey(), "Ready");
    PlayerPrefsWrapper::SetString("gameTrack", "");
    button->OnPress(true);
    Step(2);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 420);
    EXPECT_EQ(lobby->state, "DoStartGame");
    // The button hides its own object after the press, so it can't be pressed again while the
    // match starts.
    EXPECT_FALSE(start->activeSelf());

    // Leave: closing the screen while connecting does not disconnect.
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    auto* end = GameObject::Create("End")->AddComponent<ButtonMultiplayerEnd>();
    Step();
    // Set before the destruction so that the closing button finds a connection under way.
    lobby->state = "DoConnect";
    // Earlier parts of this test may have disconnected already, so the count is compared with its
    // value at this point and not with zero.
    const int before = lobby->disconnectCalls;
    engine::Destroy(end->gameObject());
    RunSeconds(0.5);
    EXPECT_EQ(lobby->disconnectCalls, before);
    end = GameObject::Create("End")->AddComponent<ButtonMultiplayerEnd>();
    Step();
    end->OnPress(true);
    EXPECT_EQ(lobby->state, "EndState");
    RunSeconds(0.3);
    // Exactly one disconnection for the press; the state changes at once, the disconnection is
    // given 0.3 seconds.
    EXPECT_EQ(lobby->disconnectCalls, before + 1);
}

TEST_F(OlderLobby, AModeItemOpensTheOlderTrackPageWhoseTrackTakesItsPassword) {
    content::RegisterOlderLobbyTrackPage();
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    GuiManager::SetGui(GameObject::Create("photon_multiplayer_menu"), "");
    GameObject* modes = GameObject::Create("Modes");
    modes->AddComponent<UIGridSelected>();
    auto* mode = Child(modes, "Mode0")->AddComponent<PhotonModeButton>();
    Step(2);   // the first online mode item selects itself
    mode->OnClick();
    Step(2);
    GameObject* page = GameObject::Find("photon_select_track_gui");
    // The page is created by the click, so its existence is a fatal check before anything on it is
    // used.
    ASSERT_TRUE(page);
    auto* screen = page->GetComponent<photon_select_track_gui>();
    ASSERT_TRUE(screen && screen->grid && screen->password);
    engine::Transform* track = screen->grid->transform()->Find("TrackOne");
    ASSERT_TRUE(track);
    EXPECT_FALSE(page->transform()->Find("PasswordPanel")->gameObject()->activeSelf());
    screen->OnPrivateGame(true);
    EXPECT_TRUE(page->transform()->Find("PasswordPanel")->gameObject()->activeSelf());
    screen->password->SetText("sand");
    screen->OnPrivateGame(false);   // the typed password still goes with the room
    auto* item = track->gameObject()->GetComponent<PhotonTrackButton>();
    // Both clicks come before any result is read, so the checks below hold for the pair and do not
    // say which click did what.
    item->OnClick();
    item->OnClick();
    EXPECT_EQ(NetworkLobby::password, "sand");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameTrack"), "TrackOne");
    EXPECT_TRUE(track->gameObject()->GetComponent<PhotonCreateRoomButton>());
    // The password is static and the fixture's teardown does not touch it, so it is emptied here
    // for the tests that follow.
    NetworkLobby::password.clear();
}

// ---- the game's servers

class PhysicalServers : public OlderLobbyFixture {
protected:
    GameObject* list = nullptr;
    NetworkPhysicalServersFiller* filler = nullptr;
    Manager* manager = nullptr;
    // Worker threads count their answers here while the test's own thread reads the number, hence
    // the atomic.
    std::atomic<int> workerAnswers{0};
    // The threads the answers came from. Writers hold answeredLock; the test reads the set only
    // after the workers have been joined.
    std::set<std::thread::id> answeredOn;
    std::mutex answeredLock;

    // The base fixture comes up first. The manager holds the loading entries that Loading()
    // searches, and the settings give the name parts the filler builds its look-ups from; teardown
    // reloads the settings.
    void SetUp() override {
        OlderLobbyFixture::SetUp();
        manager = GameObject::Create("Manager")->AddComponent<Manager>();
        ConfigFile::LoadServerSettings(R"({"hosts": {}, "physical_servers": {"prefix": "s", "domain": ".test"}})");
    }
    // Names answering by number, each on a worker thread of its own.
    void Resolving(std::function<bool(int)> resolves) {
        platform::HostLookup::SetProvider([this, resolves](const std::string& host, int tag, platform::HostLookup::Done done) {
            std::thread([this, host, tag, resolves, done] {
                {
                    std::lock_guard<std::mutex> guard(answeredLock);
                    // The lock is released at the end of this inner block, before the filler's
                    // callback is called.
                    answeredOn.insert(std::this_thread::get_id());
                }
                platform::HostLookupAnswer answer;
                answer.tag = tag;
                answer.host = host;
                if (resolves(tag)) answer.address = "10.1.0." + std::to_string(tag);
                else answer.error = "not found";
                ++workerAnswers;
                done(answer);
            }).join();
        });
    }
    void MakeList() {
        list = GameObject::Create("Servers");
        list->SetActive(false);
        auto* grid = list->AddComponent<UIGridSelected>();
        // The item template stands outside the list and is inactive, so Items() does not count it.
        GameObject* item = GameObject::Create("PhysicalServer");
        Child(item, "hostLabel")->AddComponent<engine::UILabel>();
        item->transform()->Find("hostLabel")->gameObject()->AddComponent<UILabelDynamic>();
        item->AddComponent<PhysicalServerInformation>();
        item->SetActive(false);
        filler = list->AddComponent<NetworkPhysicalServersFiller>();
        filler->physicalServerIcon = item;
        filler->grid = grid;
        filler->cellSize = {100.0f, 80.0f};
        filler->joinButton = GameObject::Create("Join");
        // Hidden at first, so finding it shown later means that a server has answered its ping.
        filler->joinButton->SetActive(false);
        // Last step: the filler starts with all its fields set.
        list->SetActive(true);
    }
    // Only direct children of the list count, without those already waiting to be destroyed.
    std::vector<GameObject*> Items() const {
        std::vector<GameObject*> items;
        for (engine::Transform* t : list->transform()->children())
            if (!t->gameObject()->destroyPending()) items.push_back(t->gameObject());
        return items;
    }
    bool Loading(const std::string& text) const {
        for (const auto& e : manager->loading_list)
            if (e.loadingText == text) return true;
        return false;
    }
};

// Numbers 1 to 3 resolve and 4 to 8 do not. Five failures end the search, so eight names are asked
// in all. The checks follow its phases: still loading after 1.2 seconds, all answers in but no
// item after 2.2, the items made and the loading entry gone after 4.3.
TEST_F(PhysicalServers, ThreeServersThenFailuresGiveThreeItemsAroundTheList) {
    Resolving([](int n) { return n <= 3; });
    MakeList();
    RunSeconds(1.2);
    EXPECT_TRUE(Loading("Request Physical Servers"));
    RunSeconds(1.0);   // eight numbers asked, five failed
    EXPECT_EQ(filler->failCount, 5);
    EXPECT_TRUE(Items().empty());
    RunSeconds(2.1);
    EXPECT_FALSE(Loading("Request Physical Servers"));
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t k = 0; k < items.size(); ++k) {
        EXPECT_EQ(items[k]->name(), "server_" + std::to_string(k + 1));
        // With cells 100 wide and three items, x is 100 * (k - 0.5), that is -50, 50 and 150.
        EXPECT_NEAR(items[k]->transform()->localPosition().x, 100.0f * (static_cast<float>(k) - 0.5f), 1e-3f);
        auto* info = items[k]->GetComponent<PhysicalServerInformation>();
        EXPECT_EQ(info->Namelabel, "Server " + std::to_string(k + 1));
        // The address carries the number asked, so it also shows that no answer landed on another
        // server's item.
        EXPECT_EQ(info->masterServerIP, "10.1.0." + std::to_string(k + 1));
        EXPECT_EQ(info->facilitatorIP, info->masterServerIP);
    }
    EXPECT_EQ(workerAnswers.load(), 8);
    // No answer was delivered on the test's own thread, so the items really were built from
    // results handed over by other threads.
    EXPECT_EQ(answeredOn.count(std::this_thread::get_id()), 0u);
}

TEST_F(PhysicalServers, NoServerClosesTheLoadingEntryAndMakesNoItem) {
    Resolving([](int) { return false; });
    MakeList();
    RunSeconds(5.0);
    EXPECT_FALSE(Loading("Request Physical Servers"));
    EXPECT_TRUE(Items().empty());
    // With nothing resolving, the search ends at the fifth failure: numbers 1 to 5 and no more.
    EXPECT_EQ(workerAnswers.load(), 5);
}

// Without a failure the five-failure rule can't end the search, so the limit of sixteen has to.
// Both the look-ups and the items stop there.
TEST_F(PhysicalServers, ADomainAnsweringEveryNameStopsAtSixteen) {
    Resolving([](int) { return true; });
    MakeList();
    RunSeconds(6.0);
    EXPECT_EQ(Items().size(), 16u);
    EXPECT_EQ(workerAnswers.load(), 16);
    EXPECT_FALSE(Loading("Request Physical Servers"));
}

// Here the answers come back at once on the calling thread and carry no error text. The filler has
// to judge the address itself, so an IPv6 address counts as a failure just as a missing one does.
TEST_F(PhysicalServers, AnswersWithoutAnIPv4AddressAreFailures) {
    platform::HostLookup::SetProvider([](const std::string& host, int tag, platform::HostLookup::Done done) {
        platform::HostLookupAnswer answer;
        answer.tag = tag;
        answer.host = host;
        answer.address = tag == 2 ? "10.2.0.2" : "::1";
        done(answer);
    });
    MakeList();
    RunSeconds(5.0);
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u);
    // The one usable answer was for number 2, and the item is named after that number, not after
    // its place in the list.
    EXPECT_EQ(items[0]->name(), "server_2");
}

TEST_F(PhysicalServers, AServersTapPingsItAndShowsItsJoinButton) {
    Resolving([](int n) { return n == 1; });
    MakeList();
    RunSeconds(5.0);
    ASSERT_EQ(Items().size(), 1u);
    auto reply = std::make_shared<engine::Ping::Reply>();
    std::string pinged;
    // Installed only after the list is built, so the address recorded belongs to the tap.
    engine::Ping::SetProvider([&](const std::string& address) {
        pinged = address;
        return reply;
    });
    Items()[0]->SendMessage("OnClick");
    Step();
    EXPECT_EQ(pinged, "10.1.0.1");
    EXPECT_TRUE(Loading("ping master server"));
    // While the reply is open the loading entry shows and the join button stays hidden; the two
    // change over once it is done.
    EXPECT_FALSE(filler->joinButton->activeSelf());
    reply->isDone = true;
    RunSeconds(1.2);
    EXPECT_TRUE(filler->joinButton->activeSelf());
    EXPECT_FALSE(Loading("ping master server"));
}

TEST_F(PhysicalServers, ThePageStripRebuildsOnBuildPages) {
    GameObject* carousel = GameObject::Create("Carousel");
    auto* grid = carousel->AddComponent<UIGridSelected>();
    Child(carousel, "one");
    grid->CalculatedSorted();
    auto* paging = GameObject::Create("Strip")->AddComponent<UIGridPaging>();
    paging->createIcons = false;
    paging->target = grid;
    Step(2);
    EXPECT_EQ(paging->pages.size(), 1u);
    Child(carousel, "two");
    grid->CalculatedSorted();
    Step();
    // A new item in the grid alone does not change the strip: it stays at one page through a sort
    // and a step. Only the message below makes it two, and it does so at once.
    EXPECT_EQ(paging->pages.size(), 1u);
    paging->gameObject()->SendMessage("BuildPages");
    EXPECT_EQ(paging->pages.size(), 2u);
}

// ---- the room-setting cyclers and the pro-mode switch

class RoomSettingCyclers : public OlderLobbyFixture {};

TEST_F(RoomSettingCyclers, TheModeCyclerStepsForTheMasterOnly) {
    PlayerPrefsWrapper::SetString("olderMode", "Nothing");
    GameObject* go = GameObject::Create("Modes");
    go->SetActive(false);
    auto* modes = go->AddComponent<multiplayer_changeModeButton>();
    modes->label = DynamicLabel(go, "Value");
    modes->pref = "olderMode";
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // Each entry pairs a mode's name with the object shown while it is selected, so stepping must
    // switch one object on and the other off.
    modes->modes = {{"Race", a}, {"Drift", b}};
    go->SetActive(true);
    Step();
    // A stored value naming no entry: the first is selected and stored.
    EXPECT_EQ(modes->label->TextKey(), "Race");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("olderMode"), "Race");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    modes->OnClick();   // not in a room: nothing changes
    EXPECT_EQ(modes->label->TextKey(), "Race");
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    // The same call that did nothing outside a room now steps from Race to Drift, and the next one
    // wraps back to Race, as there are only two entries.
    modes->OnClick();
    EXPECT_EQ(modes->label->TextKey(), "Drift");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    modes->OnClick();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("olderMode"), "Race");
    modes->SelectMode("Drift");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("olderMode"), "Drift");
    // A name that is in no entry is ignored, and the earlier selection stays.
    modes->SelectMode("Unknown");
    EXPECT_EQ(modes->label->TextKey(), "Drift");
}

TEST_F(RoomSettingCyclers, ALapCyclerWrapsAndForwardsItsChange) {
    OwnRoom();
    ASSERT_FALSE(HasFatalFailure());
    // Counts how often the cycler passes its change on, under the message name given to it below.
    struct Forward : engine::Behaviour {
        Forward() { RegisterMessage("changed", &Forward::Changed); }
        void Changed() { ++count; }
        int count = 0;
    };
    auto* forward = GameObject::Create("Forward")->AddComponent<Forward>();
    PlayerPrefsWrapper::SetInt("laps", 5);
    GameObject* go = GameObject::Create("Laps");
    go->SetActive(false);
    auto* laps = go->AddComponent<multiplayer_changeLap>();
    DynamicLabel(go, "Value");   // found among its children
    laps->pref = "laps";
    // The stored 5 is the last entry, so the next click has to wrap to 1.
    laps->lapes = {1, 3, 5};
    laps->forward = forward->gameObject();
    laps->function = "changed";
    go->SetActive(true);
    Step(3);
    EXPECT_EQ(laps->label->TextKey(), "5");
    EXPECT_EQ(forward->count, 1);   // once connected, as the master
    EXPECT_FALSE(laps->enabled());
    // The cycler has switched itself off by now, but a click still changes the value, stores it
    // and forwards it a second time.
    laps->OnClick();
    EXPECT_EQ(laps->label->TextKey(), "1");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("laps"), 1);
    EXPECT_EQ(forward->count, 2);
    // A value that is not in the list gives -1, so a caller must check the result before using it
    // as an index.
    EXPECT_EQ(room_setting::NextIndex({"1", "3"}, "7"), -1);
}

TEST_F(RoomSettingCyclers, TheProModeSwitchRemovesItself) {
    auto* pro = GameObject::Create("Pro")->AddComponent<ProModeButton>();
    // The instance is set when the component is added, before any step has run; after one step it
    // is empty again.
    EXPECT_EQ(ProModeButton::instance.get(), pro);
    EXPECT_TRUE(log.Has("Is this used"));
    Step();
    EXPECT_FALSE(ProModeButton::instance);
}

} // namespace
