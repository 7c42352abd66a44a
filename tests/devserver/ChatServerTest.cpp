// The stand-in's chat service over its WebSocket, and its rules on a database of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "ChatRawPeer.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "tools/devserver/ChatService.h"
#include "tools/devserver/ChatTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DevLog.h"
#include "tools/devserver/DevServer.h"
#include "tools/devserver/DevServerOptions.h"

namespace {

// A well-formed publish, for cases where the refusal or failure must come from the state of the
// service and not from the frame.
const std::string kLine = R"({"op":"publish","channel":"Global","code":1,"payload":"eyJNZXNzYWdlIjoiaGkifQ=="})";

// Starts a real server per test and talks to it through raw peers. What the service logs is
// collected in lines, which the server's threads may write while the test reads, hence the mutex.
// Calling Start again after a reset opens the same data directory, so stored history can be
// checked across a restart.
class DevChat : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<devserver::DevServer> stand;
    std::mutex linesMutex;
    std::vector<std::string> lines;

    void SetUp() override {
        // Installed before Start so that lines logged while starting are caught as well.
        devserver::SetLogSink([this](const std::string& line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
        Start();
    }
    void TearDown() override {
        // The server goes before the sink is taken away, as the sink writes into this fixture.
        stand.reset();
        devserver::SetLogSink(nullptr);
    }
    void Start() {
        devserver::DevServerOptions options;
        options.dataDir = dir.File("state");
        options.chatPort = 0;
        stand = std::make_unique<devserver::DevServer>(options);
        std::string error;
        ASSERT_TRUE(stand->Start(error)) << error;
        ASSERT_GT(stand->chatPort(), 0);
    }
    bool Logged(const std::string& part) {
        std::lock_guard lock(linesMutex);
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Builds a matcher for WaitFor; the name is captured by value because the matcher outlives the
    // argument.
    static auto Op(const std::string& op) {
        return [op](const platform::ChatFrame& f) { return f.op == op; };
    }
};

TEST_F(DevChat, HostileFramesAreRefusedAndLoggedAndTheConnectionLivesOn) {
    struct Case {
        const char* name;
        std::string frame;
        bool connectFirst;
    } cases[] = {
        {"not JSON", "{not json", true},
        {"unknown op", R"({"op":"teleport"})", true},
        {"a service frame", R"({"op":"connected","user":"x"})", true},
        {"before connect", kLine, false},
        {"oversized payload", R"({"op":"publish","channel":"Global","code":1,"payload":")" + std::string(5000, 'A') + "\"}", true},
        {"a status naming a user", R"({"op":"status","user":"other","status":2})", true},
        {"a second connect", R"({"op":"connect","user":"again"})", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        ChatRawPeer peer(stand->chatPort());
        // The counter gives each peer its own user name, from hostile0 through late3 to hostile6,
        // because a name used twice would close the earlier connection.
        if (c.connectFirst) peer.Connect("hostile" + std::to_string(n++));
        peer.Send(c.frame);
        EXPECT_TRUE(peer.WaitFor(Op("error"))) << c.name;
        // Still served: a subscription is answered.
        if (!c.connectFirst) peer.Connect("late" + std::to_string(n++));
        peer.Send(R"({"op":"subscribe","channels":["Global"],"history":0})");
        EXPECT_TRUE(peer.WaitFor(Op("subscribed"))) << c.name;
    }
    EXPECT_TRUE(Logged("chat: connection"));
}

TEST_F(DevChat, TheServiceStampsTheSenderAndEverySubscriberHearsTheLine) {
    ChatRawPeer a(stand->chatPort()), b(stand->chatPort()), c(stand->chatPort());
    a.Connect("alice");
    b.Connect("bob");
    c.Connect("carol");
    // Carol is connected but left out here, which makes her the check that lines go to subscribers
    // only.
    for (auto* p : {&a, &b}) {
        p->Send(R"({"op":"subscribe","channels":["Global"],"history":-1})");
        ASSERT_TRUE(p->WaitFor(Op("subscribed")));
    }
    // A sender named inside the publish is not a field the service reads.
    a.Send(R"({"op":"publish","channel":"Global","code":1,"payload":"eyJ9","sender":"bob"})");
    // Alice is in this loop too: the sender hears her own line, stamped with the name she
    // connected under.
    for (auto* p : {&a, &b}) {
        auto got = p->WaitFor(Op("messages"));
        ASSERT_TRUE(got);
        ASSERT_EQ(got->items.size(), 1u);
        EXPECT_EQ(got->items[0].sender, "alice");
        EXPECT_EQ(got->items[0].payload, "eyJ9");
    }
    // Silence can only be shown by waiting; the two subscribers have their line already, so a
    // short wait will do.
    EXPECT_FALSE(c.WaitFor(Op("messages"), std::chrono::milliseconds(200)));
}

TEST_F(DevChat, TheSixtyFifthSubscriptionIsRefused) {
    ChatRawPeer peer(stand->chatPort());
    peer.Connect("many");
    nlohmann::json channels = nlohmann::json::array();
    for (int i = 0; i < 65; ++i) channels.push_back("ch" + std::to_string(i));
    peer.Send(nlohmann::json{{"op", "subscribe"}, {"channels", channels}, {"history", 0}}.dump());
    auto got = peer.WaitFor(Op("subscribed"));
    ASSERT_TRUE(got);
    ASSERT_EQ(got->results.size(), 65u);
    // The results follow the order asked for: index 63 is the 64th channel and still accepted,
    // index 64 is the 65th and refused. The request as a whole is answered normally.
    EXPECT_TRUE(got->results[63]);
    EXPECT_FALSE(got->results[64]);
}

TEST_F(DevChat, TwentyBadFramesCloseTheConnection) {
    ChatRawPeer peer(stand->chatPort());
    peer.Connect("noisy");
    // Each text is one bad frame, so the twentieth reaches the limit; a single bad frame leaves
    // the connection open.
    for (int i = 0; i < 20; ++i) peer.Send("garbage");
    EXPECT_TRUE(peer.WaitClosed());
    EXPECT_TRUE(Logged("closed after 20 bad frames"));
}

TEST_F(DevChat, HistoryKeepsTheLastHundredAcrossARestart) {
    {
        ChatRawPeer peer(stand->chatPort());
        peer.Connect("talker");
        for (int i = 0; i < 105; ++i)
            peer.Send(R"({"op":"publish","channel":"Crew","code":1,"payload":")" + platform::ChatPayloadText({static_cast<std::uint8_t>('a' + i % 26)}) +
                      "\"}");
        // Frames of one connection are handled in order, so this answer shows that all 105 lines
        // were taken before the server is stopped.
        peer.Send(R"({"op":"subscribe","channels":["Crew"],"history":0})");
        ASSERT_TRUE(peer.WaitFor(Op("subscribed")));
    }
    stand.reset();
    Start();
    // A history of -1 asks for all that is kept, which is 100 of the 105 lines; 3 asks for the
    // last three and 0 for none.
    struct Case {
        int history;
        std::size_t lines;
    } cases[] = {{-1, 100}, {3, 3}, {0, 0}};
    for (const auto& c : cases) {
        ChatRawPeer peer(stand->chatPort());
        // Adding 1 keeps a minus sign out of the name: -1, 3 and 0 give reader0, reader4 and
        // reader1.
        peer.Connect("reader" + std::to_string(c.history + 1));
        peer.Send(R"({"op":"subscribe","channels":["Crew"],"history":)" + std::to_string(c.history) + "}");
        ASSERT_TRUE(peer.WaitFor(Op("subscribed")));
        // History comes as one messages frame. Where none is expected, only 200 ms are spent on
        // the silence.
        auto got = peer.WaitFor(Op("messages"), std::chrono::milliseconds(c.lines ? 2000 : 200));
        EXPECT_EQ(got ? got->items.size() : 0u, c.lines) << c.history;
        if (got && !got->items.empty()) {
            // The last line sent had i = 104, and 104 % 26 is 0, so its payload is the letter a.
            EXPECT_EQ(got->items.back().payload, platform::ChatPayloadText({static_cast<std::uint8_t>('a' + 104 % 26)}));
            EXPECT_EQ(got->items.back().sender, "talker");
        }
    }
}

TEST_F(DevChat, StatusesReachFriendsOnlyAndAtOnceOnAdding) {
    ChatRawPeer a(stand->chatPort()), friendOfA(stand->chatPort()), stranger(stand->chatPort());
    a.Connect("amy");
    friendOfA.Connect("finn");
    stranger.Connect("sam");
    // Set before finn adds amy, so the first status he gets is the one already standing, not a
    // change.
    a.Send(R"({"op":"status","status":6,"message":"room-1"})");
    friendOfA.Send(R"({"op":"add_friends","users":["amy"]})");
    auto first = friendOfA.WaitFor(Op("status"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->user, "amy");
    EXPECT_EQ(first->status, 6);
    EXPECT_EQ(first->message.value_or(""), "room-1");
    a.Send(R"({"op":"status","status":2})");
    // The matcher has to ask for status 2, because the frame with status 6 is still in the record
    // and would match by op alone.
    EXPECT_TRUE(friendOfA.WaitFor([](const platform::ChatFrame& f) { return f.op == "status" && f.status == 2; }));
    EXPECT_FALSE(stranger.WaitFor(Op("status"), std::chrono::milliseconds(200)));
}

TEST_F(DevChat, ASecondConnectionOfAUserReplacesTheFirst) {
    ChatRawPeer first(stand->chatPort());
    first.Connect("twice");
    ChatRawPeer second(stand->chatPort());
    second.Connect("twice");
    // The newer connection wins; the older one is closed by the service without having sent
    // anything wrong.
    EXPECT_TRUE(first.WaitClosed());
}

TEST(ChatServiceStore, AFailingStoreSendsNothingAndIsLogged) {
    TempDir dir;
    devserver::Database db;
    std::string error;
    ASSERT_TRUE(db.Open(dir.File("chat.db"), error)) << error;
    std::vector<std::string> logged;
    devserver::SetLogSink([&](const std::string& l) { logged.push_back(l); });
    std::vector<std::pair<int, std::string>> sent;
    // The service runs without a server here: frames it would send are recorded with their
    // connection number, and requests to close are ignored.
    devserver::ChatService service(db, [&](int c, const std::string& f) { sent.emplace_back(c, f); }, [](int) {});
    service.OnText(1, R"({"op":"connect","user":"u"})");
    service.OnText(1, R"({"op":"subscribe","channels":["Global"],"history":0})");
    // Removes the answers to connect and subscribe, so that anything found later comes from the
    // publish.
    sent.clear();
    // Without its table the next line cannot be stored, while the connection and its subscription
    // to Global stay in place.
    ASSERT_TRUE(db.Write([&] { return db.Prepare("DROP TABLE chat_lines").Run(); }));
    service.OnText(1, kLine);
    // Connection 1 is subscribed to Global and would hear its own line, so an empty list means
    // that storing comes before sending.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& l) { return l.find("could not be stored") != std::string::npos; }));
    // The sink refers to the local list and must be gone before that list is.
    devserver::SetLogSink(nullptr);
}

TEST(ChatListenerProcess, TheStandInWritesTheChatServiceHost) {
    TempDir dir;
    ChildProcess devserver;
    const std::string settings = dir.File("servers.json");
    // Runs the built program as a process of its own, with both ports left to be chosen, so the
    // settings file is the way to learn the chat address.
    ASSERT_TRUE(devserver.Start({ChildProcess::BuiltTool("devserver"), "--port", "0", "--chat-port", "0", "--data", dir.File("state"),
                                 "--settings-out", settings}));
    // Waiting for this line also makes sure that the process is up before its settings file is
    // read.
    const std::string listening = devserver.WaitForLine("chat listening on 127.0.0.1:");
    ASSERT_FALSE(listening.empty());
    std::ifstream in(settings);
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    const std::string host = j["hosts"].value("chat_service", "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(host.rfind("127.0.0.1:", 0), 0u) << host;
    // The announced address and the written one must agree, including the port that was chosen at
    // run time.
    EXPECT_EQ(listening, "chat listening on " + host);
}

} // namespace
