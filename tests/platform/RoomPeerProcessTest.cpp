/*
 * Starts a server and two peers as separate processes and follows them through the lines they
 * print. The server and both peers are given the same settings file path. Each wait names the
 * start of a line and compares the whole line, so the test checks both that the peers progress and
 * what they report.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

// The development server and two peer programs meet on loopback; killing one peer by its
// process id tells the other.
TEST(RoomPeerProcessTest, TwoPeersMeetThroughTheDevelopmentServer) {
    const std::string devserver = ChildProcess::BuiltTool("devserver");
    const std::string roompeer = ChildProcess::BuiltTool("roompeer");
    if (devserver.empty() || roompeer.empty()) GTEST_SKIP() << "devserver and roompeer are not built here";
    TempDir dir;
    const std::string settings = dir.File("servers.json");
    ChildProcess server;
    ASSERT_TRUE(server.StartRoomServer(dir.File("data"), settings));

    ChildProcess a, b;
    ASSERT_TRUE(a.Start({roompeer, "--servers", settings, "--name", "A", "--create"}));
    // B starts only after A has joined, so the room exists and the actor numbers are fixed at 1
    // and 2.
    ASSERT_EQ(a.WaitForLine("joined"), "joined peer-room as 1");
    ASSERT_TRUE(b.Start({roompeer, "--servers", settings, "--name", "B", "--join"}));
    EXPECT_EQ(b.WaitForLine("joined"), "joined peer-room as 2");
    EXPECT_EQ(b.WaitForLine("call Hello"), "call Hello from 1: hi from A");
    EXPECT_EQ(a.WaitForLine("call Hello"), "call Hello from 2: hi from B");
    EXPECT_EQ(b.WaitForLine("property GameTime"), "property GameTime 120 by 1");
    EXPECT_EQ(b.WaitForLine("updates"), "updates 100 in order from 1");
    EXPECT_EQ(a.WaitForLine("updates"), "updates 100 in order from 2");
    // SIGKILL cannot be caught, so A has no chance to announce that it leaves; B must learn it
    // from the lost connection.
    a.Kill(SIGKILL);
    EXPECT_EQ(b.WaitForLine("player left"), "player left 1");
    for (const auto& line : b.Lines()) EXPECT_EQ(line.find("out of order"), std::string::npos) << line;
    b.Kill(SIGTERM);
    server.Kill(SIGTERM);
}

} // namespace
