// The engine's ping answered by a TCP connect's round trip, against a real listener the test
// opens on 127.0.0.1; the answer arrives at the start of a frame on the main thread.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/Ping.h"
#include "platform/SocketPing.h"
#include "support/EngineFixture.h"

namespace {

// A loopback socket on a free port: listening, or closed again so nothing answers there.
class LoopbackPort {
public:
    // The port in the zeroed address is 0, which lets the system pick a free one; getsockname then
    // reads back which it was. Closing the socket at once leaves a port number where a connect is
    // refused.
    explicit LoopbackPort(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (listening) {
            // No accept is needed: the system completes the handshake for connections waiting in
            // the backlog, and that is all a ping measures.
            listen(fd_, 8);
        } else {
            close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackPort() {
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class SocketPingTest : public EngineFixture {
protected:
    void TearDown() override {
        platform::UninstallPing();
        EngineFixture::TearDown();
    }
    // Waits for the connect (never by sleeping), then the frame that hands it over.
    void Settle() {
        // The wait alone doesn't make a ping done; the frame after it does.
        platform::WaitForPings(5.0);
        RunFrames(1);
    }
};

TEST_F(SocketPingTest, AListeningHostAnswersWithItsRoundTripOnTheNextFrame) {
    LoopbackPort server(true);
    platform::InstallPing();
    engine::Ping ping("127.0.0.1:" + std::to_string(server.port()));
    // No frame has run yet, so the ping can't be done even if the connect has already finished.
    EXPECT_FALSE(ping.isDone());
    Settle();
    ASSERT_TRUE(ping.isDone());
    EXPECT_GE(ping.time(), 0);
    EXPECT_LT(ping.time(), 1000);
}

TEST_F(SocketPingTest, ABareHostIsTriedOnThePortTheGameNames) {
    LoopbackPort server(true);
    std::string asked;
    // The lambda holds asked and server by reference; both outlive the wait in Settle.
    platform::InstallPing([&](const std::string& host) {
        asked = host;
        return server.port();
    });
    engine::Ping ping("127.0.0.1");
    Settle();
    EXPECT_EQ(asked, "127.0.0.1");
    EXPECT_TRUE(ping.isDone());
}

TEST_F(SocketPingTest, ARefusedOrMalformedAddressNeverAnswers) {
    LoopbackPort nobody(false);
    platform::InstallPing();
    engine::Ping refused("127.0.0.1:" + std::to_string(nobody.port()));
    engine::Ping malformed("127.0.0.1:port");
    Settle();
    // Two more frames give a late answer the chance to show up before the pings are checked.
    RunFrames(2);
    EXPECT_FALSE(refused.isDone());
    // While there is no answer the time stays -1, which can't be mistaken for a fast round trip of
    // 0.
    EXPECT_EQ(refused.time(), -1);
    EXPECT_FALSE(malformed.isDone());
}

TEST(SocketPingAddress, HostAndPortAreSplitAsTheSettingsWriteThem) {
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"127.0.0.1:5055", true, "127.0.0.1", 5055},  {"rooms.example.com", true, "rooms.example.com", 0},
        {"[::1]:7000", true, "::1", 7000},            {"[::1]", true, "::1", 0},
        {"::1", true, "::1", 0},                      {"host:", false, "", 0},
        {":80", false, "", 0},                        {"host:99999", false, "", 0},
        {"host:8x", false, "", 0},                    {"[::1]x", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        // Starting from -1 shows that a missing port is really written as 0. An address such as
        // "::1" has several colons and no brackets, so it is taken whole as a host.
        int port = -1;
        EXPECT_EQ(platform::SplitHostPort(c.address, host, port), c.ok) << c.address;
        // After a refusal the contents of host and port are left unchecked.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.address;
            EXPECT_EQ(port, c.port) << c.address;
        }
    }
}

} // namespace
