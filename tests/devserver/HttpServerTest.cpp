// The stand-in's HTTP layer spoken to over a raw socket: limits and idle connections.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "tools/devserver/DevLog.h"
#include "tools/devserver/HttpServer.h"
#include "tools/devserver/Router.h"

namespace {

// SetUp mutes the log and adds one route that echoes the field "a". A test then calls Start with
// its limits before Connect, because Connect asks the running server for its port.
class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        devserver::SetLogSink([](const std::string&) {});
        router.Add("/echo", [](const devserver::DevRequest& r) { return devserver::DevResponse::Text(r.form.Get("a")); });
    }
    void TearDown() override { devserver::SetLogSink(nullptr); }

    void Start(devserver::HttpLimits limits) {
        server = std::make_unique<devserver::HttpServer>(router, limits);
        std::string error;
        // Port 0 lets the system pick a free port, so parallel test runs do not collide.
        ASSERT_TRUE(server->Start(0, error)) << error;
    }
    // A connected socket with a 5 s receive limit, so a broken server fails the test, not hangs it.
    int Connect() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(server->port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        return fd;
    }
    // Everything the server sends until it closes the connection.
    static std::string ReadAll(int fd) {
        std::string out;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            // A close, an error and the 5 s limit all end the loop, and what came before is still
            // returned.
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    static void SendText(int fd, const std::string& text) { ASSERT_EQ(::send(fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size())); }

    // Declared before the server, so it is destroyed after the server that was built with it.
    devserver::Router router;
    std::unique_ptr<devserver::HttpServer> server;
};

TEST_F(HttpServerTest, KeepAliveServesSeveralRequestsOnOneConnection) {
    Start({});
    const int fd = Connect();
    // Both requests go out in a single send. The first leaves the connection open, and the second
    // asks for the close that lets ReadAll finish.
    SendText(fd, "GET /echo?a=one HTTP/1.1\r\nHost: x\r\n\r\nGET /echo?a=two HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string answer = ReadAll(fd);
    ::close(fd);
    // The blank line in the pattern ties "one" to the start of a body, so a header holding that
    // word would not match.
    EXPECT_NE(answer.find("\r\n\r\none"), std::string::npos) << answer;
    EXPECT_NE(answer.rfind("\r\n\r\ntwo"), std::string::npos) << answer;
}

TEST_F(HttpServerTest, OversizedHeadersAreRefused) {
    Start({});
    const int fd = Connect();
    // Status 431 means the request's header fields are too large; the 20000 byte header has to
    // exceed the default limit.
    SendText(fd, "GET /echo HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'h') + "\r\n\r\n");
    const std::string answer = ReadAll(fd);
    ::close(fd);
    EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << answer.substr(0, 80);
}

TEST_F(HttpServerTest, AnIdleOrHalfSentRequestIsClosedAfterTheTimeout) {
    devserver::HttpLimits limits;
    // Far below the 5 s receive limit of Connect, so the server's close comes well before the
    // socket gives up.
    limits.timeout = std::chrono::milliseconds(100);
    Start(limits);
    const int idle = Connect();
    EXPECT_EQ(ReadAll(idle), "") << "closed without an answer";
    ::close(idle);
    const int half = Connect();
    // The headers are complete and promise 100 body bytes, but just the 3 bytes of "a=1" follow,
    // so the server is left waiting inside the body.
    SendText(half, "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\na=1");
    EXPECT_EQ(ReadAll(half), "");
    ::close(half);

    // The server still answers afterwards.
    const int fd = Connect();
    SendText(fd, "GET /echo?a=ok HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(ReadAll(fd).find("\r\n\r\nok"), std::string::npos);
    ::close(fd);
}

} // namespace
