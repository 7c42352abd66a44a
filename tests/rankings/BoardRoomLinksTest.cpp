/*
 * Checks how the board's rows link to the rooms their players are in, and how those players are
 * passed to the chat client as friends. A row's button depends on two sources, the player's status
 * in ChatManager and the room list in NetworkLobby, and SetUp prepares both before the board is
 * loaded. A test then changes one source, calls RoomsUpdated and looks at the rows or at the calls
 * RecordingChatClient has collected. The chat instance and the room lists are static, so TearDown
 * clears them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LeaderboardFixture.h"
#include "multiplayer/JoinWatchButton.h"
#include "multiplayer/NetworkLobby.h"
#include "social/ChatManager.h"

namespace {

using LT = LeaderboardType;

// An in-process chat client: the friend-list calls it was asked for.
class RecordingChatClient : public ChatClient {
public:
    std::vector<std::vector<std::string>> added, removed;
    void AddFriends(const std::vector<std::string>& ids) override { added.push_back(ids); }
    void RemoveFriends(const std::vector<std::string>& ids) override { removed.push_back(ids); }
};

// Builds a room as the web list would carry it. The player count goes into ActorNr, and the limit
// is written both as the create option and as the "MaxPlayers" property, so the two must be kept
// equal.
std::shared_ptr<WebRoomInfo> Room(const std::string& id, int players, int maxPlayers, bool playing) {
    auto room = std::make_shared<WebRoomInfo>();
    room->GameId = id;
    room->ActorNr = players;
    room->CreateOptions.MaxPlayers = maxPlayers;
    room->CreateOptions.CustomProperties.Set(std::string("gameIsPlaying"), playing);
    room->CreateOptions.CustomProperties.Set(std::string("version"), NetworkLobby::version);
    room->CreateOptions.CustomProperties.Set(std::string("MaxPlayers"), std::int32_t{maxPlayers});
    return room;
}

class BoardRoomLinksTest : public LeaderboardFixture {
protected:
    ChatManager chat;
    std::shared_ptr<RecordingChatClient> client = std::make_shared<RecordingChatClient>();

    void SetUp() override {
        LeaderboardFixture::SetUp();
        NetworkLobby::ResetRoomListsForTests();
        NetworkLobby::UseWebRooms = true;
        chat.chatClient = client;
        ChatManager::Instance = &chat;
        // Each of the other two rooms fails for a single reason: "full" is running but has 4 of 4
        // players, while "over" has space with 2 of 4 but its game is not playing.
        NetworkLobby::WebRooms = {Room("open", 3, 4, true), Room("full", 4, 4, true), Room("over", 2, 4, false)};
        Serve(FullReply(3));
        Loaded();
    }
    void TearDown() override {
        // Instance points at the fixture's own chat member, so it has to be cleared before the
        // fixture is destroyed and the pointer is left dangling.
        ChatManager::Instance = nullptr;
        NetworkLobby::ResetRoomListsForTests();
        LeaderboardFixture::TearDown();
    }
    // A web room list update, then the pages refilled.
    void RoomsUpdated() {
        NetworkLobby::onUpdateTrigger();
        // The number of frames grows with the number of board types, so a refill that is spread
        // over several frames is finished before a test looks at the rows.
        for (int i = 0; i < kLeaderboardTypes + 2; ++i) Frame();
    }
    // Rows count from 0, and row 0 of the daily page is the player "dy-0", whose status the tests
    // set.
    JoinWatchButton* Join(int row) { return Rows(LT::Daily)[static_cast<std::size_t>(row)]->joinWatchButton.get(); }
};

TEST_F(BoardRoomLinksTest, OnlyAPlayerInAListedOpenRunningRoomGetsAButtonBoundToIt) {
    struct Case {
        const char* what;
        ChatStatus status;
        bool shown;
    };
    // Every case after the first differs from it in one point, either the status number or the
    // room name, so a wrong result names the condition that was missed.
    const std::vector<Case> cases = {
        {"playing in a listed room of 3 of 4", {6, "open"}, true},
        {"online", {2, "open"}, false},
        {"playing in a full room", {6, "full"}, false},
        {"playing in an unlisted room", {6, "gone"}, false},
        {"playing in a room whose game is over", {6, "over"}, false},
        {"playing without a room name", {6, ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // First shown in the open room, so a hidden button is a change, not a leftover.
        chat.playingOnline["dy-0"] = {6, "open"};
        RoomsUpdated();
        ASSERT_TRUE(Join(0)->gameObject()->activeSelf());
        chat.playingOnline["dy-0"] = c.status;
        RoomsUpdated();
        EXPECT_EQ(Join(0)->gameObject()->activeSelf(), c.shown);
        if (c.shown) {
            ASSERT_TRUE(Join(0)->webRoom.has_value());
            EXPECT_EQ(Join(0)->webRoom->GameId, "open");
        }
        EXPECT_FALSE(Join(1)->gameObject()->activeSelf());   // no status reported
    }
}

TEST_F(BoardRoomLinksTest, FriendsAreAddedOncePerUpdateAndRemovedAndForgottenOnDisable) {
    RoomsUpdated();
    ASSERT_EQ(client->added.size(), 1u);
    std::vector<std::string> expected;
    // Nine tags with three rows each give 27 ids, "ov-0" to "ha-2", expected in a single call. The
    // vectors are compared in order, so the order of the pages matters too.
    for (const char* tag : {"ov", "cn", "dy", "li", "mo", "go", "ea", "me", "ha"})
        for (int i = 0; i < 3; ++i) expected.push_back(std::string(tag) + "-" + std::to_string(i));
    EXPECT_EQ(client->added[0], expected);
    EXPECT_EQ(view->friends, expected);

    RoomsUpdated();
    EXPECT_EQ(client->added.size(), 1u);   // nobody new

    // Disabling gives back the same ids that were added, empties the list and ends the listening
    // for room updates. Because the list is empty, the update after enabling finds all 27 new
    // again and makes a second call.
    view->SetEnabled(false);
    ASSERT_EQ(client->removed.size(), 1u);
    EXPECT_EQ(client->removed[0], expected);
    EXPECT_TRUE(view->friends.empty());
    EXPECT_EQ(NetworkLobby::WebRoomsListenerCount(), 0u);

    view->SetEnabled(true);
    RoomsUpdated();
    ASSERT_EQ(client->added.size(), 2u);   // asked again after enabling
    EXPECT_EQ(client->added[1], expected);
}

TEST_F(BoardRoomLinksTest, WithoutAChatClientNoRowShowsAButton) {
    // With a client this status would earn the row its button, as the first test shows, so a
    // hidden one here comes from the missing client alone.
    chat.playingOnline["dy-0"] = {6, "open"};
    chat.chatClient.reset();
    const int errors = log.Errors();
    RoomsUpdated();
    EXPECT_TRUE(log.Contains("chat is nut ready "));
    EXPECT_GT(log.Errors(), errors);
    for (auto* row : Rows(LT::Daily)) EXPECT_FALSE(row->joinWatchButton->gameObject()->activeSelf());
}

} // namespace
