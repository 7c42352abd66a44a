// The player, score and room records.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/Time.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/PlayerRoomActions.h"

namespace {

using Scores = SessionFixture;

TEST_F(Scores, ScoreReportsOnlyRaiseCounters) {
    auto p = AddPlayer(1, FootballTeam::Red);
    p->GoalCount = 5;
    p->WinCount = 1;
    p->LongGoalCount = 2;
    // A reported value counts only when it is higher. The first one, 3, leaves the 5 goals alone,
    // while the third, 4, lifts the wins from 1.
    session->SetPlayerScore(1, {3, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(p->GoalCount, 5);
    EXPECT_EQ(p->WinCount, 4);
    EXPECT_EQ(p->LongGoalCount, 2);
    EXPECT_EQ(p->LoseCount, 0);
}

TEST_F(Scores, AScoreWaitsForItsPlayerUpToThreeSeconds) {
    session->SetPlayerScore(5, {7});
    // The player arrives after 2 s, within the three-second wait, so the 7 goals are there by 3.1
    // s.
    RunGameSeconds(2.0, 0.02);
    auto late = AddPlayer(5, FootballTeam::Blue);
    RunGameSeconds(1.1, 0.02);
    EXPECT_EQ(late->GoalCount, 7);

    log.Clear();
    session->SetPlayerScore(6, {3});
    // The wait is bracketed: no message at 2.9 s, but one at 3.1 s.
    RunGameSeconds(2.9, 0.02);
    EXPECT_FALSE(log.Contains("Can not find player 6"));
    RunGameSeconds(0.2, 0.02);
    EXPECT_TRUE(log.Has("========= Can not find player 6 when set score : 3 , "));
    // Once the wait has run out the score is dropped, so a player who joins now stays at 0 goals.
    AddPlayer(6, FootballTeam::Blue);
    RunGameSeconds(2.0, 0.02);
    EXPECT_EQ(session->GetPlayer(6)->GoalCount, 0);
}

TEST_F(Scores, ATeamChangeResetsGoalsAndMovesThePlayer) {
    auto p = AddPlayer(1, FootballTeam::Red);
    p->GoalCount = 3;
    p->ShameGoalCount = 1;
    p->WinCount = 2;
    session->SetPlayerTeam(1, FootballTeam::Blue);
    EXPECT_EQ(p->GoalCount, 0);
    EXPECT_EQ(p->ShameGoalCount, 0);
    // Both goal counters belong to the old team and are reset, but wins stay with the player.
    EXPECT_EQ(p->WinCount, 2);
    EXPECT_TRUE(session->redTeam.empty());
    ASSERT_EQ(session->blueTeam.size(), 1u);
    // Moving to Green takes the player off the lists without a new entry.
    session->SetPlayerTeam(1, FootballTeam::Green);
    EXPECT_FALSE(session->IsListed(p));
    log.Clear();
    session->SetPlayerTeam(9, FootballTeam::Red);
    EXPECT_TRUE(log.Has("Unable to find player 9 of session MAIN"));
}

TEST_F(Scores, MyPlayerAndRoomSnapshot) {
    auto p = AddPlayer(2, FootballTeam::Red);
    session->SetMyPlayer(2);
    EXPECT_EQ(session->player, p);
    // An unknown number clears the current player; the earlier one is not kept.
    session->SetMyPlayer(3);
    EXPECT_EQ(session->player, nullptr);
    SetRoomAction set;
    set.Room = std::make_shared<GameSessionRoom>();
    set.Start(session, true);
    EXPECT_EQ(session->room, set.Room);
}

TEST_F(Scores, BackOverARoomChangeRestoresWhatItChanged) {
    session->room->GameTime = 100;
    session->room->RedTeamScore = 2;
    PropertyTable change;
    change.Set("GameTime", std::int32_t{50});
    // A key that the room record does not have must not disturb the others.
    change.Set("NoSuchKey", std::int32_t{1});
    session->ChangeRoomProperties(change);
    EXPECT_EQ(session->room->GameTime, 50);
    EXPECT_EQ(session->room->RedTeamScore, 2);
    // The last recorded action is the change just made. Started with false it runs backwards and
    // takes the time from 50 to 100, while the score, which was not part of the change, stays at
    // 2.
    session->actions.back()->Start(session, false);
    EXPECT_EQ(session->room->GameTime, 100);
    EXPECT_EQ(session->room->RedTeamScore, 2);
}

} // namespace
