// The stand-in's inbox against the game's own inbox client and a raw WebSocket peer.
#include <filesystem>
#include <mutex>

#include "devserver/InboxPeer.h"
#include "engine/AtomicFile.h"
#include "social/InboxFixture.h"
#include "support/WebPump.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerOptions.h"

namespace {

class DevInbox : public InboxFixture {
protected:
    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
    std::mutex linesMutex;
    std::vector<std::string> lines;

    void SetUp() override {
        InboxFixture::SetUp();
        devserver::SetLogSink([this](const std::string& line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
        StartStandIn();
    }
    void TearDown() override {
        if (inbox) engine::DestroyImmediate(inbox->gameObject());
        inbox = nullptr;
        stand.reset();
        devserver::SetLogSink(nullptr);
        InboxFixture::TearDown();
    }
    // Also used for a restart within a test: the state folder stays the same, but port 0 may give
    // another port, so the settings are read again each time.
    void StartStandIn() {
        devserver::DevServerOptions options;
        options.dataDir = (std::filesystem::path(dir.path()) / "state").string();
        options.settingsOut = (std::filesystem::path(dir.path()) / "servers.json").string();
        options.imPort = 0;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        std::string settings;
        ASSERT_TRUE(engine::AtomicFile::ReadAll(options.settingsOut, settings));
        ASSERT_TRUE(ConfigFile::LoadServerSettings(settings));
    }
    bool Logged(const std::string& part) {
        std::lock_guard lock(linesMutex);
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(linesMutex);
        // Returns a copy made under the lock, so the caller can walk through it while new lines
        // come in.
        return lines;
    }
    // The game's client, welcomed by the stand-in, with its history and news handled.
    void Welcomed() {
        Create();
        // The client logs incoming frames, so its line about the news answer serves as the sign
        // that the start-up exchange has come this far.
        ASSERT_TRUE(Pump([&] { return log.Contains("WS OnMessage: IMResponeNews:"); }));
        // A time other than 0 shows that the welcome was handled as well.
        EXPECT_NE(InboxManager::ServerTime, 0);
    }
};

TEST_F(DevInbox, TheSettingsNameTheBareHostAndThePortTheGameConnectsTo) {
    EXPECT_EQ(ConfigFile::IM_DOMAIN(), "127.0.0.1");
    // The options asked for port 0, so this must be the port really bound, and the settings have
    // to name that one.
    ASSERT_NE(stand->imPort(), 0);
    EXPECT_EQ(ConfigFile::IMPorts(), std::vector<std::string>{std::to_string(stand->imPort())});
    EXPECT_EQ(InboxManager::PortList(), ConfigFile::IMPorts());
    Welcomed();
    EXPECT_TRUE(log.Contains("Socket connecting to url : ws://127.0.0.1:" + std::to_string(stand->imPort()) + "/BrimhaltIM/im"));
    EXPECT_TRUE(Logged("inbox: me logged in"));
    // The welcome's time is the stand-in's clock.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Both values are in milliseconds; a difference of up to a minute is allowed, which still
    // catches a time given in seconds.
    EXPECT_LT(std::llabs(InboxManager::ServerTime - now), 60000);

    // Without settings ports the client keeps its own list.
    ASSERT_TRUE(ConfigFile::LoadServerSettings(R"({"scheme":"http","hosts":{},"im_ports":["12", 13, "x", 70000, -1]})"));
    // "12" and the number 13 are both taken and end up as text. "x" is no number, 70000 is above
    // 65535 and -1 is negative, so these three are left out.
    EXPECT_EQ(ConfigFile::IMPorts(), (std::vector<std::string>{"12", "13"}));
    EXPECT_TRUE(log.Contains("bad port in im_ports"));
    ASSERT_TRUE(ConfigFile::LoadServerSettings(R"({"scheme":"http","hosts":{}})"));
    EXPECT_EQ(InboxManager::PortList(), InboxManager::Ports);
}

// Follows one message in each direction, then sends a run of bad frames over the same connection
// to show that it stays usable.
TEST_F(DevInbox, PrivateMessagesGoBetweenTwoPlayersAndBadFramesAreDroppedAndLogged) {
    RawPeer bob(stand->imPort(), "bob", "Bob");
    ASSERT_TRUE(bob.WaitFor("IMWelcome"));
    // The friends list comes as part of the login, so bob is fully known before the game's client
    // connects.
    ASSERT_TRUE(bob.WaitFor("IMResponeFriends"));
    Welcomed();
    std::vector<IMMessage> received;
    auto token = InboxManager::OnReceiveIMMessages.Subscribe([&](const std::vector<IMMessage>& list) {
        received.insert(received.end(), list.begin(), list.end());
    });

    // The frame names no sender. The id and name checked below must come from bob's login, which
    // keeps a player from writing under another name.
    bob.Send(R"(IMMessage:{"to":"me","toName":"Me","message":"hi me"})");
    ASSERT_TRUE(Pump([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].userID, "bob");
    EXPECT_EQ(received[0].name, "Bob");
    EXPECT_EQ(received[0].message, "hi me");
    EXPECT_GT(received[0].timeInLong(), 0);
    auto contact = inbox->GetFriendById("bob");
    ASSERT_TRUE(contact) << "the sender arrives as a contact before the message";
    EXPECT_TRUE(contact->isOnline);
    RunFrames(2, 0.0);
    EXPECT_TRUE(std::filesystem::exists(contact->msgsFilePath()));
    EXPECT_EQ(inbox->totalUnreadMsgsCount(), 1);

    inbox->SendIMessage("bob", "Bob", "  hello\nbob ");
    // The second one, because the first IMMessage bob receives is the copy of his own "hi me".
    auto toBob = bob.WaitFor("IMMessage", 2);
    ASSERT_TRUE(toBob);
    auto m = ReadIMRecord<IMMessage>(*toBob);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->userID, "me");
    // Outer spaces are trimmed and the line break becomes a space, so "  hello\nbob " arrives as
    // "hello bob".
    EXPECT_EQ(m->message, "hello bob");
    ASSERT_TRUE(Pump([&] { return received.size() == 2; })) << "the sender gets its own message back";
    EXPECT_EQ(received[1].message, "hello bob");
    // The times must differ strictly, so that the two messages have a definite order.
    EXPECT_GT(received[1].timeInLong(), received[0].timeInLong());

    // Bad frames are logged and dropped; the connection goes on.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"IMMessage:{not json", "unreadable \"IMMessage\""},
        {R"(IMMessage:{"to":"me","message":5})", "unreadable \"IMMessage\""},
        {"IMMessage", "without a record"},
        {"NoSuchType:{}", "unknown type \"NoSuchType\""},
        {R"(IMFriendRoomStatus:{"friendID":"me","roomID":"x"})", "room status sent for another player"},
        {R"(IMInvitation:{"senderId":"me","recieverId":"me","roomId":"r"})", "invitation sent in another player's name"},
        {R"(IMMessage:{"to":"../../etc/passwd","message":"x"})", "to no known player"},
        {R"(IMMessage:{"to":"me","message":""})", "without a proper text"},
        {R"(IMRequestFriendStatus:{"friendID":"me","status":9})", "unknown relation change 9"},
    };
    for (const auto& [frame, why] : bad) bob.Send(frame);
    // Frames of one connection are handled in order, so once this good message arrives the bad
    // ones before it have been dealt with and their log lines can be checked without waiting.
    bob.Send(R"(IMMessage:{"to":"me","message":"still here"})");
    // Exactly three also shows that no bad frame was delivered as a message.
    ASSERT_TRUE(Pump([&] { return received.size() == 3; }));
    EXPECT_EQ(received[2].message, "still here");
    for (const auto& [frame, why] : bad) EXPECT_TRUE(Logged(why)) << frame;
    // The recipient id with "../" in it must not have led to a folder beside the state folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()) / "etc"));
    for (const auto& line : Lines()) {
        // Neither the game's login token nor the peer's may appear in the log.
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        EXPECT_EQ(line.find("PEER-TOKEN"), std::string::npos) << line;
    }
}

TEST_F(DevInbox, RelationsRoomsHistorySearchAndProfileComeFromTheStateFiles) {
    Welcomed();
    {
        // The inner block limits bob's lifetime: leaving it destroys the peer and closes its
        // socket, which the offline check after the block relies on.
        RawPeer bob(stand->imPort(), "bob", "Bobby Tables");
        ASSERT_TRUE(bob.WaitFor("IMResponeFriends"));
        // A friend request from bob reaches the game as a new contact with status 4.
        bob.Send(R"(IMRequestFriendStatus:{"friendID":"me","status":1})");
        ASSERT_TRUE(Pump([&] { return inbox->GetFriendById("bob") != nullptr; }));
        EXPECT_EQ(inbox->GetFriendById("bob")->status, STATUS_RECEIVE_REQUEST);
        EXPECT_EQ(inbox->totalRequestsCount(), 1);
        inbox->AcceptFriendRequest("bob");
        ASSERT_TRUE(Pump([&] { return inbox->GetFriendById("bob")->status == STATUS_RECEIVE_ACCEPTED; }));
        auto changed = bob.WaitFor("IMFriendStatus");
        ASSERT_TRUE(changed);
        // The record is written from bob's side: friendID names the other player, here "me", and
        // not the receiver.
        EXPECT_EQ(*changed, R"({"friendID":"me","status":2})");

        // The game's room status reaches its friend; the friend's mute answer comes back.
        inbox->OnRoomJoined("Room 7");
        auto room = bob.WaitFor("IMFriendRoomStatus");
        ASSERT_TRUE(room);
        EXPECT_EQ(*room, R"({"friendID":"me","roomID":"Room 7"})");
        inbox->MuteFriend("bob", true);
        ASSERT_TRUE(Pump([&] { return inbox->GetFriendById("bob")->isMute; }));
        bob.Send(R"(IMMessage:{"to":"me","message":"kept for later"})");
        ASSERT_TRUE(bob.WaitFor("IMMessage"));
    }
    ASSERT_TRUE(Pump([&] { return !inbox->GetFriendById("bob")->isOnline; })) << "a closed peer goes offline";

    // The user search and the profile lookup read the players the inbox has seen.
    std::optional<std::vector<IMUserSearch>> found;
    bool searched = false;
    auto token = InboxManager::OnUserSearchReply.Subscribe([&](const auto& r) {
        found = r;
        searched = true;
    });
    // Part of the name in lower case must be enough to find "Bobby Tables".
    inbox->SearchUser("bobby");
    ASSERT_TRUE(StepUntil(*clock, [&] { return searched; }));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ((*found)[0].id, "bob");
    EXPECT_EQ((*found)[0].country, "ZD");
    bool profiled = false;
    auto bob = inbox->GetFriendById("bob");
    bob->getProfileInfo([&](std::shared_ptr<IMResponeFriend>) { profiled = true; });
    ASSERT_TRUE(StepUntil(*clock, [&] { return profiled; }));
    ASSERT_TRUE(bob->pInfo);
    EXPECT_EQ(bob->pInfo->name, "Bobby Tables");
    EXPECT_EQ(bob->pInfo->error, "");

    // After a restart the relation, the mute and the history are still there.
    engine::DestroyImmediate(inbox->gameObject());
    inbox = nullptr;
    stand.reset();
    StartStandIn();
    RawPeer me(stand->imPort(), "me", "Me");
    auto friends = me.WaitFor("IMResponeFriends");
    ASSERT_TRUE(friends);
    auto list = ReadIMRecord<IMResponeFriends>(*friends);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->friends.size(), 1u);
    EXPECT_EQ(list->friends[0].friendID, "bob");
    EXPECT_EQ(list->friends[0].status, STATUS_RECEIVE_ACCEPTED);
    EXPECT_TRUE(list->friends[0].isMute);
    // Bob has not connected since the restart; the relation is kept, his presence is not.
    EXPECT_FALSE(list->friends[0].isOnline);
    me.Send(R"(IMRequestMessages:{"from":"0","to":null})");
    auto history = me.WaitFor("IMResponeMessages");
    ASSERT_TRUE(history);
    auto messages = ReadIMRecord<IMResponeMessages>(*history);
    ASSERT_TRUE(messages && messages->messages);
    ASSERT_EQ(messages->messages->size(), 1u);
    EXPECT_EQ((*messages->messages)[0].message, "kept for later");
}

TEST_F(DevInbox, OtherPathsAndBadTimesAreRefusedAndTheOptionParses) {
    // Atomic because the socket may report its error on another thread than the one that waits
    // here.
    std::atomic<bool> failed{false};
    engine::WebSocketCallbacks cb;
    cb.onError = [&](const std::string&) { failed = true; };
    engine::WebSocket wrong("ws://127.0.0.1:" + std::to_string(stand->imPort()) + "/elsewhere", std::move(cb));
    wrong.Connect();
    ASSERT_TRUE(Pump([&] { return failed.load(); }));
    EXPECT_TRUE(Logged("refused a request for /elsewhere"));

    RawPeer peer(stand->imPort(), "peer", "Peer");
    ASSERT_TRUE(peer.WaitFor("IMWelcome"));
    peer.Send(R"(IMRequestNews:{"from":"x","to":null})");
    peer.Send(R"(IMRequestNews:{"from":"0","to":null})");
    // The bad request went first, so an answer to it would be the one found here and fail the
    // checks below. The good answer also proves that the bad request was already handled and
    // logged.
    auto news = peer.WaitFor("IMResponeNews");
    ASSERT_TRUE(news);
    // The bad time gets no answer; from 0 the stand-in's welcome item comes.
    EXPECT_NE(news->find(R"("header":"Welcome to your inbox")"), std::string::npos) << *news;
    EXPECT_NE(news->find(R"("lastTime":"0")"), std::string::npos) << *news;
    EXPECT_TRUE(Logged("news request with a bad time"));

    devserver::DevServerOptions options;
    std::string error;
    // The count of 3 passed below includes the program name, as in main.
    const char* args[] = {"devserver", "--im-port", "0"};
    ASSERT_TRUE(devserver::ParseOptions(3, args, options, error));
    EXPECT_EQ(options.imPort, 0);
    const char* bad[] = {"devserver", "--im-port", "x"};
    EXPECT_FALSE(devserver::ParseOptions(3, bad, options, error));
    // The default differs from 0, so leaving the option out can be told apart from asking for a
    // free port.
    EXPECT_EQ(devserver::DevServerOptions{}.imPort, -1);
}

} // namespace
