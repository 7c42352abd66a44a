// The room browser's list and cells on the controller's web room list: paging by drags, the
// refill on a new filter, the signal order and what a cell shows of its room.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuickPlayFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/HostsFilter.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonHostIcon.h"
#include "multiplayer/PhotonNetworkHostsFiller.h"
#include "multiplayer/PhotonRoomGui.h"

namespace {

// The counts go into the record's own fields and not into the properties, so a test that wants
// "PlayersCount" or "MaxPlayers" passes them in extra. The version equals the lobby's, which
// leaves both version markers off unless a case overrides it.
std::shared_ptr<WebRoomInfo> Room(const std::string& id, PropertyTable extra = {}, std::int32_t actors = 1,
                                  std::int32_t max = 6, const std::string& region = "eu") {
    auto room = std::make_shared<WebRoomInfo>();
    room->GameId = id;
    room->ActorNr = actors;
    room->Region = region;
    room->CreateOptions.MaxPlayers = max;
    PropertyTable props{{std::string("version"), NetworkLobby::version},
                        {std::string("playerName"), std::string("host ") + id},
                        {std::string("gameIsPlaying"), false}};
    // Applied after the defaults, so a key given by the test replaces the default of the same
    // name.
    for (const auto& e : extra) props.Set(e.key, e.value);
    room->CreateOptions.CustomProperties = std::move(props);
    return room;
}

// Builds a filler with seven cells of row height 80 and feeds it through the static lists of
// NetworkLobby. Those lists outlive a test, so they are reset on the way in and on the way out.
class RoomBrowser : public QuickPlayFixture {
protected:
    PhotonNetworkHostsFiller* filler = nullptr;
    std::vector<PhotonHostIcon*> cells;

