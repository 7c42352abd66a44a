// The join-or-watch button on the in-process room hub: which rooms it shows and with which
// face, the refusals of its click, the join itself (as a player, as a watcher) and the load of
// a match already running; and the room browser row's watch button bound through its cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuickPlayFixture.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "multiplayer/JoinWatchButton.h"
#include "multiplayer/PhotonHostIcon.h"
#include "multiplayer/PhotonRoomGui.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingMultiLevel.h"

namespace {

// A running, unblocked room without a password and of the version the button accepts. Entries in
// extra replace the defaults, so each case names only what differs: version 0.5 counts as older
// and 2.0 as newer.
PropertyTable Props(PropertyTable extra = {}) {
    PropertyTable props{{std::string("version"), 1.0},
                        {std::string("sessionIsBlocked"), false},
                        {std::string("gameIsPlaying"), true},
                        {std::string("gameTrack"), std::string("TrackOne")},
                        {std::string("room_password"), std::string()}};
    for (const auto& e : extra) props.Set(e.key, e.value);
    return props;
}

// playerCount and maxPlayers are the service's own seats. They are separate from the PlayersCount
// and MaxPlayers properties, which the room keeps about its players, and many cases depend on the
// two disagreeing.
platform::RoomListing Listing(const std::string& name, std::int32_t players, std::int32_t capacity, PropertyTable props) {
    platform::RoomListing listing;
    listing.name = name;
    listing.playerCount = players;
    listing.maxPlayers = capacity;
    listing.customProperties = std::move(props);
    return listing;
}

class JoinWatchButtonTest : public QuickPlayFixture {
protected:
    JoinWatchButton* button = nullptr;
    engine::GameObject* join = nullptr;
    engine::GameObject* watch = nullptr;

