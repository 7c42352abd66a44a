// Goal records on a session: team scores by the defending team, their undo, the master's room
// writes, capture ownership, the scorer's statistics with hat-tricks and own goals, and the
// goal sequence that only a live session starts.
#include <gtest/gtest.h>

#include <memory>

#include "SessionFixture.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "platform/RoomHub.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "race_view/cameras/ReplayCamera.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/GoalMarker.h"
#include "session/arena/NetworkBall.h"
#include "session/modes/InitializeFreeMode.h"

namespace {

using engine::Vector3;

// Starts goal records by hand against a fixture session and checks what they change when run
// forward (true) and back (false). Setup gives a red player with car 7, a blue player with car 8,
// a ball and a single-player mode, so each test alters only the mode, replay flag or network it is
// about. Records from the two builder helpers go straight to Start and are not put on the
// session's own list. Tests that need a room call Online first, then pick with SetGame which
// client the session acts as. Room writes reach the other client only once Service has pumped
// them.
class Goals : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::BuildSoccerArenaGoals(true);
        ann = AddPlayer(1, FootballTeam::Red, "Ann");
        bob = AddPlayer(2, FootballTeam::Blue, "Bob");
        session->SetMyPlayer(1);
        MakeCar(1, 7, true, {0, 0.5f, 0});
        MakeCar(2, 8, false, {10, 0.5f, 0});
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        session->mode = GameSession::Mode::SingleAI;
        ASSERT_TRUE(session->player);
    }
    // The client pointer given to SetGame is dropped first, because the clients are fixture
    // members that outlive this method but not the fixture; a later user of the pointer would
    // otherwise reach a destroyed client.
    void TearDown() override {
        platform::RoomClient::SetGame(nullptr);
        SessionFixture::TearDown();
    }

    // Start and end are equal, so the record is a single moment; the default of 5 s is what tests
    // measure the session's current time against.
    std::shared_ptr<GotGoalAction> Goal(int goalId, int carId, float t = 5.0f) {
        auto a = std::make_shared<GotGoalAction>();
        a->TimeStart = a->TimeEnd = t;
        a->GoalId = goalId;
        a->CarId = carId;
        return a;
    }
    std::shared_ptr<GotFootballGoalAction> Scored(int goalTeam, int byPlayer, float t = 5.0f) {
        auto a = std::make_shared<GotFootballGoalAction>();
        a->TimeStart = a->TimeEnd = t;
        a->GoalTeam = goalTeam;
        a->ByPlayerId = byPlayer;
        return a;
    }
    // Both totals come back as one pair so that a point given to the wrong side fails the same
    // check as a missing one.
    std::pair<int, int> Scores() const { return {session->room->RedTeamScore, session->room->BlueTeamScore}; }
    // Two clients on an in-process hub: the first made the room and is the master.
    void Online() {
        hub = std::make_unique<platform::RoomHub>();
        for (auto* c : {&master, &other}) {
            *c = std::make_unique<platform::RoomClient>(hub->Connector());
            (*c)->ConnectToRegion("eu");
        }
        // Each step is pumped through before the next: both clients must be connected before the
        // room is made, and the room must exist before the second client joins it. Which client
        // the session uses is left to the test.
        Service();
        master->CreateRoom("r", {});
        Service();
        other->JoinRoom("r");
        Service();
        session->gameType = GameSession::GameType::Multiplayer;
        session->mode = GameSession::Mode::Multiplayer;
    }
    // The clients take turns for five rounds, so a message sent by one can reach the other and be
    // answered within one call. A client that has not been made is skipped.
    void Service() {
        for (int i = 0; i < 5; ++i) {
            master ? master->Service() : void();
            other ? other->Service() : void();
        }
    }

    std::shared_ptr<GameSessionPlayer> ann, bob;
    // Declared before the clients so that it is destroyed after them, since members go in reverse
    // order and the clients were built on its connector.
    std::unique_ptr<platform::RoomHub> hub;
    std::unique_ptr<platform::RoomClient> master, other;
};