    void SetUp() override {
        QuickPlayFixture::SetUp();
        NetworkLobby::ResetRoomListsForTests();
        NetworkLobby::UseWebRooms = true;
        auto* list = engine::GameObject::Create("List");
        // The list stays inactive until the cell size is set and all seven cells with their labels
        // and markers hang below it. It is then activated and given one frame, so the filler
        // starts on a finished hierarchy.
        list->SetActive(false);
        filler = list->AddComponent<PhotonNetworkHostsFiller>();
        filler->cellSize = engine::Vector2(600.0f, 80.0f);
        for (int k = 0; k < 7; ++k) {
            auto* go = engine::GameObject::Create("Cell" + std::to_string(k));
            go->transform()->SetParent(list->transform(), false);
            auto* cell = go->AddComponent<PhotonHostIcon>();
            cell->hostLabel = Label(go, "Host");
            cell->playersLabel = Label(go, "Players");
            cell->fullLabel = engine::GameObject::Create("Full");
            cell->fullLabel->transform()->SetParent(go->transform(), false);
            // The loop runs over the addresses of the fields, so each assignment lands in the cell
            // itself and every marker gets an object of its own.
            for (auto* marker : {&cell->_1v1, &cell->_2v2, &cell->_3v3, &cell->_ctf, &cell->oldClient, &cell->newClient}) {
                *marker = engine::GameObject::Create("Marker");
                (*marker)->transform()->SetParent(go->transform(), false);
            }
            cells.push_back(cell);
        }
        list->SetActive(true);
        RunFrames(1);
    }
    void TearDown() override {
        NetworkLobby::ResetRoomListsForTests();
        QuickPlayFixture::TearDown();
    }
    static engine::UILabel* Label(engine::GameObject* parent, const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<engine::UILabel>();
    }
    // Replaces the rooms with r0, r1 and so on and refills at once, without waiting for a frame or
    // a filter change.
    void List(int count) {
        NetworkLobby::WebRooms.clear();
        for (int i = 0; i < count; ++i) NetworkLobby::WebRooms.push_back(Room("r" + std::to_string(i)));
        filler->DoFilling();
    }
    // The part of a drag that does not make up a whole row stays here as the list's vertical
    // position; whole rows go into index.
    float Offset() const { return filler->transform()->localPosition().y; }
};

TEST_F(RoomBrowser, DragsPageByWholeRowsAndStopAtTheListsEnds) {
    List(3);
    EXPECT_EQ(filler->count, 3);
    EXPECT_EQ(filler->index, 0);
    EXPECT_EQ(Offset(), 0.0f);
    // The first cell shows the row above the first full one: none at the top.
    EXPECT_FALSE(cells[0]->currentWebRoom);
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(cells[static_cast<std::size_t>(k)]->currentWebRoom) << k;
    for (int k = 4; k < 7; ++k) EXPECT_FALSE(cells[static_cast<std::size_t>(k)]->currentWebRoom) << k;
    filler->Drag(engine::Vector2(0.0f, 300.0f));   // nothing below to bring in
    EXPECT_EQ(filler->index, 0);
    EXPECT_EQ(Offset(), 0.0f);

    List(12);
    // With rows of 80, a drag of 200 is two whole rows, 160, and a rest of 40: index moves to 2
    // and the list is left shifted by 40.
    filler->Drag(engine::Vector2(0.0f, 200.0f));
    EXPECT_EQ(filler->index, 2);
    EXPECT_FLOAT_EQ(Offset(), 40.0f);
    // Cell k shows list position index + k - 1, in the controller's order.
    std::vector<std::shared_ptr<WebRoomInfo>> listed;
    // The expected order is asked of the controller and not assumed to be r0 to r11. At index 2,
    // cell 0 shows position 1 and cell 1 shows position 2.
    NetworkLobby::getSortedRoomsList(listed, "");
    EXPECT_EQ(cells[0]->currentWebRoom, listed[1]);
    EXPECT_EQ(cells[1]->hostLabel->text(), "host " + listed[2]->GameId);
    // The drag is far longer than the list, so index stops at 7, which is 12 rooms less 5. Cell 5
    // then shows position 11, the last one, and cell 6 has no room left to show. The offset may
    // not be positive here, as there is nothing further down to pull in.
    filler->Drag(engine::Vector2(0.0f, 5000.0f));
    EXPECT_EQ(filler->index, 7);
    EXPECT_LE(Offset(), 0.0f);
    // The same at the other end: index stops at 0, and the offset may not be negative because no
    // row lies above.
    filler->Drag(engine::Vector2(0.0f, -9000.0f));
    EXPECT_EQ(filler->index, 0);
    EXPECT_GE(Offset(), 0.0f);
    EXPECT_FALSE(cells[0]->currentWebRoom);
}

TEST_F(RoomBrowser, ANewFilterRefillsOnceAndRoomsGoInSignalOrder) {
    // The numbers are set far enough apart to put the three regions on different signal levels: eu
    // first, then us, then asia. The rooms are entered with the farthest first, so an unsorted
    // fill would fail.
    NetworkLobby::regions_without_none = {{"eu", 20}, {"us", 90}, {"asia", 200}};
    NetworkLobby::WebRooms = {Room("far", {}, 1, 6, "asia"), Room("near1", {}, 1, 6, "eu"), Room("mid", {}, 1, 6, "us"),
                              Room("near2", {}, 1, 6, "eu")};
    filler->DoFilling();
    // By signal level; rooms of one level keep the controller's order.
    std::vector<std::shared_ptr<WebRoomInfo>> listed;
    NetworkLobby::getSortedRoomsList(listed, "");
    // The order of the two eu rooms is taken from the controller's list, since the filler has to
    // keep it. Only the places of "mid" and "far" are fixed.
    std::vector<std::string> near, order;
    for (const auto& r : listed)
        if (r->Region == "eu") near.push_back(r->GameId);
    for (const auto& r : filler->webRooms) order.push_back(r->GameId);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{near[0], near[1], "mid", "far"}));

    // Only "mid" matches. "mid2" is then added behind the filler's back, and the unchanged count
    // of 1 shows that setting the same text does no work. The shorter "mi" is a new text, so the
    // refill finds both.
    filler->SetFilter("mid");
    EXPECT_EQ(filler->count, 1);
    NetworkLobby::WebRooms.push_back(Room("mid2"));
    filler->SetFilter("mid");   // the same text: no refill
    EXPECT_EQ(filler->count, 1);
    filler->SetFilter("mi");
    EXPECT_EQ(filler->count, 2);

    // The search field sets the filter from its text; without a browser it says so once.
    filler->gameObject()->SetActive(false);
    // The static instance is cleared so that the search field finds no filler to pass its text to.
    PhotonNetworkHostsFiller::instance = nullptr;
    auto* field = engine::GameObject::Create("Search")->AddComponent<HostsFilter>();
    auto* input = field->gameObject()->AddComponent<engine::UIInput>();
    input->SetText("x");
    RunFrames(2);
    EXPECT_TRUE(log.Has("Hosts Filler not found!"));
}

