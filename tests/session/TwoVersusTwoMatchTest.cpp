// The offline two-against-two match on the soccer arena: four computer drivers, headless,
// to game over; two matches from one seed record the same log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "core/Debug.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionRoom.h"
#include "replay/SessionFlowActions.h"
#include "session/GameSession.h"
#include "support/LogCapture.h"
#include "support/SoccerMatch.h"

namespace {

constexpr int kSeed = 7;
constexpr int kMatchFrames = 40000;   // 300 s of clock plus the countdown and goal sequences

std::map<std::uint16_t, int> PerType(const ActionList& list) {
    std::map<std::uint16_t, int> counts;
    for (const auto& a : list) ++counts[a->TypeId];
    return counts;
}

int Count(const GameSession& s, std::uint16_t typeId) {
    int n = 0;
    for (const auto& a : s.actions) n += a->TypeId == typeId ? 1 : 0;
    return n;
}

TEST(TwoVersusTwoMatch, FourDriversPlayToGameOverAndTheSameSeedRecordsTheSameMatch) {
    std::vector<std::uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        LogCapture log;
        SoccerMatch match(kSeed);
        Debug::Enable = true;
        ASSERT_TRUE(match.Start());
        GameSession& s = *match.session;
        EXPECT_EQ(GameManager::mode, GameSession::Mode::SingleAI);
        ASSERT_FALSE(s.actions.empty());
        ASSERT_EQ(s.actions.front()->TypeId, 21);   // the mode's initialisation comes first
        EXPECT_EQ(static_cast<const SessionInitializeAction&>(*s.actions.front()).Mode, GameSession::Mode::SingleAI);
        ASSERT_TRUE(match.RunToGameOver(kMatchFrames));
        EXPECT_EQ(Count(s, 20), 1);                 // one game over
        EXPECT_GE(Count(s, 25), 1);                 // at least one goal
        EXPECT_LE(s.timeLeft, 0.0f);
        EXPECT_GE(s.room->RedTeamScore + s.room->BlueTeamScore, 1);
        // The score card's save: "replay0.dat", read back with the same records.
        s.gameObject()->SendMessage("OnSaveReplay");
        const std::string path = GameManager::SlotPath(0);
        ASSERT_EQ(path.substr(path.size() - 11), "replay0.dat");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        GameSessionData read;
        ASSERT_TRUE(read.Read(image));
        EXPECT_EQ(PerType(read.actions), PerType(s.actions));
        if (run == 0) first = image;
        else EXPECT_TRUE(image == first) << "the second match wrote another file";
    }
}

} // namespace