    void SetUp() override {
        QuickPlayFixture::SetUp();
        NewButton();
    }
    // Both faces are made and parented before the component is added, and a step then lets the
    // component start. It is called again whenever a scene change calls for a fresh button, and
    // repoints all three fields.
    void NewButton() {
        auto* go = engine::GameObject::Create("joinWatch");
        for (auto* face : {&join, &watch}) {
            *face = engine::GameObject::Create(face == &join ? "join" : "watch");
            (*face)->transform()->SetParent(go->transform(), false);
        }
        button = go->AddComponent<JoinWatchButton>();
        Step();
    }
    void TearDown() override {
        ProgressLoadingMultiLevel::DoDestroy();
        QuickPlayFixture::TearDown();
    }
    // The button hides by deactivating its own object, so this flag is the whole of its
    // visibility.
    bool Shown() const { return button->gameObject()->activeSelf(); }
    // Clicks and waits for the room, then for a scene load (or for time to pass).
    bool ClickIntoRoom() {
        // Press and click come in the order the interface sends them, with no drag between, so the
        // click is not taken for a scroll.
        button->OnPress(true);
        button->OnClick();
        return StepUntil([&] { return client->InRoom(); }, 20.0);
    }
};

// A room can be full for players yet open to watchers. With Full set and 2 of 4 service seats
// taken, the button shows the watch face; with 4 of 4 taken it hides. A watch-only button also
// needs a running game, a free service seat and no password: 4 of 6 service seats with 4 of 4
// players is shown.
TEST_F(JoinWatchButtonTest, ShowsJoinableRoomsWithTheJoinOrTheWatchFace) {
    struct Case {
        const char* what;
        platform::RoomListing listing;
        bool watchOnly;
        bool shown;
        bool watchFace;
    };
    const std::vector<Case> cases = {
        {"open", Listing("r", 2, 4, Props({{std::string("Full"), false}})), false, true, false},
        {"full by its own count, seats left for watchers", Listing("r", 2, 4, Props({{std::string("Full"), true}})), false, true, true},
        {"no seat left", Listing("r", 4, 4, Props({{std::string("PlayersCount"), std::int32_t{4}}})), false, false, false},
        {"older version", Listing("r", 1, 4, Props({{std::string("version"), 0.5}})), false, false, false},
        {"last two minutes", Listing("r", 1, 4, Props({{std::string("sessionIsBlocked"), true}})), false, false, false},
        {"watch: a running game", Listing("r", 4, 6, Props({{std::string("PlayersCount"), std::int32_t{4}},
                                                            {std::string("MaxPlayers"), std::int32_t{4}}})),
         true, true, true},
        {"watch: a waiting room", Listing("r", 1, 4, Props({{std::string("gameIsPlaying"), false}})), true, false, false},
        {"watch: no service seat", Listing("r", 4, 4, Props()), true, false, false},
        {"watch: behind a password", Listing("r", 1, 4, Props({{std::string("room_password"), std::string("x")}})), true,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->watchOnly = c.watchOnly;
        // watchOnly is set before the room, because the expected visibility and face are those
        // that follow from SetRoom().
        button->SetRoom(&c.listing);
        EXPECT_EQ(Shown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(watch->activeSelf(), c.watchFace);
            EXPECT_EQ(join->activeSelf(), !c.watchFace);
        }
        // The cast picks the listing overload, as a bare nullptr would not say which kind of room
        // is meant. Clearing must drop both kinds, so that no earlier room stays clickable.
        button->SetRoom(static_cast<const platform::RoomListing*>(nullptr));
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(button->room || button->webRoom);
    }
}

// Rooms are put straight into the field, because SetRoom() would hide a button for them. The click
// has to judge the room again and show the banner for the first cause that applies.
TEST_F(JoinWatchButtonTest, ClickRefusalsByCauseAndTheDragThatWasAScroll) {
    struct Case {
        const char* what;
        platform::RoomListing listing;
        const char* banner;
    };
    const std::vector<Case> cases = {
        {"older", Listing("r", 1, 4, Props({{std::string("version"), 0.5}})), "GameIsOldVersion"},
        {"newer", Listing("r", 1, 4, Props({{std::string("version"), 2.0}})), "UpdateToJoin"},
        {"full", Listing("r", 4, 4, Props()), "RoomIsFull"},
        {"ending", Listing("r", 1, 4, Props({{std::string("sessionIsBlocked"), true}})), "LessThanTwoMinutesLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->room = c.listing;   // as shown before the room changed
        // Reset so that a banner left by the previous case cannot satisfy the check.
        GuiManager::lastLabel = nullptr;
        button->OnPress(true);
        button->OnClick();
        EXPECT_TRUE(BannerIs(c.banner));
    }
    // Drags of the row: more than 5 ignores the click, exactly 5 does not.
    for (float drag : {5.5f, 5.0f}) {
        // The older version gives an accepted click a visible sign, its banner. The second drag
        // must not be added to the first: 5.5 + 5.0 would exceed the limit and the click would be
        // ignored.
        GuiManager::lastLabel = nullptr;
        button->room = Listing("r", 1, 4, Props({{std::string("version"), 0.5}}));
        button->OnPress(true);
        button->OnDrag({0.0f, drag});
        button->OnClick();
        EXPECT_EQ(BannerIs("GameIsOldVersion"), drag <= 5.0f) << drag;
    }
    button->room.reset();
    button->webRoom.reset();
    // With neither kind of room set, the click must log exactly one error and go no further; the
    // earlier count keeps other errors out of the comparison.
    const int errors = log.Errors();
    button->OnPress(true);
    button->OnClick();
    EXPECT_TRUE(log.Contains("null room"));
    EXPECT_EQ(log.Errors(), errors + 1);
}

// Seats free: a player; full by the room's own counts by the time of the click: a watcher; the watch button: a watcher
// whatever the counts. A started master's room loads its track at once.
TEST_F(JoinWatchButtonTest, JoinsAsPlayerOrWatcherAndLoadsARunningMatch) {
    struct Case {
        const char* room;
        PropertyTable extra;
        bool watchOnly;
        bool started;
        bool watcher;
    };
    // In "fullcount" the hub room has 6 seats while its own counts say 2 of 2, so there is room to
    // enter, but only as a watcher. For "watching" the test does not set gameStarted on the host,
    // yet the same two scene loads are expected.
    const std::vector<Case> cases = {
        {"seats", {}, false, true, false},
        {"fullcount", {{std::string("PlayersCount"), std::int32_t{2}}, {std::string("MaxPlayers"), std::int32_t{2}},
                       {std::string("Full"), true}}, false, true, true},
        {"watching", {}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        platform::RoomClient& host = HostRoom(c.room, 6, Props(c.extra));
        if (c.started) host.SetPlayerProperties(host.LocalPlayer().actor, {{std::string("gameStarted"), true}});
        Step(3);
        // The listing leaves out the case's extra properties, so the button is first shown for an
        // open room. They are then written into the button's own copy, which makes the click
        // decide on newer data than the display did.
        const auto listing = Listing(c.room, 1, 6, Props());
        button->watchOnly = c.watchOnly;
        button->SetRoom(&listing);
        ASSERT_TRUE(Shown());
        // The room as it stands when the click comes.
        for (const auto& e : c.extra) button->room->customProperties.Set(e.key, e.value);
        // Emptied just before the click, so that the comparison below sees only the loads caused
        // by joining.
        loadedScenes.clear();
        ASSERT_TRUE(ClickIntoRoom());
        EXPECT_EQ(client->RoomName(), c.room);
        EXPECT_EQ(NetworkLobby::guiState, JoinWatchButton::kGuiState);
        // The watcher flag is checked on the joining client and again, a few steps later, on the
        // host's copy of that player, which shows that it travelled through the room.
        EXPECT_EQ(PropertyOr<bool>(client->LocalPlayer().customProperties, "watcher", false), c.watcher);
        Step(3);
        const platform::RoomPlayer* seen = nullptr;
        for (auto* p : host.Players())
            if (!p->isLocal) seen = p;
        ASSERT_TRUE(seen);
        for (const char* key : {"ID", "rank", "bundle", "version"}) EXPECT_TRUE(seen->customProperties.Contains(key)) << key;
        EXPECT_EQ(PropertyOr<bool>(seen->customProperties, "watcher", false), c.watcher);
        // The result of the wait is not needed: if a load is missing, the comparison that follows
        // fails and prints the list.
        StepUntil([&] { return loadedScenes.size() == 2; }, 3);
        EXPECT_EQ(loadedScenes, (std::vector<std::string>{"EmptyScene", "TrackOne"}));
        EXPECT_TRUE(PropertyOr<bool>(client->LocalPlayer().customProperties, "gameStarted", false));
        // Back to the menus for the next room, with a new button.
        client->LeaveRoom();
        LoadNow("MainmenuTest");
        Step(5);
        ProgressLoadingMultiLevel::DoDestroy();
        // Cleared so that the next case cannot pass its check on the value left by this one.
        NetworkLobby::guiState.clear();
        host.LeaveRoom();
        Step(3);
        NewButton();
    }
}

// The player gets into the room, but no scene may load in the 30 steps after that.
TEST_F(JoinWatchButtonTest, AMasterThatHasNotStartedLeavesThePlayerToTheStartHandshake) {
    HostRoom("waiting", 6, Props({{std::string("gameIsPlaying"), false}}));
    const auto listing = Listing("waiting", 1, 6, Props({{std::string("gameIsPlaying"), false}}));
    button->SetRoom(&listing);
    loadedScenes.clear();
    ASSERT_TRUE(ClickIntoRoom());
    Step(30);
    EXPECT_TRUE(loadedScenes.empty());
    const platform::RoomPlayer* master = client->Player(client->MasterActor());
    ASSERT_TRUE(master);
    ASSERT_TRUE(master->customProperties.Contains("gameStarted"));
    // The fallback is true, so a value that cannot be read as a bool would fail here instead of
    // passing for false.
    EXPECT_FALSE(PropertyOr<bool>(master->customProperties, "gameStarted", true));
    // The joining player must not carry the property at all, not even as false, as long as no
    // match has been loaded.
    EXPECT_FALSE(client->LocalPlayer().customProperties.Contains("gameStarted"));
}

// The click passes its checks with 1 of 6 seats taken and starts connecting. The button's copy
// then says 6 of 6 while the test adds nobody to the hub's room, so it is the button's second look
// at its copy that has to stop the join. The player is left in the lobby.
TEST_F(JoinWatchButtonTest, ARoomFilledWhileConnectingIsNotJoined) {
    HostRoom("filling", 6, Props());
    const auto listing = Listing("filling", 1, 6, Props());
    button->SetRoom(&listing);
    button->OnClick();
    button->room->playerCount = 6;   // the listing now says full
    Step(120);
    EXPECT_FALSE(client->InRoom());
    EXPECT_TRUE(client->InLobby());
}

// The browser's cell hands its room to its watch button and hides it for an empty cell.
TEST_F(JoinWatchButtonTest, TheRoomBrowsersCellBindsItsWatchButton) {
    // Switches the menus to web room records, the kind that the cell passes on here.
    NetworkLobby::UseWebRooms = true;
    auto* cellObject = engine::GameObject::Create("Cell");
    auto* cell = cellObject->AddComponent<PhotonHostIcon>();
    cell->joinRoomButton = cellObject->AddComponent<PhotonRoomGui>();
    button->transform()->SetParent(cellObject->transform(), false);
    button->watchOnly = true;
    cell->watchButton = button;
    // One shared record is changed in place and handed over again, so the button must judge its
    // properties on each setRoom() and not skip a record it already holds.
    auto record = std::make_shared<WebRoomInfo>();
    record->GameId = "web";
    record->ActorNr = 2;
    record->Region = "eu";
    record->CreateOptions.MaxPlayers = 4;
    record->CreateOptions.CustomProperties = Props();
    cell->setRoom(record, 1, false, false);
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(button->webRoom);
    EXPECT_EQ(button->webRoom->GameId, "web");
    EXPECT_TRUE(watch->activeSelf());
    // A watch-only button needs a running game, so this change hides it; setting the property back
    // must show it again.
    record->CreateOptions.CustomProperties.Set(std::string("gameIsPlaying"), false);
    cell->setRoom(record, 1, false, false);
    EXPECT_FALSE(Shown());
    record->CreateOptions.CustomProperties.Set(std::string("gameIsPlaying"), true);
    cell->setRoom(record, 1, false, false);
    EXPECT_TRUE(Shown());
    // An empty cell has to release the record as well as hide the button, or a stale room would
    // stay bound to it.
    cell->setRoom(nullptr, 1, false, false);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(button->webRoom);
}

} // namespace
