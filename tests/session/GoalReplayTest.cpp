// Copies of motion records applied on a goal-replay session whose clock the test advances:
// the hidden car shows and follows its samples, long gaps jump and freeze, the last sample
// snaps and ends a physics step later, a hit applies once and points the camera at the ball.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "race_view/cameras/ReplayCamera.h"
#include "replay/GameSessionUtil.h"
#include "replay/ObjectActions.h"
#include "replay/StateActions.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

class GoalReplay : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        AddPlayer(1, FootballTeam::Red, "Ann");
        MakeCar(1, 7, true, {0, 0.5f, 0});
        session->CreateBall(1, 0, true);
        engine::GameObject* holder = engine::GameObject::Create("ReplaySession");
        holder->SetActive(false);
        replay = holder->AddComponent<GameSession>();
        replay->IsReplay = true;
        holder->SetActive(true);
        replay->replayCamera = engine::GameObject::Create("ReplayCamera")->AddComponent<ReplayCamera>();
        replay->lastBallHitTime = 0.25f;
        for (const auto& a : session->actions) {
            if (a->TypeId == 5 || a->TypeId == 4) Add(a->Copy(), 0.0f);
        }
    }

    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> a, float t) {
        a->TimeStart = a->TimeEnd = t;
        replay->actions.push_back(a);
        return a;
    }

    std::shared_ptr<CarStateAction> Sample(float t, Vector3 p) {
        auto a = std::make_shared<CarStateAction>();
        a->CarId = 7;
        a->Position = p;
        Add(a, t)->TimeEnd = t + 0.2f;
        return a;
    }

    // One frame of the replay manager: the clock first, then every due record.
    void Tick() {
        replay->currentTime += 0.02f;
        replay->ExecuteAction(replay->currentTime, replay->actions.begin(), true);
        Step();
    }
    void TickUntil(float t) {
        while (replay->currentTime + 0.01f < t) Tick();
    }

    NetworkRigidbody* Clone() const { return replay->FindCar(7); }

    GameSession* replay = nullptr;
};

TEST_F(GoalReplay, CarFollowsItsSamplesJumpsLongGapsAndEndsOnTheLast) {
    Sample(0.1f, {0, 0.5f, 0});
    Sample(0.3f, {0, 0.5f, 4});
    auto hit = std::make_shared<BallHitAction>();
    hit->CarId = 7;
    hit->Vel = {0, 0, 9};
    Add(hit, 0.3f);
    Sample(0.5f, {0, 0.5f, 8});
    Sample(2.0f, {20, 0.5f, 20});
    auto last = Sample(2.2f, {30, 0.5f, 30});
    GameSessionUtil::FixBallAndCarsStates(replay->actions);

    replay->ExecuteAction(0.0f, replay->actions.begin(), true);
    ASSERT_NE(Clone(), nullptr);
    EXPECT_FALSE(Clone()->visible);
    TickUntil(0.2f);
    EXPECT_NEAR(Clone()->transform()->position().z, 2.0f, 0.3f);
    EXPECT_FALSE(Clone()->visible);
    TickUntil(0.4f);
    EXPECT_TRUE(Clone()->visible);   // a linked sample shows the hidden car
    EXPECT_NEAR(Clone()->transform()->position().z, 6.0f, 0.3f);
    EXPECT_EQ(Clone()->gameObject()->GetComponent<NetworkRigidbody>()->hitBallCount, 1);
    ASSERT_TRUE(replay->myBall);
    EXPECT_EQ(replay->replayCamera->target.get(), replay->myBall->transform());
    // Over 1 s to the next sample: jump there and freeze.
    TickUntil(0.56f);
    EXPECT_EQ(Clone()->rigidbody()->constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(Clone()->transform()->position(), Vector3(20, 0.5f, 20));
    // The last sample snaps at once; its routine ends a physics step later.
    TickUntil(2.18f);
    replay->currentTime = 2.2f;
    replay->ExecuteAction(replay->currentTime, replay->actions.begin(), true);
    EXPECT_EQ(Clone()->transform()->position(), Vector3(30, 0.5f, 30));
    EXPECT_TRUE(last->applyRoutine.IsRunning());
    Step();
    EXPECT_FALSE(last->applyRoutine.IsRunning());
    TickUntil(3.0f);
    EXPECT_EQ(Clone()->hitBallCount, 1);
    EXPECT_TRUE(replay->actions.empty());
}

} // namespace
