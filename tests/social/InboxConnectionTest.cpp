/*
 * Follows the inbox connection through opening, login, loss and reopening against loopback
 * servers. Two clocks matter: pings go by the wall clock, which AdvanceWall() moves, while the
 * check that reopens a lost connection runs every 10 seconds of scaled frame time, which
 * RunSeconds() passes. Results come from a real socket, so a test waits with Pump() or a WaitFor
 * call before it looks at them. Ports and settings are put in place before Create(), since the
 * inbox connects soon after.
 */
#include "social/InboxFixture.h"

#include "engine/Time.h"

using engine::WebSocketState;

TEST_F(InboxFixture, LogsInOncePerOpeningAfterTheFirstPongThenPingsEverySixSeconds) {
    LoggedIn();
    const auto records = ws.Records();
    // The first record is the ping: the login is held back until a pong has come.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].kind, LoopbackWsRecord::Kind::Ping);
    EXPECT_EQ(records[0].path, "/BrimhaltIM/im");
    EXPECT_EQ(records[1].text.rfind("IMLogin:", 0), 0u);
    auto login = ReadIMRecord<IMLogin>(FramesOf("IMLogin").at(0));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->userID, "me");
    EXPECT_EQ(login->token, kToken);
    EXPECT_EQ(login->version, 1);
    EXPECT_EQ(login->name->rfind("guest", 0), 0u);
    EXPECT_TRUE(log.Contains("Socket connecting to url : ws://127.0.0.1:" + std::to_string(ws.port()) + "/BrimhaltIM/im"));

    AdvanceWall(5);
    // Thirty frames that add no time, at 5 seconds on the wall clock: the next ping is not due
    // before the sixth.
    RunFrames(30, 0.0);
    EXPECT_EQ(ws.PingCount(), 1);
    AdvanceWall(1);
    RunFrames(1, 0.0);
    EXPECT_TRUE(ws.WaitForPings(2));
    // The second pong must not bring a second login on the same connection.
    RunFrames(30, 0.0);
    EXPECT_EQ(TextsStarting("IMLogin:"), 1);
    EXPECT_FALSE(log.Contains(kToken));
}

TEST_F(InboxFixture, PortsRotateWhileNoneWorkedThenTheWorkingPortIsKept) {
    const std::string refused = std::to_string(LoopbackWebSocketServer::RefusingPort());
    const std::string good = std::to_string(ws.port());
    InboxManager::Ports = {refused, refused, good};
    Create();
    RunFrames(1, 0.0);
    ASSERT_TRUE(Pump([&] { return inbox->SocketState() == WebSocketState::Closed; }));
    EXPECT_TRUE(log.Contains("WS Error : "));
    // Each check (10 s of frame time) reopens on the next port.
    for (int attempt = 0; attempt < 2 && ws.Connections() == 0; ++attempt) {
        // 10.5 seconds cross one check but not the next, so each round makes one attempt: the
        // second refused entry, then the good one.
        RunSeconds(10.5, 0.25);
        Pump([&] { return inbox->SocketState() == WebSocketState::Closed || ws.Connections() > 0; });
        RunFrames(2, 0.0);
    }
    ASSERT_TRUE(ws.WaitForConnections(1));
    ASSERT_TRUE(Pump([&] { return inbox->WorkingPort() == good; }));
    EXPECT_EQ(log.CountContaining("Socket connecting to url : ws://127.0.0.1:" + refused), 2);

    // A dropped connection forgets the port; the next attempt takes the next of the rotation.
    ASSERT_TRUE(Pump([&] { return TextsStarting("IMLogin:") == 1; }));
    ws.Drop();
    ASSERT_TRUE(Pump([&] { return inbox->SocketState() == WebSocketState::Closed; }));
    EXPECT_EQ(inbox->WorkingPort(), "");
    RunSeconds(10.5, 0.25);
    // The rotation has passed its last entry and starts over with the first, so the refused port
    // is tried a third time.
    EXPECT_EQ(log.CountContaining("Socket connecting to url : ws://127.0.0.1:" + refused), 3);
}

TEST_F(InboxFixture, TimeScaleZeroStopsTheCheckButNotThePings) {
    InboxManager::Ports = {std::to_string(LoopbackWebSocketServer::RefusingPort())};
    Create();
    RunFrames(1, 0.0);
    ASSERT_TRUE(Pump([&] { return inbox->SocketState() == WebSocketState::Closed; }));
    engine::Time::SetTimeScale(0.0f);
    // At normal speed 30 seconds would hold three checks; at scale 0 the count stays at the one
    // first attempt.
    RunSeconds(30.0, 0.25);
    EXPECT_EQ(log.CountContaining("Socket connecting to url"), 1);
    engine::Time::SetTimeScale(1.0f);
    RunSeconds(10.5, 0.25);
    EXPECT_EQ(log.CountContaining("Socket connecting to url"), 2);
}

