// The window of the log a goal replay plays: what is copied, the doubled first ball sample,
// the linked samples, and the copies' independence from the live log.
#include <gtest/gtest.h>

#include <memory>

#include "SessionFixture.h"
#include "replay/GoalActions.h"
#include "replay/ObjectActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"

namespace {

template <class T>
std::shared_ptr<T> At(float time) {
    auto a = std::make_shared<T>();
    a->TimeStart = time;
    a->TimeEnd = time + 0.2f;
    return a;
}

std::shared_ptr<CarStateAction> Car(float time, std::int32_t id) {
    auto a = At<CarStateAction>(time);
    a->CarId = id;
    return a;
}

class ReplayWindow : public SessionFixture {
protected:
    std::vector<std::pair<std::uint16_t, float>> Window(float from, float to) const {
        std::vector<std::pair<std::uint16_t, float>> out;
        for (const auto& a : session->GetReplayActions(from, to)) out.emplace_back(a->TypeId, a->TimeStart);
        return out;
    }
};

TEST_F(ReplayWindow, CopiesTheWindowWithTheSetUpBeforeIt) {
    session->actions = {At<SessionInitializeAction>(0), At<CreateBallAction>(0), At<BallStateAction>(3),
                        Car(3, 1),  At<BallHitAction>(4),  At<GotGoalAction>(4.5f),
                        At<BallStateAction>(10), Car(10, 1), At<BallHitAction>(11),
                        At<BallStateAction>(12), Car(12, 1), At<GotGoalAction>(12),
                        At<BallStateAction>(12.01f), At<SetTimeAction>(13)};
    EXPECT_EQ(Window(10, 12), (std::vector<std::pair<std::uint16_t, float>>{
                                  {21, 0}, {4, 0}, {2, 10}, {2, 10}, {3, 10}, {1, 11}, {2, 12}, {3, 12}, {8, 12}}));
    // A window that starts on nothing but holds the last hit keeps only that hit from before.
    EXPECT_EQ(Window(11.5f, 11.9f), (std::vector<std::pair<std::uint16_t, float>>{{21, 0}, {4, 0}, {1, 11}}));
    // Without ball samples nothing is doubled; an empty log gives an empty window.
    EXPECT_EQ(Window(3.1f, 3.9f), (std::vector<std::pair<std::uint16_t, float>>{{21, 0}, {4, 0}}));
    session->actions.clear();
    EXPECT_TRUE(session->GetReplayActions(0, 100).empty());
}

TEST_F(ReplayWindow, SamplesAreLinkedCopiesOfTheirOwn) {
    auto first = At<BallStateAction>(10);
    first->Position = {1, 2, 3};
    session->actions = {first, Car(10, 1), At<BallStateAction>(10.2f), Car(10.2f, 2), Car(10.4f, 1)};
    ActionList window = session->GetReplayActions(10, 11);
    ASSERT_EQ(window.size(), 6u);
    auto it = window.begin();
    auto* doubled = static_cast<BallStateAction*>((it++)->get());
    auto* ball = static_cast<BallStateAction*>((it++)->get());
    auto* car1 = static_cast<CarStateAction*>((it++)->get());
    auto* ball2 = static_cast<BallStateAction*>((it++)->get());
    ++it;
    auto* car1b = static_cast<CarStateAction*>(it->get());
    EXPECT_NE(ball, first.get());
    EXPECT_EQ(doubled->Position, first->Position);
    EXPECT_EQ(ball->Next, ball2);
    EXPECT_EQ(ball2->Prev, ball);
    EXPECT_EQ(car1->Next, car1b);   // the same car's samples, past the other car's
    ball->Position = {9, 9, 9};
    EXPECT_EQ(first->Position, engine::Vector3(1, 2, 3));
    EXPECT_EQ(first->Next, nullptr);   // the live log is left unlinked
}

} // namespace
