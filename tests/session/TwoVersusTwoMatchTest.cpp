// The offline two-against-two match on the soccer arena, four computer drivers, headless.
#include <gtest/gtest.h>
#include <map>
#include "core/Debug.h"

#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "multiplayer/NetworkRigidbody.h"
#include "engine/Transform.h"
#include "support/LogCapture.h"
#include "support/SoccerMatch.h"

namespace {

TEST(TwoVersusTwoMatch, RunsToGameOverWithGoals) {
    LogCapture log;
    SoccerMatch match(7);
    Debug::Enable = true;
    ASSERT_TRUE(match.Start());
    for (int k = 0; k < 30; ++k) {
        match.Step(500);
        auto* b = match.session->myBall.get();
        std::printf("t %.1f left %.0f ball %s", match.session->currentTime, match.session->timeLeft,
                    b ? "" : "none");
        if (b) { auto p = b->transform()->position(); std::printf("(%.1f %.1f %.1f)", p.x, p.y, p.z); }
        for (auto& c : match.session->cars) { auto p = c->transform()->position(); std::printf(" car%d(%.1f %.1f %.1f)", c->sessionId, p.x, p.y, p.z); }
        std::printf("\n");
    }
    ASSERT_TRUE(match.RunToGameOver(40000));
    std::map<std::string,int> m; for (auto& e : log.Entries()) m[e.message.substr(0,60)]++;
    for (auto& [k,v] : m) std::printf("LOG %d %s\n", v, k.c_str());
    std::map<int,int> types; for (auto& a : match.session->actions) types[a->TypeId]++;
    for (auto& [k,v] : types) std::printf("TYPE %d %d\n", k, v);
    EXPECT_GT(match.session->room->RedTeamScore + match.session->room->BlueTeamScore, 0);
    std::printf("red %d blue %d frames %lld\n", match.session->room->RedTeamScore, match.session->room->BlueTeamScore, match.frames);
}

} // namespace