TEST_F(Goals, TeamScoreRuleBackAndForth) {
    struct Row {
        FootballTeam defending;
        // These are the expected changes, not totals: with Blue defending, 3 and 4 become 4 and 4,
        // while None and Green leave both alone.
        int red, blue;
    };
    const Row rows[] = {{FootballTeam::Blue, 1, 0}, {FootballTeam::Red, 0, 1}, {FootballTeam::None, 0, 0},
                        {FootballTeam::Green, 0, 0}};
    FootballGoal* goal = FootballGoal::Get(0);
    ASSERT_NE(goal, nullptr);
    for (const Row& row : rows) {
        session->room->RedTeamScore = 3;
        session->room->BlueTeamScore = 4;
        goal->Team = row.defending;
        auto action = Goal(0, 7);
        action->Start(session, false);   // nothing remembered yet: nothing written
        EXPECT_EQ(Scores(), std::make_pair(3, 4));
        session->currentTime = 5.0f;
        action->Start(session, true);
        EXPECT_EQ(Scores(), std::make_pair(3 + row.red, 4 + row.blue)) << FootballTeamName(row.defending);
        action->Start(session, false);
        EXPECT_EQ(Scores(), std::make_pair(3, 4));
        // Running forward a second time after the undo must land on the same totals, which shows
        // that the undo leaves nothing behind to be counted twice.
        action->Start(session, true);
        EXPECT_EQ(Scores(), std::make_pair(3 + row.red, 4 + row.blue));
    }
    // The loop ends on a forward Start, so these checks read the applied state and not the undone
    // one.
    EXPECT_EQ(session->lastGoaler, ann);
    EXPECT_EQ(session->lastRedGoalerName, session->FindCar(7)->gameObject()->name());
    // The ball is held hidden and frozen at the freeze point.
    EXPECT_EQ(session->myBall->transform()->position(), goal->FreezePosition());
    EXPECT_FALSE(session->myBall->visible);
    EXPECT_EQ(session->myBall->rigidbody->constraints(), engine::RigidbodyConstraints::FreezeAll);
}

TEST_F(Goals, EffectsOnlyWithinTwoSeconds) {
    FootballGoal* goal = FootballGoal::Get(1);
    // The record stands at 5 s, so 6.9 is 1.9 s after it and still gets effects, while 7.1 is 2.1
    // s after it and leaves the counters at 1.
    session->currentTime = 6.9f;
    Goal(1, 7)->Start(session, true);
    EXPECT_EQ(goal->effectsSpawned, 1);
    EXPECT_EQ(goal->cheers, 1);
    session->currentTime = 7.1f;
    Goal(1, 7)->Start(session, true);
    EXPECT_EQ(goal->effectsSpawned, 1);
    log.Clear();
    Goal(9, 7)->Start(session, true);
    EXPECT_TRUE(log.Has("Unable to find goal of Id 9"));
}

TEST_F(Goals, AReplaySessionMovesTheBallAndFollowsTheScorerButScoresNothing) {
    auto* marker = engine::GameObject::Create("GoalMarker")->AddComponent<GoalMarker>();
    session->IsReplay = true;
    session->replayCamera = engine::GameObject::Create("ReplayCamera")->AddComponent<ReplayCamera>();
    Goal(1, 8)->Start(session, true);
    EXPECT_EQ(Scores(), std::make_pair(0, 0));
    // Car 8 belongs to the blue player, so the camera target and the blue scorer's name below must
    // both come from the record's car and not from the local player.
    EXPECT_EQ(session->replayCamera->target.get(), session->FindCar(8)->transform());
    EXPECT_EQ(session->myBall->transform()->position(), FootballGoal::Get(1)->FreezePosition());
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(session->lastBlueGoalerName, session->FindCar(8)->gameObject()->name());
    session->IsReplay = false;
}

