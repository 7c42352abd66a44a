/*
 * Runs a WebSocket client against a server on the loopback address and checks which callbacks come
 * and in what order. The callbacks write into a list guarded by a mutex, and the tests wait for an
 * entry in it before going on, because events arrive while the test thread is doing something
 * else. A connection is made, Connect is called, and each connection, good or bad, is expected to
 * end with a single closing entry at the end of the list. Server modes and faults provide the
 * broken peers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/WebSocket.h"
#include "support/LoopbackWebSocketServer.h"

using namespace std::chrono_literals;
using engine::WebSocket;
using engine::WebSocketState;

namespace {

// What the callbacks reported, in order: "open", "pong", "text:...", "binary:...", "error", "close".
struct Events {
    // Guards both list and lastError, which callbacks write while the test thread reads.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> list;
    std::string lastError;

    void Add(std::string e) {
        std::lock_guard lock(mutex);
        list.push_back(std::move(e));
        changed.notify_all();
    }
    // Looks through the whole list, so an event that came before the call counts too, and entries
    // are not used up: waiting twice for the same text finds the first one again. Gives false when
    // the time runs out.
    bool WaitFor(const std::string& e, double seconds = 5.0) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                [&] { return std::find(list.begin(), list.end(), e) != list.end(); });
    }
    // Returns a copy, so the caller can search it without holding the lock.
    std::vector<std::string> All() {
        std::lock_guard lock(mutex);
        return list;
    }
    // The callbacks keep a pointer to this object, so it must outlive the socket. The tests
    // declare it first, which makes it be destroyed last.
    engine::WebSocketCallbacks Callbacks() {
        engine::WebSocketCallbacks c;
        c.onOpen = [this] { Add("open"); };
        c.onPong = [this] { Add("pong"); };
        c.onClose = [this] { Add("close"); };
        c.onError = [this](const std::string& m) {
            { std::lock_guard lock(mutex); lastError = m; }
            // The lock taken for lastError is already released here; Add locks the same mutex,
            // which must not be locked twice by one thread.
            Add("error");
        };
        c.onMessage = [this](engine::WebSocketMessageKind k, const std::string& t) {
            Add((k == engine::WebSocketMessageKind::Text ? "text:" : "binary:") + t);
        };
        return c;
    }
};

// Short limits keep the tests that wait for a timeout quick.
engine::WebSocketSettings Short() {
    engine::WebSocketSettings s;
    s.connectTimeout = 300ms;
    s.closeTimeout = 300ms;
    return s;
}

} // namespace

TEST(WebSocket, OpensSendsInOrderReceivesAndClosesCleanly) {
    LoopbackWebSocketServer server;
    Events ev;
    WebSocket ws(server.Url("/BrimhaltIM/im"), ev.Callbacks(), Short());
    EXPECT_EQ(ws.state(), WebSocketState::Connecting);
    ws.Connect();
    ASSERT_TRUE(ev.WaitFor("open"));
    EXPECT_EQ(ws.state(), WebSocketState::Open);
    ws.SendText("one");
    ws.Ping();
    ws.SendText("two");
    // The ping counts as a record as well, so three are expected, in the order of sending.
    ASSERT_TRUE(server.WaitForCount(3));
    auto records = server.Records();
    EXPECT_EQ(records[0].text, "one");
    EXPECT_EQ(records[0].path, "/BrimhaltIM/im");
    EXPECT_EQ(records[1].kind, LoopbackWsRecord::Kind::Ping);
    EXPECT_EQ(records[2].text, "two");
    ASSERT_TRUE(ev.WaitFor("pong"));

    server.SendText("IMWelcome:{}");
    server.SendBinary("bin");
    ASSERT_TRUE(ev.WaitFor("binary:bin"));
    ws.Close();
    ASSERT_TRUE(ws.WaitClosed());
    ASSERT_TRUE(ev.WaitFor("close"));
    const auto all = ev.All();
    // An ordinary close must not be reported as an error.
    EXPECT_EQ(std::count(all.begin(), all.end(), "error"), 0);
    EXPECT_EQ(all.back(), "close");
    EXPECT_NE(std::find(all.begin(), all.end(), "text:IMWelcome:{}"), all.end());
}

TEST(WebSocket, BadAddressesAndRefusedPortsReportErrorThenClose) {
    // Schemes other than ws, a missing host, a port that is no number, one above 65535 and one
    // where nothing listens. Each is reported through the callbacks, so a caller handles a bad
    // address just like a lost connection.
    const std::vector<std::string> urls = {
        "wss://127.0.0.1:1/x", "http://127.0.0.1/", "ws://", "ws://127.0.0.1:abc/x", "ws://127.0.0.1:70000/x",
        "ws://127.0.0.1:" + std::to_string(LoopbackWebSocketServer::RefusingPort()) + "/x",
    };
    for (const auto& url : urls) {
        Events ev;
        WebSocket ws(url, ev.Callbacks(), Short());
        ws.Connect();
        ASSERT_TRUE(ev.WaitFor("close")) << url;
        // The whole list is compared, so an "open" or a second "error" would fail as well.
        EXPECT_EQ(ev.All(), (std::vector<std::string>{"error", "close"})) << url;
        EXPECT_TRUE(ws.WaitClosed());
        EXPECT_EQ(ws.state(), WebSocketState::Closed);
    }
}

TEST(WebSocket, PeerFaultsEndInErrorThenClose) {
    struct Case {
        const char* name;
        std::function<void(LoopbackWebSocketServer&)> fault;
        bool error;
    };
    // The byte FF cannot occur in UTF-8, and 2048 characters exceed the limit of 1024 set below. A
    // close by the server itself is orderly and brings no error.
    const std::vector<Case> cases = {
        {"dropped", [](auto& s) { s.Drop(); }, true},
        {"cut frame", [](auto& s) { s.CutFrame(); }, true},
        {"not UTF-8", [](auto& s) { s.SendText(std::string("IM\xff\xfe", 4)); }, true},
        {"oversize", [](auto& s) { s.SendText(std::string(2048, 'a')); }, true},
        {"server closes", [](auto& s) { s.Close(); }, false},
    };
    for (const auto& c : cases) {
        LoopbackWebSocketServer server;
        Events ev;
        auto settings = Short();
        settings.maxMessageBytes = 1024;
        WebSocket ws(server.Url("/x"), ev.Callbacks(), settings);
        ws.Connect();
        ASSERT_TRUE(ev.WaitFor("open")) << c.name;
        // The client's "open" says nothing about how far the server has got, so the fault waits
        // until the server has the connection it acts on.
        ASSERT_TRUE(server.WaitForConnections(1)) << c.name;
        c.fault(server);
        ASSERT_TRUE(ev.WaitFor("close")) << c.name;
        const auto all = ev.All();
        EXPECT_EQ(std::count(all.begin(), all.end(), "error"), c.error ? 1 : 0) << c.name;
        EXPECT_EQ(all.back(), "close") << c.name;
        EXPECT_TRUE(ws.WaitClosed());
        EXPECT_EQ(ws.state(), WebSocketState::Closed);
    }
}

TEST(WebSocket, UnansweredHandshakeFailsAfterTheConnectTimeout) {
    LoopbackWebSocketServer server;
    server.SetMode(LoopbackWebSocketServer::Mode::NoHandshake);
    Events ev;
    WebSocket ws(server.Url("/x"), ev.Callbacks(), Short());
    const auto start = std::chrono::steady_clock::now();
    ws.Connect();
    ASSERT_TRUE(ev.WaitFor("close"));
    // The lower bound shows that the client really waited for the handshake and did not fail at
    // once. It lies below the 300 ms limit to leave some slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_EQ(ev.All(), (std::vector<std::string>{"error", "close"}));
}

TEST(WebSocket, UnansweredCloseIsTornDownAfterTheCloseTimeout) {
    LoopbackWebSocketServer server;
    // A server that does not read answers neither the ping nor the close, so the socket has to end
    // by its own timeout.
    server.SetMode(LoopbackWebSocketServer::Mode::NoReading);
    Events ev;
    WebSocket ws(server.Url("/x"), ev.Callbacks(), Short());
    ws.Connect();
    ASSERT_TRUE(ev.WaitFor("open"));
    ws.Ping();
    ws.Close();
    // Either state is accepted, as Close does not wait for the connection to end.
    EXPECT_EQ(ws.state() == WebSocketState::Closing || ws.state() == WebSocketState::Open, true);
    ASSERT_TRUE(ws.WaitClosed());
    EXPECT_EQ(ws.state(), WebSocketState::Closed);
    const auto all = ev.All();
    EXPECT_EQ(std::count(all.begin(), all.end(), "pong"), 0);
    EXPECT_EQ(all.back(), "close");
}

TEST(WebSocket, NoCallbackAfterTheOwnerLetsGo) {
    LoopbackWebSocketServer server;
    Events ev;
    {
        WebSocket ws(server.Url("/x"), ev.Callbacks(), Short());
        ws.Connect();
        ASSERT_TRUE(ev.WaitFor("open"));
        ASSERT_TRUE(server.WaitForConnections(1));
        for (int i = 0; i < 50; ++i) server.SendText("m" + std::to_string(i));
        // The result is left unchecked. The wait lets delivery begin, so that messages may still
        // be arriving when the socket is destroyed at the end of this block.
        ev.WaitFor("text:m0");
    }
    // Counted once the destructor has returned; from here on the list must not grow.
    const auto count = ev.All().size();
    server.SendText("late");
    // Waits until the server has seen the end of the connection, so the late text has had its
    // chance before the count is compared.
    ASSERT_TRUE(server.WaitForClosed(1));
    EXPECT_EQ(ev.All().size(), count);
}

TEST(WebSocket, SendingWhileNotOpenIsDropped) {
    LoopbackWebSocketServer server;
    Events ev;
    WebSocket ws(server.Url("/x"), ev.Callbacks(), Short());
    // Text sent before the connection is open is thrown away and not queued. Had it been kept, it
    // would have reached the server ahead of "after" and shown in the list.
    ws.SendText("early");
    ws.Connect();
    ASSERT_TRUE(ev.WaitFor("open"));
    ws.SendText("after");
    ASSERT_TRUE(server.WaitForTexts(1));
    EXPECT_EQ(server.Texts(), std::vector<std::string>{"after"});
}
