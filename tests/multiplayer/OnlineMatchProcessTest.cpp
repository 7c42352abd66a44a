// Two game processes in one soccer room on the development server, each running the game's own
// online set-up: the first clicks red on the team screen, the second lets the screen's
// countdown choose and lands on the smaller team, blue. Each sees the other's car where its
// owner has it, both count down and start, and when the master quits the other one becomes
// master and plays on.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <map>
#include <sstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

constexpr double kRestBound = 0.5;   // metres between a copy and its owner's car
constexpr double kWait = 90.0;       // generous: the machine may be loaded

struct Pose {
    double x = 0, y = 0, z = 0;
};

// "car ACTOR X Y Z mine|copy" lines up to "report done": mine and copies by owner.
void ReadReport(ChildProcess& p, std::map<int, Pose>& mine, std::map<int, Pose>& copies) {
    if (p.WaitForLine("report done", kWait).empty()) {
        std::string said;
        for (const auto& line : p.Lines()) said += line + "\n";
        FAIL() << "no report; it said:\n" << said;
    }
    for (const auto& line : p.Lines()) {
        if (line.rfind("car ", 0) != 0) continue;
        std::istringstream in(line.substr(4));
        int owner = 0;
        Pose pose;
        std::string kind;
        if (!(in >> owner >> pose.x >> pose.y >> pose.z >> kind)) continue;
        (kind == "mine" ? mine : copies)[owner] = pose;
    }
}

TEST(OnlineMatchProcess, TwoPlayersChooseTeamsStartTogetherAndTheMatchOutlivesItsMaster) {
    const std::string devserver = ChildProcess::BuiltTool("devserver");
    const std::string matchpeer = ChildProcess::BuiltTool("matchpeer");
    if (devserver.empty() || matchpeer.empty()) GTEST_SKIP() << "devserver and matchpeer are not built here";
    TempDir dir;
    const std::string settings = dir.File("servers.json");
    ChildProcess server;
    ASSERT_TRUE(server.StartRoomServer(dir.File("data"), settings));

    ChildProcess a, b;
    ASSERT_TRUE(a.Start({matchpeer, "--servers", settings, "--name", "A", "--create", "--soccer", "--team", "red",
                         "--cars", "2", "--quit-after", "20", "--limit", "150"}));
    ASSERT_EQ(a.WaitForLine("joined", kWait), "joined match as 1");
    ASSERT_TRUE(b.Start({matchpeer, "--servers", settings, "--name", "B", "--join", "--soccer", "--team", "auto",
                         "--cars", "2", "--quit-after", "30", "--limit", "150"}));
    ASSERT_EQ(b.WaitForLine("joined", kWait), "joined match as 2");
    EXPECT_NE(a.WaitForLine("scene SoccerDrift", kWait), "");
    EXPECT_NE(b.WaitForLine("scene SoccerDrift", kWait), "");

    EXPECT_EQ(a.WaitForLine("team ", kWait), "team red");
    EXPECT_EQ(b.WaitForLine("team ", kWait), "team blue");   // the smaller team, after the countdown
    for (ChildProcess* p : {&a, &b}) {
        EXPECT_NE(p->WaitForLine("countdown", kWait), "");
        EXPECT_NE(p->WaitForLine("go", kWait), "");
    }

    std::map<int, Pose> mineA, copiesA, mineB, copiesB;
    ReadReport(a, mineA, copiesA);
    ReadReport(b, mineB, copiesB);
    ASSERT_EQ(mineA.count(1), 1u);
    ASSERT_EQ(mineB.count(2), 1u);
    ASSERT_EQ(copiesA.count(2), 1u);
    ASSERT_EQ(copiesB.count(1), 1u);
    auto distance = [](Pose p, Pose q) { return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z); };
    EXPECT_LE(distance(copiesB[1], mineA[1]), kRestBound);
    EXPECT_LE(distance(copiesA[2], mineB[2]), kRestBound);
    // The team spawns face each other across the pitch.
    EXPECT_GT(distance(mineA[1], mineB[2]), 5.0);

    EXPECT_NE(a.WaitForLine("quitting", kWait), "");
    EXPECT_NE(b.WaitForLine("master", kWait), "");
    const std::string after = b.WaitForLine("playing", kWait);
    EXPECT_NE(after, "") << "the match stopped with its master";
    b.Kill(SIGTERM);
    a.Kill(SIGTERM);
    server.Kill(SIGTERM);
}

} // namespace