TEST_F(Goals, OnlyTheMasterMovesAndWritesOnlineScores) {
    Online();
    // As the client that did not make the room, the session must leave even its local totals
    // unchanged; the same goal counts once the master is chosen.
    platform::RoomClient::SetGame(other.get());
    Goal(1, 7)->Start(session, true);
    EXPECT_EQ(Scores(), std::make_pair(0, 0));
    platform::RoomClient::SetGame(master.get());
    Goal(1, 7)->Start(session, true);
    Service();
    EXPECT_EQ(Scores(), std::make_pair(1, 0));
    EXPECT_EQ(PropertyOr(other->RoomProperties(), "RedTeamScore", -1), 1);
    // The fallback of -1 tells a property that was never written apart from a real 0, so this
    // proves that the unchanged blue total is sent too.
    EXPECT_EQ(PropertyOr(other->RoomProperties(), "BlueTeamScore", -1), 0);
    // Without a room snapshot no score moves.
    session->room = nullptr;
    Goal(1, 7)->Start(session, true);
    EXPECT_TRUE(log.Contains("room is null"));
    session->room = std::make_shared<GameSessionRoom>();
}

TEST_F(Goals, CaptureHandsTheGoalToTheScorersTeam) {
    Online();
    platform::RoomClient::SetGame(master.get());
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    FootballGoal* goal = FootballGoal::Get(2);
    Goal(2, 8)->Start(session, true);   // Bob, blue
    Service();
    ASSERT_EQ(session->blueGoalsCaptured.size(), 1u);
    EXPECT_EQ(session->blueGoalsCaptured[0].get(), goal);
    EXPECT_EQ(goal->Board->color(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(goal->Board->text(), "Bob");
    EXPECT_EQ(goal->LastCarId, 8);
    EXPECT_EQ(goal->blueEffects, 1);
    EXPECT_EQ(Scores(), std::make_pair(0, 1));
    EXPECT_EQ(PropertyOr(other->RoomProperties(), "goal2_lastCarId", -1), 8);
    EXPECT_EQ(PropertyOr(other->RoomProperties(), "goal2_team", -1), 2);
    // Here the fallback is 0, so reading -1 proves the property exists: a goal nobody has captured
    // is published as well.
    EXPECT_EQ(PropertyOr(other->RoomProperties(), "goal0_lastCarId", 0), -1);
    Goal(2, 7)->Start(session, true);   // Ann takes it for red
    Service();
    EXPECT_TRUE(session->blueGoalsCaptured.empty());
    ASSERT_EQ(session->redGoalsCaptured.size(), 1u);
    // Blue falls from 1 to 0 as red rises to 1: in this mode the totals follow the goals held, so
    // a recapture takes the point from the former owner.
    EXPECT_EQ(Scores(), std::make_pair(1, 0));
    EXPECT_EQ(PropertyOr(other->RoomProperties(), "goal2_team", -1), 1);
    EXPECT_EQ(session->GetGoalTeam(goal), FootballTeam::Red);
}

TEST_F(Goals, ScorerStatisticsHatTricksAndOwnGoals) {
    // Ann is red: the blue goal (team 2) is scored, the red one (1) an own goal.
    const struct {
        int goalTeam;
        // Expected running totals, since the rows share one player. An own goal still adds to
        // goals but breaks the streak: the third row earns a hat-trick, the fourth breaks the run,
        // and only goals 5, 6 and 7 make the next one. Row six stays at 1, so a plain multiple of
        // three is not enough.
        int goals, shame, hattricks;
    } rows[] = {{2, 1, 0, 0}, {2, 2, 0, 0}, {2, 3, 0, 1}, {1, 4, 1, 1}, {2, 5, 1, 1}, {2, 6, 1, 1}, {2, 7, 1, 2}};
    for (const auto& row : rows) {
        Scored(row.goalTeam, 1)->Start(session, true);
        EXPECT_EQ(ann->GoalCount, row.goals);
        EXPECT_EQ(ann->ShameGoalCount, row.shame);
        EXPECT_EQ(ann->HattrickCount, row.hattricks) << row.goals;
    }
    // Long and overtime goals, never for an own goal.
    auto longGoal = Scored(2, 1);
    longGoal->LongGoal = true;
    longGoal->ExtraTimeAdded = 1;
    longGoal->Start(session, true);
    EXPECT_EQ(ann->LongGoalCount, 1);
    EXPECT_EQ(ann->OvertimeGoalCount, 1);
    auto own = Scored(1, 1);
    own->LongGoal = true;
    own->ExtraTimeAdded = 1;
    own->Start(session, true);
    EXPECT_EQ(ann->LongGoalCount, 1);
    EXPECT_EQ(ann->OvertimeGoalCount, 1);
    // Back restores the counters; forward counts again.
    const int goals = ann->GoalCount;
    // The undone record is an own goal, yet the goal count drops by one because own goals are part
    // of it.
    own->Start(session, false);
    EXPECT_EQ(ann->GoalCount, goals - 1);
    own->Start(session, true);
    EXPECT_EQ(ann->GoalCount, goals);
    log.Clear();
    Scored(2, 99)->Start(session, true);
    EXPECT_TRUE(log.Has("By player is null"));
}

TEST_F(Goals, ScoreLabelAndGoalSequence) {
    auto* label = engine::GameObject::Create("ScoreLabel")->AddComponent<engine::UILabel>();
    engine::GameObject::Create("FreeMode")->AddComponent<InitializeFreeMode>()->ScoreLabel = label;
    label->SetText("-");
    session->myBall->rigidbody->SetVelocity({0, 0, 7});
    Scored(2, 1)->Start(session, true);
    // The dash is a marker that no score would produce, so finding it again shows the label was
    // not touched.
    EXPECT_EQ(label->text(), "-");   // 103 has no score label
    EXPECT_EQ(session->myBall->rigidbody->velocity(), Vector3::zero());
    EXPECT_EQ(session->gotFootballGoalCalls, 1);
    session->mode = GameSession::Mode::SingleFree;
    Scored(2, 1)->Start(session, true);
    // Two records have run by now, so the label includes the goal made while it was not being
    // updated.
    EXPECT_EQ(label->text(), "2");
    GameManager::IsFullReplay = true;
    Scored(2, 1)->Start(session, true);
    // The count stays at 2 from the previous record: a full replay applies the goal but starts no
    // further sequence.
    EXPECT_EQ(session->gotFootballGoalCalls, 2);
}

TEST_F(Goals, CaptureGoalRecordForwardAndBack) {
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    FootballGoal* goal = FootballGoal::Get(3);
    // Blue holds the goal beforehand, in both the goal's own state and the session's list, so the
    // undo has a former owner to return to.
    goal->SetCaptureState("Bob", FootballTeam::Blue);
    session->blueGoalsCaptured = {goal};
    auto capture = std::make_shared<GotCaptureGoalAction>();
    capture->TimeStart = capture->TimeEnd = 5.0f;
    capture->GoalId = 3;
    capture->ByPlayerId = 1;
    capture->IsGoldenGoal = true;
    capture->Start(session, false);   // nothing kept yet: nothing restored
    EXPECT_EQ(goal->capturedByName, "Bob");
    capture->Start(session, true);
    EXPECT_EQ(goal->capturedByName, "Ann");
    EXPECT_EQ(goal->capturedTeam, FootballTeam::Red);
    EXPECT_TRUE(session->lastGoalIsGolden);
    EXPECT_EQ(ann->GoalCount, 1);
    // A golden goal also counts as an overtime goal, although no extra time was set on this
    // record.
    EXPECT_EQ(ann->OvertimeGoalCount, 1);
    EXPECT_EQ(session->gotFootballGoalCalls, 1);
    // The lists are put as they stand once red holds the goal, so the undo has to move it from
    // red's list to blue's and cannot pass by finding it already in place.
    session->blueGoalsCaptured.clear();
    session->redGoalsCaptured = {goal};
    capture->Start(session, false);
    EXPECT_EQ(goal->capturedByName, "Bob");
    EXPECT_EQ(goal->capturedTeam, FootballTeam::Blue);
    ASSERT_EQ(session->blueGoalsCaptured.size(), 1u);
    EXPECT_TRUE(session->redGoalsCaptured.empty());
    EXPECT_FALSE(session->lastGoalIsGolden);
    EXPECT_EQ(ann->GoalCount, 0);
    capture->GoalId = 9;
    capture->Start(session, true);
    EXPECT_TRUE(log.Has("Unable to find goal of Id 9"));
}

} // namespace
