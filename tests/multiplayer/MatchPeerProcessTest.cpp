// Two game processes on the development server: each makes its car, drives and stops, and
// sees the other's car where its owner left it; forged calls are refused; when the first
// quits, the second becomes master and loses the first one's car.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <map>
#include <sstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

// How far a resting copy may stand from its owner's car.
constexpr double kRestBound = 0.5;
constexpr double kWait = 150.0;   // generous: the machine may be loaded

struct Pose {
    double x = 0, y = 0, z = 0;
};

// A line of p, reading the other peer's output meanwhile: a peer blocked on a full pipe stalls
// the match for both.
std::string WaitDraining(ChildProcess& p, ChildProcess& other, const std::string& prefix) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWait);
    while (std::chrono::steady_clock::now() < end) {
        const std::string line = p.WaitForLine(prefix, 0.1);
        if (!line.empty()) return line;
        other.Drain();
    }
    return "";
}

// The last lines a peer printed, for a failure's message.
std::string Tail(const ChildProcess& p) {
    const auto& lines = p.Lines();
    std::string out;
    for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

// "car ACTOR X Y Z mine|copy" lines up to "report done": mine and copies by owner.
void ReadReport(ChildProcess& p, ChildProcess& other, std::map<int, Pose>& mine, std::map<int, Pose>& copies) {
    ASSERT_NE(WaitDraining(p, other, "report done"), "") << "this peer:\n" << Tail(p) << "the other:\n" << Tail(other);
    for (const auto& line : p.Lines()) {
        if (line.rfind("car ", 0) != 0 || line.rfind("car made", 0) == 0 || line.rfind("car gone", 0) == 0) continue;
        std::istringstream in(line.substr(4));
        int owner = 0;
        Pose pose;
        std::string kind;
        in >> owner >> pose.x >> pose.y >> pose.z >> kind;
        (kind == "mine" ? mine : copies)[owner] = pose;
    }
}

bool Logged(const ChildProcess& p, const std::string& a, const std::string& b) {
    for (const auto& line : p.Lines())
        if (line.rfind("log ", 0) == 0 && line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

TEST(MatchPeerProcess, TwoPlayersSeeEachOthersCarsAndForgedCallsAreRefused) {
    const std::string devserver = ChildProcess::BuiltTool("devserver");
    const std::string matchpeer = ChildProcess::BuiltTool("matchpeer");
    if (devserver.empty() || matchpeer.empty()) GTEST_SKIP() << "devserver and matchpeer are not built here";
    TempDir dir;
    const std::string settings = dir.File("servers.json");
    ChildProcess server;
    ASSERT_TRUE(server.StartRoomServer(dir.File("data"), settings));

    ChildProcess a, b;
    ASSERT_TRUE(a.Start({matchpeer, "--servers", settings, "--name", "A", "--create", "--cars", "2", "--quit-after",
                         "6", "--limit", "180"}));
    ASSERT_EQ(a.WaitForLine("joined", kWait), "joined match as 1");
    ASSERT_TRUE(b.Start({matchpeer, "--servers", settings, "--name", "B", "--join", "--forge", "--cars", "2",
                         "--quit-after", "15", "--limit", "180"}));
    ASSERT_EQ(b.WaitForLine("joined", kWait), "joined match as 2");
    EXPECT_NE(WaitDraining(a, b, "scene SessionArena"), "");
    EXPECT_NE(WaitDraining(b, a, "scene SessionArena"), "");

    std::map<int, Pose> mineA, copiesA, mineB, copiesB;
    ReadReport(a, b, mineA, copiesA);
    ReadReport(b, a, mineB, copiesB);
    ASSERT_EQ(mineA.count(1), 1u);
    ASSERT_EQ(mineB.count(2), 1u);
    ASSERT_EQ(copiesA.count(2), 1u);
    ASSERT_EQ(copiesB.count(1), 1u);
    auto near = [](Pose p, Pose q) {
        return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) <= kRestBound;
    };
    EXPECT_TRUE(near(copiesB[1], mineA[1]));
    EXPECT_TRUE(near(copiesA[2], mineB[2]));

    EXPECT_NE(WaitDraining(b, a, "forged"), "");
    EXPECT_NE(WaitDraining(a, b, "quitting"), "");
    EXPECT_TRUE(Logged(a, "teleportRPC", "refused"));
    EXPECT_TRUE(Logged(a, "updateTimer", "refused"));
    EXPECT_NE(WaitDraining(b, a, "master"), "");
    EXPECT_NE(WaitDraining(b, a, "car gone 1"), "");
    b.Kill(SIGTERM);
    a.Kill(SIGTERM);
    server.Kill(SIGTERM);
}

} // namespace
