/*
 * Sends real datagrams between sockets on the local machine and checks size limits, errors and the
 * loopback restriction. Sockets are opened, bound to a port the system picks, and then addressed
 * by the port read back. The loopback switch and the host provider are static settings shared by
 * every socket, so tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/UdpSocket.h"
#include "support/LogCapture.h"

using engine::UdpSocket;

namespace {

// The destructor lifts the restriction even when a failed ASSERT returns early. It sets false
// rather than the earlier value, so these guards should not be nested.
struct LoopbackOnly {
    LoopbackOnly() { UdpSocket::SetLoopbackOnly(true); }
    ~LoopbackOnly() { UdpSocket::SetLoopbackOnly(false); }
};

// Binding to port 0 asks the system for a free port. A failed ASSERT leaves only this helper, and
// the calling test carries on.
void OpenOnLoopback(UdpSocket& s) {
    ASSERT_TRUE(s.Open()) << s.LastError();
    ASSERT_TRUE(s.Bind("127.0.0.1", 0)) << s.LastError();
    ASSERT_GT(s.LocalPort(), 0);
}

} // namespace

TEST(UdpSocketTest, DatagramsArriveWholeAndLongerOnesAreDroppedWhole) {
    LoopbackOnly only;
    UdpSocket a, b;
    OpenOnLoopback(a);
    OpenOnLoopback(b);
    std::string data, from;
    int fromPort = 0;
    EXPECT_FALSE(b.DatagramReady());
    EXPECT_EQ(b.Receive(10, data), UdpSocket::ReceiveResult::None);

    struct Case {
        std::string payload;
        UdpSocket::ReceiveResult result;
    };
    // Each case is received with a limit of 10 bytes. The empty payload still counts as a
    // datagram, which is different from None.
    const Case cases[] = {
        {"0123456789", UdpSocket::ReceiveResult::Datagram},   // exactly the limit
        {"0123456789A", UdpSocket::ReceiveResult::Oversize},  // one byte over
        {std::string(3000, 'x'), UdpSocket::ReceiveResult::Oversize},
        {"", UdpSocket::ReceiveResult::Datagram},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(a.SendTo(c.payload, "127.0.0.1", b.LocalPort())) << a.LastError();
        ASSERT_TRUE(b.DatagramReady()) << c.payload.size();
        EXPECT_EQ(b.Receive(10, data, &from, &fromPort), c.result) << c.payload.size();
        if (c.result == UdpSocket::ReceiveResult::Datagram) {
            EXPECT_EQ(data, c.payload);
            EXPECT_EQ(from, "127.0.0.1");
            EXPECT_EQ(fromPort, a.LocalPort());
        } else {
            EXPECT_TRUE(data.empty());
        }
        // Nothing of a dropped datagram is left behind.
        EXPECT_FALSE(b.DatagramReady());
    }
    b.Close();
    EXPECT_FALSE(b.IsOpen());
    EXPECT_FALSE(b.DatagramReady());
    EXPECT_EQ(b.Receive(10, data), UdpSocket::ReceiveResult::None);
    // Port 0 is no valid destination, so the send fails although this socket is still open.
    EXPECT_FALSE(a.SendTo("x", "127.0.0.1", 0));
}

TEST(UdpSocketTest, BroadcastIsAllowedAndATakenPortFailsWithItsError) {
    LoopbackOnly only;
    UdpSocket a, b;
    OpenOnLoopback(a);
    EXPECT_TRUE(a.SetBroadcast(true));
    ASSERT_TRUE(b.Open());
    // The first socket still holds this port. The failed bind must leave an error text and a local
    // port of 0.
    EXPECT_FALSE(b.Bind("127.0.0.1", a.LocalPort()));
    EXPECT_FALSE(b.LastError().empty());
    EXPECT_EQ(b.LocalPort(), 0);
}

TEST(UdpSocketTest, LoopbackOnlyRefusesAndLogsEveryOtherBindAndSend) {
    LoopbackOnly only;
    LogCapture log;
    UdpSocket s;
    ASSERT_TRUE(s.Open());
    // Three refused binds here and three refused sends below log one line each, which makes the
    // six counted later.
    for (const char* address : {"", "0.0.0.0", "192.168.1.23"}) {
        EXPECT_FALSE(s.Bind(address, 0)) << address;
        EXPECT_NE(s.LastError().find("refused"), std::string::npos);
    }
    // The same socket can still be bound after the refusals.
    OpenOnLoopback(s);
    for (const char* address : {"192.168.1.255", "10.1.2.255", "255.255.255.255"})
        EXPECT_FALSE(s.SendTo("x", address, 15151)) << address;
    EXPECT_EQ(log.CountContaining("loopback only"), 6);
    EXPECT_TRUE(s.SendTo("x", "127.0.0.1", s.LocalPort()));
    // Any complete 127.x.x.x address counts as loopback; a host name or a shortened address does
    // not.
    for (const char* address : {"127.0.0.1", "127.1.2.3"}) EXPECT_TRUE(UdpSocket::IsLoopbackAddress(address));
    for (const char* address : {"", "0.0.0.0", "128.0.0.1", "localhost", "127.0.0"})
        EXPECT_FALSE(UdpSocket::IsLoopbackAddress(address)) << address;
}

TEST(UdpSocketTest, TheHostComesFromTheInjectedProvider) {
    UdpSocket::SetHostProvider([] { return UdpSocket::HostAddresses{"box", {"192.168.1.23", "10.0.0.2"}}; });
    const auto host = UdpSocket::LocalHost();
    EXPECT_EQ(host.hostName, "box");
    EXPECT_EQ(host.ipv4, (std::vector<std::string>{"192.168.1.23", "10.0.0.2"}));
    // Clearing the provider brings back the real lookup, for the check below and for later tests.
    UdpSocket::SetHostProvider(nullptr);
    // The resolver names this machine; its addresses may be anything.
    EXPECT_FALSE(UdpSocket::LocalHost().hostName.empty());
}
