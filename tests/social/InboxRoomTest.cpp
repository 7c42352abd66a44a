// The room service's joined and left notices reach the inbox client's room status.
#include "social/InboxFixture.h"

#include "multiplayer/GameRoomService.h"
#include "platform/RoomHub.h"

namespace {

// Adds a room hub inside the process to the inbox fixture, so joins and leaves go through the real
// room service while the inbox socket records what the client reports.
class InboxRoom : public InboxFixture {
protected:
    std::unique_ptr<platform::RoomHub> hub;

    void SetUp() override {
        InboxFixture::SetUp();
        GameRoomService::Reset();
        // The hub takes its time from the test's clock, and the lambda holds its own copy of that
        // clock handle.
        hub = std::make_unique<platform::RoomHub>(platform::RoomHostOptions{}, [c = clock] { return c->Now(); });
        auto& client = GameRoomService::Client();
        client.SetConnector(hub->Connector());
        client.ConnectToRegion("eu");
        // Connecting needs frames to finish, and the tests create rooms straight away, so the wait
        // is done here.
        ASSERT_TRUE(Pump([&] { return client.IsConnectedAndReady(); }));
    }
    void TearDown() override {
        // The client goes before the service is reset, so it cannot report a leave during
        // teardown. The hub goes after the reset, because the service's connector came from it.
        if (inbox) engine::DestroyImmediate(inbox->gameObject());
        inbox = nullptr;
        GameRoomService::Reset();
        hub.reset();
        InboxFixture::TearDown();
    }
    std::vector<std::string> RoomFrames() const { return FramesOf("IMFriendRoomStatus"); }
};

TEST_F(InboxRoom, JoiningAndLeavingARoomSendTheRoomStatusWhileTheClientIsEnabled) {
    LoggedIn();
    auto& client = GameRoomService::Client();
    ASSERT_TRUE(client.CreateRoom("Room 9", {}));
    ASSERT_TRUE(Pump([&] { return client.InRoom(); }));
    // The first text is the login and the second the room status.
    ASSERT_TRUE(ws.WaitForTexts(2));
    ASSERT_TRUE(Pump([&] { return RoomFrames().size() == 1; }));
    EXPECT_EQ(RoomFrames()[0], R"({"friendID":"me","roomID":"Room 9"})");
    EXPECT_EQ(GameRoomService::CurrentRoomName(), "Room 9");

    // A new session's welcome repeats the room the player is in.
    Deliver(R"(IMWelcome:{"time":"5"})");
    ASSERT_TRUE(Pump([&] { return RoomFrames().size() == 2; }));
    EXPECT_EQ(RoomFrames()[1], R"({"friendID":"me","roomID":"Room 9"})");

    ASSERT_TRUE(client.LeaveRoom());
    ASSERT_TRUE(Pump([&] { return RoomFrames().size() == 3; }));
    // Leaving is sent as an empty room name, not as a missing field.
    EXPECT_EQ(RoomFrames()[2], R"({"friendID":"me","roomID":""})");
    EXPECT_EQ(GameRoomService::CurrentRoomName(), "");

    // Disabled, the client no longer listens.
    inbox->gameObject()->SetActive(false);
    // After the leave the service has to be ready again before it can create the next room.
    ASSERT_TRUE(Pump([&] { return client.IsConnectedAndReady(); }));
    ASSERT_TRUE(client.CreateRoom("Room 10", {}));
    ASSERT_TRUE(Pump([&] { return client.InRoom(); }));
    RunFrames(3, 0.0);
    // The count is taken once the player is in Room 10 and three frames have passed, so a client
    // that still listened would have had its chance to send a fourth.
    EXPECT_EQ(RoomFrames().size(), 3u);
}

TEST_F(InboxRoom, AClientMadeWhileInARoomTellsTheRoomAtItsWelcome) {
    auto& client = GameRoomService::Client();
    ASSERT_TRUE(client.CreateRoom("Lobby A", {}));
    ASSERT_TRUE(Pump([&] { return client.InRoom(); }));
    // The client is made after the join and so has missed that notice. The room name can only
    // reach the server because the client looks it up when it is welcomed.
    LoggedIn();
    Deliver(R"(IMWelcome:{"time":"5"})");
    ASSERT_TRUE(Pump([&] { return RoomFrames().size() == 1; }));
    EXPECT_EQ(RoomFrames()[0], R"({"friendID":"me","roomID":"Lobby A"})");
}

} // namespace
