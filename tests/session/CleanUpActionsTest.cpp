// Trimming a log for a replay window and for a restart.
#include <gtest/gtest.h>

#include <memory>

#include "replay/CarEventActions.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GoalActions.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"
#include "session/GameSession.h"

namespace {

// Builds a record of no duration, with start and end at the same moment, so a test places it
// before, inside or after the window with one number.
template <class T>
std::shared_ptr<T> At(float time) {
    auto a = std::make_shared<T>();
    a->TimeStart = a->TimeEnd = time;
    return a;
}

// One record may add several players, which the set comparison in RemovedPlayersGoAsASetInAnyOrder
// depends on. The names are all alike because only the ids count.
std::shared_ptr<AddPlayersAction> Adds(float time, std::vector<int> ids) {
    auto a = At<AddPlayersAction>(time);
    for (int id : ids) a->players.push_back(std::make_shared<GameSessionPlayer>(false, id, "p"));
    return a;
}

std::shared_ptr<RemovePlayersAction> Removes(float time, std::vector<std::int32_t> ids) {
    auto a = At<RemovePlayersAction>(time);
    a->players = std::move(ids);
    return a;
}

// Works for any record type with a CarId, so creations, states and deletions of one car can be
// tied together by id.
template <class T>
std::shared_ptr<T> ForCar(float time, std::int32_t car) {
    auto a = At<T>(time);
    a->CarId = car;
    return a;
}

std::shared_ptr<SetPlayerTeamAction> Team(float time, std::int32_t player) {
    auto a = At<SetPlayerTeamAction>(time);
    a->playerId = player;
    return a;
}

// Type ids with their times, in order.
std::vector<std::pair<std::uint16_t, float>> Left(const ActionList& list) {
    // Only type and start time are kept. Two records of one type at one time look the same here,
    // so a test that cares which car or player survived needs a further check.
    std::vector<std::pair<std::uint16_t, float>> out;
    for (const auto& a : list) out.emplace_back(a->TypeId, a->TimeStart);
    return out;
}

TEST(CleanUpActions, OneOffsBeforeTheWindowGoAndSetUpStays) {
    ActionList list = {
        At<SessionInitializeAction>(0), Adds(0, {1}), At<SetMyPlayerAction>(0), At<CreateBallAction>(0),
        ForCar<CreateCarAction>(0, -1), At<SessionStartAction>(1), At<ShowCountAction>(1), At<SetTimeAction>(2),
        At<BallStateAction>(3), ForCar<CarStateAction>(3, -1), At<NosOnAction>(4), At<NosOffAction>(4.5f),
        At<DriftStartAction>(5), At<DriftStopAction>(5.5f), At<JumpAction>(6), At<BallHitAction>(6.5f),
        At<GotGoalAction>(7), At<GotFootballGoalAction>(7), At<GotCaptureGoalAction>(7), At<SkipReplayAction>(7.5f),
        At<SetRoomAction>(8), At<ChangeRoomAction>(8), At<SetPlayerScoreAction>(8), At<AddExtraTimeAction>(8.5f),
        At<ShowGameOverAction>(9), At<PauseGameAction>(9), Team(9, 1), At<DeleteBallAction>(9),
        At<BallHitAction>(9.5f),   // the last hit: kept
        At<BallStateAction>(10), At<SetTimeAction>(15), At<ShowCountAction>(20),   // inside: kept
        At<BallStateAction>(20.5f), At<BallHitAction>(21),                        // after: gone
    };
    // Both ends of the window belong to it: the records at exactly 10 and 20 stay, the one at 20.5
    // goes. BallHitAction has type id 1, which is absent from the expected list, so the hits at
    // 6.5, 9.5 and 21 are all gone.
    GameSession::CleanUpActions(list, 10.0f, 20.0f);
    EXPECT_EQ(Left(list), (std::vector<std::pair<std::uint16_t, float>>{
                              {21, 0}, {14, 0}, {16, 0}, {4, 0}, {5, 0}, {23, 9}, {19, 9}, {6, 9}, {2, 10}, {24, 15}, {10, 20}}));
}

TEST(CleanUpActions, TheLastHitIsKeptOnlyWhenItIsTheListsLast) {
    // The hit at 2 is the latest one before the window and still goes. The hit at 12 lies inside
    // the window and also ends the list.
    ActionList list = {At<BallHitAction>(1), At<BallHitAction>(2), At<BallHitAction>(12)};
    GameSession::CleanUpActions(list, 10.0f, 20.0f);
    EXPECT_EQ(Left(list), (std::vector<std::pair<std::uint16_t, float>>{{1, 12}}));
}

TEST(CleanUpActions, ADeletedCarTakesItsHistoryWithIt) {
    // Car -1 is deleted before the window opens, so its creation, its state and the deletion
    // itself go. Car -2 loses only its state at 1, which is older than the window.
    ActionList list = {
        ForCar<CreateCarAction>(0, -1), ForCar<CreateCarAction>(0, -2), ForCar<CarStateAction>(1, -1),
        ForCar<CarStateAction>(1, -2), ForCar<DeleteCarAction>(2, -1), ForCar<CarStateAction>(11, -2),
    };
    GameSession::CleanUpActions(list, 10.0f, 20.0f);
    EXPECT_EQ(Left(list), (std::vector<std::pair<std::uint16_t, float>>{{5, 0}, {3, 11}}));
    // The pairs above do not say whose creation survived. The cast relies on the first record
    // being a creation, which is type 5.
    EXPECT_EQ(static_cast<CreateCarAction&>(*list.front()).CarId, -2);
}

TEST(CleanUpActions, RemovedPlayersGoAsASetInAnyOrder) {
    struct Case {
        std::vector<int> added;
        std::vector<std::int32_t> removed;
        bool sameSet;
    };
    // The addition goes only if the removal names as many ids and contains each added one. With
    // {1, 2} against {1} the lengths differ, and with {1, 2} against {1, 3} the 2 is missing, so
    // in both cases the whole addition stays, player 1 included.
    for (const Case& c : {Case{{1, 2}, {2, 1}, true}, Case{{1, 2}, {1, 2}, true}, Case{{1, 2}, {1}, false},
                          Case{{1, 2}, {1, 3}, false}, Case{{}, {}, true},
                          // Repeats count towards the length only: every id of the first is in the second.
                          Case{{1, 1}, {1, 2}, true}}) {
        // The removal record itself is never expected back. For {1, 2} removed as {2, 1} what
        // remains is player 7's team at 1 and the addition at 3.
        ActionList list = {Adds(0, c.added), Team(1, 1), Team(1, 7), Removes(2, c.removed), Adds(3, {9})};
        GameSession::CleanUpActions(list, 10.0f, 20.0f);
        std::vector<std::pair<std::uint16_t, float>> expected;
        if (!c.sameSet) expected.emplace_back(14, 0);
        // The team of player 1 goes when 1 is among the removed; player 7's stays.
        const bool oneRemoved = std::find(c.removed.begin(), c.removed.end(), 1) != c.removed.end();
        if (!oneRemoved) expected.emplace_back(19, 1);
        expected.emplace_back(19, 1);
        // Player 9 joins after the removal and is not named by it, so this addition stays in each
        // case.
        expected.emplace_back(14, 3);
        EXPECT_EQ(Left(list), expected) << c.added.size() << " " << c.removed.size();
    }
}

} // namespace