TEST_F(RoomBrowser, ACellShowsItsRoomsCountsTeamSizeAndVersion) {
    struct Case {
        const char* what;
        PropertyTable props;
        std::int32_t actors, max;
        const char* players;   // "" when the full mark shows
        const char* shownSize;  // the one team-size marker shown, "" for none
        const char* marker;     // "new", "old" or ""
    };
    // Stored counts win over the record's: 1 of 6 with 3 and 4 stored shows "3/4", and 4 seats
    // halve to two a side. A "Free" room ignores them and shows "1/4" despite the stored 9 and 9.
    // Without a game mode no size marker shows, whatever the seats. The version cases lie one
    // whole version above and below the lobby's.
    const Case cases[] = {
        {"two against two", {{std::string("MaxPlayers"), 4}, {std::string("gameMode"), std::string("multiplayer")},
                             {std::string("PlayersCount"), 3}}, 1, 6, "3/4", "_2v2", ""},
        {"capture the field", {{std::string("gameMode"), std::string("captureTheField")}}, 2, 6, "2/6", "_ctf", ""},
        {"no game mode", {}, 6, 6, "", "", ""},
        {"a hangout keeps the service's counts", {{std::string("RoomType"), std::string("Free")},
                                                  {std::string("PlayersCount"), 9}, {std::string("MaxPlayers"), 9}},
         1, 4, "1/4", "", ""},
        {"a newer game", {{std::string("version"), NetworkLobby::version + 1.0}}, 1, 2, "1/2", "", "new"},
        {"an older game", {{std::string("version"), NetworkLobby::version - 1.0}}, 1, 2, "1/2", "", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkLobby::WebRooms = {Room("room", c.props, c.actors, c.max)};
        filler->DoFilling();
        // Cell 0 stands for the row above the top and is empty at index 0, so the only room is in
        // cell 1.
        PhotonHostIcon* cell = cells[1];
        ASSERT_TRUE(cell->currentWebRoom);
        const bool full = std::string(c.players).empty();
        EXPECT_EQ(cell->fullLabel->activeSelf(), full);
        EXPECT_EQ(cell->playersLabel->gameObject()->activeSelf(), !full);
        if (!full) {
            EXPECT_EQ(cell->playersLabel->text(), c.players);
        }
        // All four markers are checked against the one expected name, so a second marker left on
        // from the previous case fails as well. The address of the field tells which name belongs
        // to it.
        for (const auto* marker : {&cell->_1v1, &cell->_2v2, &cell->_3v3, &cell->_ctf}) {
            const bool shown = (*marker)->activeSelf();
            EXPECT_EQ(shown, marker == &cell->_1v1 ? std::string(c.shownSize) == "_1v1"
                             : marker == &cell->_2v2 ? std::string(c.shownSize) == "_2v2"
                             : marker == &cell->_3v3 ? std::string(c.shownSize) == "_3v3"
                                                     : std::string(c.shownSize) == "_ctf");
        }
        EXPECT_EQ(cell->newClient->activeSelf(), std::string(c.marker) == "new");
        EXPECT_EQ(cell->oldClient->activeSelf(), std::string(c.marker) == "old");
    }
}

} // namespace