TEST_F(InboxFixture, PingsGoOnAtTimeScaleZero) {
    LoggedIn();
    engine::Time::SetTimeScale(0.0f);
    AdvanceWall(6);
    RunFrames(1, 0.0);
    EXPECT_TRUE(ws.WaitForPings(2));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(InboxFixture, HandshakeNeverAnsweredFailsAfterTheConnectTimeoutAndTheNextPortIsTried) {
    LoopbackWebSocketServer good;
    // The server takes the connection but never answers the handshake, so only the connect timeout
    // can end the attempt.
    ws.SetMode(LoopbackWebSocketServer::Mode::NoHandshake);
    InboxManager::Ports = {std::to_string(ws.port()), std::to_string(good.port())};
    Create();
    RunFrames(1, 0.0);
    ASSERT_TRUE(Pump([&] { return inbox->SocketState() == WebSocketState::Closed; }));
    EXPECT_TRUE(log.Contains("WS Error : "));
    RunSeconds(10.5, 0.25);
    EXPECT_TRUE(good.WaitForConnections(1));
}

TEST_F(InboxFixture, NoPongsMeanNotAliveSendsFailAndTheCheckReopensPastAnUnansweredClose) {
    ws.SetMode(LoopbackWebSocketServer::Mode::NoReading);
    int failed = 0;
    auto token = InboxManager::OnSocketError.Subscribe([&](const std::string& m) { failed += m == "failed"; });
    Create();
    RunFrames(1, 0.0);
    ASSERT_TRUE(ws.WaitForConnections(1));
    ASSERT_TRUE(Pump([&] { return inbox->SocketState() == WebSocketState::Open; }));
    // Open and alive are two things: the handshake went through, but without a pong the inbox
    // neither logs in nor sends.
    EXPECT_FALSE(inbox->IsAlive());
    inbox->SendIMessage("bob", "Bob", "hello");
    EXPECT_TRUE(log.Contains("Post Socket failed : IMMessage:"));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(TextsStarting("IMLogin:"), 0);
    // The check closes; the server never answers the close; after the close timeout it reopens.
    RunSeconds(10.5, 0.25);
    ASSERT_TRUE(Pump([&] { return ws.Connections() >= 2; }));
    EXPECT_TRUE(log.Contains("WEBSOCKET IS NOT ALIVE... RECONNECTING..."));
    // Destroying waits no longer than the close timeout.
    const auto start = std::chrono::steady_clock::now();
    engine::DestroyImmediate(inbox->gameObject());
    inbox = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(InboxFixture, PeerFaultsForgetThePortAndReopen) {
    struct Case {
        const char* name;
        std::function<void(LoopbackWebSocketServer&)> fault;
    };
    const std::vector<Case> cases = {
        {"dropped", [](auto& s) { s.Drop(); }},
        {"cut frame", [](auto& s) { s.CutFrame(); }},
        {"not UTF-8", [](auto& s) { s.SendText(std::string("IMWelcome:\xff", 11)); }},
        {"oversize", [](auto& s) { s.SendText("IMMessage:" + std::string(5000, 'a')); }},
    };
    // Low enough that the 5010 bytes of the oversize message go past it.
    InboxManager::SocketSettings.maxMessageBytes = 1024;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWebSocketServer server;
        InboxManager::Ports = {std::to_string(server.port())};
        std::vector<std::string> errors;
        auto token = InboxManager::OnSocketError.Subscribe([&](const std::string& m) { errors.push_back(m); });
        Create();
        // Waits for a working connection, or the check for an empty port below would pass on one
        // that was never remembered.
        ASSERT_TRUE(Pump([&] { return inbox->WorkingPort() == std::to_string(server.port()) && inbox->IsAlive(); }));
        c.fault(server);
        ASSERT_TRUE(Pump([&] { return inbox->SocketState() == WebSocketState::Closed && !errors.empty(); }));
        EXPECT_EQ(inbox->WorkingPort(), "");
        RunSeconds(10.5, 0.25);
        // The list holds this one port, so reopening shows as a second connection to the same
        // server.
        EXPECT_TRUE(server.WaitForConnections(2));
        // Destroyed before this round's server goes out of scope and before Create() makes the
        // next inbox.
        engine::DestroyImmediate(inbox->gameObject());
        inbox = nullptr;
    }
}

TEST_F(InboxFixture, GarbageAndBinaryFramesAreDroppedAndTheFrameStepsStillRun) {
    LoggedIn();
    Deliver(R"(IMWelcome:{"time":"1000"})");
    Deliver(R"(IMResponeFriends:{"friends":[{"friendID":"bob","status":2}]})");
    int notices = 0;
    auto token = InboxManager::OnNewNotification.Subscribe([&](int, bool) { ++notices; });
    ws.SendBinary("\x01\x02");
    // The good frame comes first, with four bad ones behind it. The bad ones are dropped and the
    // connection stays up, unlike the invalid UTF-8 above, which closes it.
    Deliver(std::vector<std::string>{
        R"(IMMessage:{"time":"2000","userID":"bob","to":"me","message":"hi"})",
        "IMMessage:{not json",
        R"(IMFriendStatus:{"friendID":"bob","status":"x"})",
        "IMWelcome",
        "Unknown:{}",
    });
    EXPECT_EQ(notices, 1);   // the save of the good frame ran despite the bad ones after it
    EXPECT_TRUE(log.Contains("Inbox : dropped a binary message of 2 bytes"));
    EXPECT_TRUE(log.Contains("Inbox : dropped an unreadable \"IMMessage\" frame"));
    EXPECT_EQ(inbox->GetFriendById("bob")->LoadOldMessages().size(), 1u);
    EXPECT_TRUE(inbox->IsAlive());
}

TEST_F(InboxFixture, NoConnectionWithoutSignInOrInternet) {
    platform::GamesPlatform::SignOut();
    Create();
    // Long enough for one check to come round; without sign-in it must not even create a socket.
    // The same wait then serves for no internet and for both present.
    RunSeconds(10.5, 0.25);
    EXPECT_FALSE(inbox->HasSocket());
    platform::GamesPlatform::SignInNow();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    RunSeconds(10.5, 0.25);
    EXPECT_FALSE(inbox->HasSocket());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    RunSeconds(10.5, 0.25);
    EXPECT_TRUE(inbox->HasSocket());
    EXPECT_TRUE(ws.WaitForConnections(1));
}
