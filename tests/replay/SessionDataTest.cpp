// The recorded session's list operations: linking of samples, the goal-replay cut,
// look-ups and copies.
#include <gtest/gtest.h>

#include "SessionFixtures.h"
#include "replay/CarEventActions.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GoalActions.h"
#include "replay/ObjectActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"

namespace {

// Appends in call order without sorting, so each test has to add its actions in time order itself.
// The list and the caller share the same object, which is how the tests see changes made to it in
// place.
template <class T>
std::shared_ptr<T> Add(ActionList& list, float start, float end) {
    auto a = std::make_shared<T>();
    a->TimeStart = start;
    a->TimeEnd = end;
    list.push_back(a);
    return a;
}

// A car sample is recorded as 0.2 s long, so any longer TimeEnd seen later was set by the linking
// step.
std::shared_ptr<CarStateAction> Car(ActionList& list, int carId, float start) {
    auto a = Add<CarStateAction>(list, start, start + 0.2f);
    a->CarId = carId;
    return a;
}

TEST(FixBallAndCarsStates, LinksSamplesOfTheSameCarAndEveryBallSample) {
    ActionList list;
    auto car3a = Car(list, 3, 1.0f);
    auto car5 = Car(list, 5, 1.1f);
    auto ballA = Add<BallStateAction>(list, 1.15f, 1.35f);
    auto car3b = Car(list, 3, 1.6f);
    auto ballB = Add<BallStateAction>(list, 1.9f, 2.1f);
    GameSessionUtil::FixBallAndCarsStates(list);

    EXPECT_EQ(car3a->Next, car3b.get());
    EXPECT_EQ(car3b->Prev, car3a.get());
    // Recorded as 1.2, moved to the start of car3b, so no gap is left between the two samples.
    EXPECT_EQ(car3a->TimeEnd, 1.6f);
    EXPECT_EQ(car5->Next, nullptr);
    EXPECT_EQ(car5->Prev, nullptr);
    EXPECT_EQ(car5->TimeEnd, 1.1f + 0.2f);   // no partner: as recorded
    EXPECT_EQ(car3b->Next, nullptr);
    EXPECT_EQ(ballA->Next, ballB.get());
    EXPECT_EQ(ballB->Prev, ballA.get());
    EXPECT_EQ(ballA->TimeEnd, 1.9f);
    EXPECT_EQ(ballB->TimeEnd, 2.1f);
}

TEST(FixBallAndCarsStates, LinksNitroOfOneCarWithoutChangingTimes) {
    ActionList list;
    auto on = Add<NosOnAction>(list, 1.0f, 1.0f);
    on->CarId = 7;
    auto other = Add<NosOffAction>(list, 1.5f, 1.5f);
    other->CarId = 8;
    auto off = Add<NosOffAction>(list, 2.0f, 2.0f);
    off->CarId = 7;
    GameSessionUtil::FixBallAndCarsStates(list);
    EXPECT_EQ(on->Next, off.get());
    EXPECT_EQ(off->Prev, on.get());
    EXPECT_EQ(other->Next, nullptr);
    EXPECT_EQ(on->TimeEnd, 1.0f);
}

TEST(FixBallAndCarsStates, StartsFromTheGivenNode) {
    ActionList list;
    auto first = Car(list, 1, 1.0f);
    auto second = Car(list, 1, 2.0f);
    auto third = Car(list, 1, 3.0f);
    // Nodes before the start are neither linked nor used as partners: first is the same car, yet
    // it stays unlinked.
    GameSessionUtil::FixBallAndCarsStates(list, std::next(list.begin()));
    EXPECT_EQ(first->Next, nullptr);
    EXPECT_EQ(second->Next, third.get());
}

TEST(RemoveInReplayReplaies, GoalRecordsShrinkToThreeAndAHalfSecondsAndLaterActionsMove) {
    GameSessionData data;
    auto before = Add<SetTimeAction>(data.actions, 9.0f, 9.0f);
    auto goal = Add<GotFootballGoalAction>(data.actions, 10.0f, 22.0f);
    auto inside = Add<ShowCountAction>(data.actions, 21.0f, 21.0f);       // starts before the old end
    auto atEnd = Add<ShowCountAction>(data.actions, 22.0f, 22.0f);        // at the old end: kept
    auto after = Add<CarStateAction>(data.actions, 23.0f, 23.2f);
    auto capture = Add<GotCaptureGoalAction>(data.actions, 30.0f, 32.0f); // shorter than 3.5 s
    auto last = Add<SetTimeAction>(data.actions, 40.0f, 40.0f);
    auto other = Add<GotGoalAction>(data.actions, 41.0f, 49.0f);          // not cut: id 8

    data.RemoveInReplayReplaies();
    EXPECT_EQ(before->TimeStart, 9.0f);
    EXPECT_EQ(goal->TimeEnd, 13.5f);
    // Stays at 21.0 although the goal now ends at 13.5. The cut therefore leaves start times out
    // of order: the action after it in the list now starts at 14.5.
    EXPECT_EQ(inside->TimeStart, 21.0f);
    EXPECT_EQ(atEnd->TimeStart, 22.0f);
    EXPECT_FLOAT_EQ(after->TimeStart, 14.5f);
    EXPECT_FLOAT_EQ(after->TimeEnd, 14.7f);
    // The capture goal moved 8.5 s earlier first, then was lengthened to 3.5 s.
    EXPECT_FLOAT_EQ(capture->TimeStart, 21.5f);
    EXPECT_FLOAT_EQ(capture->TimeEnd, 25.0f);
    // 40 - 8.5 + 1.5 = 33: both goal records before it in the list have shifted it.
    EXPECT_FLOAT_EQ(last->TimeStart, 40.0f - 8.5f + 1.5f);
    EXPECT_FLOAT_EQ(other->TimeEnd, 49.0f - 8.5f + 1.5f);
}

TEST(Lookups, BoundsAreInclusiveOrStrictAsNamed) {
    ActionList list;
    auto at2 = Add<SetTimeAction>(list, 2.0f, 2.0f);
    auto at3 = Add<SetTimeAction>(list, 3.0f, 3.0f);
    Add<ShowCountAction>(list, 4.0f, 4.0f);
    auto at5 = Add<SetTimeAction>(list, 5.0f, 5.0f);

    EXPECT_EQ(GameSessionUtil::GetLastAction<SetTimeAction>(&list, 2.0f, 5.0f), at3);
    // Both bounds are strict here: the actions at exactly 2.0 and 3.0 fall out, and nothing of
    // this type lies between them.
    EXPECT_EQ(GameSessionUtil::GetLastAction<SetTimeAction>(&list, 2.0f, 3.0f), nullptr);
    // Here both bounds are inclusive, so 2.0, 3.0 and 5.0 count; the action at 4.0 is dropped by
    // its type.
    EXPECT_EQ(GameSessionUtil::GetActions<SetTimeAction>(&list, 2.0f, 5.0f).size(), 3u);
    EXPECT_EQ(GameSessionUtil::GetFirstAction<SetTimeAction>(&list, 2.0f), at3);
    EXPECT_EQ(GameSessionUtil::GetFirstAction<SetTimeAction>(&list), at2);
    EXPECT_EQ(GameSessionUtil::GetLastAction<SetTimeAction>(&list), at5);
    EXPECT_EQ(GameSessionUtil::GetLastAction<GameAction>(&list), at5);   // derived types count
    auto iter = GameSessionUtil::GetFirstActionIter<ShowCountAction>(&list, 0.0f);
    ASSERT_TRUE(iter.has_value());
    // The first star opens the optional, the second the list iterator, which gives the shared
    // pointer.
    EXPECT_EQ((**iter)->TypeId, 10);

    // A null list counts as an empty one in each of these three look-ups, so callers need no check
    // of their own.
    EXPECT_EQ(GameSessionUtil::GetFirstAction<SetTimeAction>(nullptr), nullptr);
    EXPECT_TRUE(GameSessionUtil::GetActions<SetTimeAction>(nullptr, 0.0f, 9.0f).empty());
    EXPECT_FALSE(GameSessionUtil::GetFirstActionIter<SetTimeAction>(nullptr, 0.0f).has_value());
}

TEST(GameSessionDataTest, PeriodModeAndPlayers) {
    GameSessionData data;
    EXPECT_EQ(data.GetPeriod(), 0.0f);
    // Mode 100 is the answer when the session holds no actions.
    EXPECT_EQ(static_cast<int>(data.GetMode()), 100);
    Add<SetTimeAction>(data.actions, 4.0f, 4.0f);
    EXPECT_EQ(data.GetPeriod(), 0.0f);

    const GameSessionData golden = fixtures::BuildGoldenSession();
    EXPECT_EQ(static_cast<int>(golden.GetMode()), 104);
    // The period is taken from the last and first list entries, 280 and 1, not from the latest and
    // earliest times. The golden session also holds actions at 300 and at 0, which do not count.
    EXPECT_FLOAT_EQ(golden.GetPeriod(), 280.0f - 1.0f);
    EXPECT_EQ(golden.GetPlayerIdFromCarId(11), 1);
    // The largest int means that no player has this car, so callers must compare against it before
    // using the result as an id.
    EXPECT_EQ(golden.GetPlayerIdFromCarId(99), 2147483647);
    ASSERT_NE(golden.GetPlayer(2), nullptr);
    EXPECT_EQ(golden.GetPlayer(2)->name, "Zoë 🚗");
    EXPECT_EQ(golden.GetPlayer(3), nullptr);
    EXPECT_EQ(golden.GetGoalerName(), "Ava");

    GameSessionData unknownCar;
    // No action creates car 99, so the hit leads to no player and the name comes back empty.
    auto hit = Add<BallHitAction>(unknownCar.actions, 1.0f, 1.0f);
    hit->CarId = 99;
    EXPECT_EQ(unknownCar.GetGoalerName(), "");
}

TEST(GameSessionDataTest, CopiesAreIndependentAndLinked) {
    GameSessionData data = fixtures::BuildGoldenSession();
    // The golden session already has one sample of car 11 at 1.2; this second one gives the copies
    // a pair to link.
    auto car1 = Car(data.actions, 11, 2.0f);
    ActionList copies = data.CopyForReplay();
    ASSERT_EQ(copies.size(), data.actions.size());
    auto src = data.actions.begin();
    for (auto it = copies.begin(); it != copies.end(); ++it, ++src) {
        EXPECT_NE(it->get(), src->get());
        EXPECT_EQ((*it)->TypeId, (*src)->TypeId);
    }
    auto firstCar = GameSessionUtil::GetFirstAction<CarStateAction>(&copies);
    ASSERT_NE(firstCar->Next, nullptr);
    // The partner is checked by its time because it is a copy, not car1 itself.
    EXPECT_EQ(firstCar->Next->TimeStart, 2.0f);
    EXPECT_EQ(car1->Prev, nullptr);   // the source list is not linked
    // Players are copied, not shared.
    auto add = GameSessionUtil::GetFirstAction<AddPlayersAction>(&copies);
    auto srcAdd = data.GetFirstAction<AddPlayersAction>();
    EXPECT_NE(add->players[0], srcAdd->players[0]);
    EXPECT_EQ(add->players[0]->name, "Ava");
}

// The header still counts all three actions, while the numbers in front of the lines run over the
// printed ones: SetTimeAction is third in the list but gets number 1.
TEST(GameSessionDataTest, WriteTextListsAllButTheExcludedTypes) {
    GameSessionData data;
    auto count = Add<ShowCountAction>(data.actions, 1.0f, 1.0f);
    count->count = 2;
    Car(data.actions, 1, 1.0f);
    Add<SetTimeAction>(data.actions, 2.0f, 2.0f)->TimeLeft = 30.0f;
    const std::string text = data.WriteText({"CarStateAction"});
    EXPECT_EQ(text,
              "version == 0 \nactions count is 3\n"
              "0-ShowCountAction TypeId == 10 : TimeStart == 1, TimeEnd == 1, \n"
              "1-SetTimeAction TypeId == 24 : TimeStart == 2, TimeEnd == 2, TimeLeft : 30\n");
}

} // namespace
