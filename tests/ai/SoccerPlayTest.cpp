// Two against two computer drivers on a closed field until a goal: 120 x 180 m, closed at
// 30 m, goals 20 x 8 m in the end walls, a 2 m ball of 30 kg.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoccerDriverFixture.h"
#include "ai/AICar.h"
#include "content/PhysicsLayers.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

// Half extents about the origin: x runs from -60 to 60 and z from -90 to 90, while the height is
// the full 30.
constexpr float kHalfWidth = 60.0f, kHalfLength = 90.0f, kHeight = 30.0f;
constexpr float kGoalHalfWidth = 10.0f, kGoalHeight = 8.0f, kGoalDepth = 8.0f, kBallRadius = 2.0f;

// The size is the full extent about the centre, so a wall 1 m thick must sit half a metre outside
// the line its inner face should lie on.
void Box(const char* name, int layer, Vector3 centre, Vector3 size) {
    auto* g = engine::GameObject::Create(name);
    g->SetLayer(layer);
    g->transform()->SetPosition(centre);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// Side walls, a ceiling, and end walls around each goal's mouth with a box behind it.
void BuildField() {
    using content::kLayerWall;
    const float W = kHalfWidth, L = kHalfLength, H = kHeight;
    // The inner face is at 60.5 - 0.5 = 60. The length of 2 * 90 + 2 * 8 = 196 reaches z 98 at
    // both ends, so the side walls run past the goal boxes too.
    Box("WallEastField", kLayerWall, {W + 0.5f, H / 2, 0}, {1, H, 2 * L + 2 * kGoalDepth});
    Box("WallWestField", kLayerWall, {-W - 0.5f, H / 2, 0}, {1, H, 2 * L + 2 * kGoalDepth});
    Box("Ceiling", kLayerWall, {0, H + 0.5f, 0}, {2 * W + 2, 1, 2 * L + 2 * kGoalDepth});
    for (float side : {-1.0f, 1.0f}) {
        const float z = side * (L + 0.5f);
        // The wall beside a goal is 60 - 10 = 50 wide; centred at 10 + 25 = 35, it covers x from
        // 10 to 60 and leaves the mouth open.
        const float postSpan = W - kGoalHalfWidth;
        Box("EndLeft", kLayerWall, {-(kGoalHalfWidth + postSpan / 2), H / 2, z}, {postSpan, H, 1});
        Box("EndRight", kLayerWall, {kGoalHalfWidth + postSpan / 2, H / 2, z}, {postSpan, H, 1});
        // Centred at height 19 and 22 tall, this fills the end wall from 8 to 30 above the mouth.
        Box("Crossbar", kLayerWall, {0, (kGoalHeight + H) / 2, z}, {2 * kGoalHalfWidth, H - kGoalHeight, 1});
        // The inner face is 7.5 m behind the goal line, so a ball of radius 2 can get its centre
        // to 95.5, beyond the 92 that PlayUntilGoal asks for.
        Box("GoalBack", kLayerWall, {0, kGoalHeight / 2, side * (L + kGoalDepth)}, {2 * kGoalHalfWidth, kGoalHeight, 1});
        Box("GoalSideA", kLayerWall, {-kGoalHalfWidth - 0.5f, kGoalHeight / 2, side * (L + kGoalDepth / 2)}, {1, kGoalHeight, kGoalDepth});
        Box("GoalSideB", kLayerWall, {kGoalHalfWidth + 0.5f, kGoalHeight / 2, side * (L + kGoalDepth / 2)}, {1, kGoalHeight, kGoalDepth});
    }
}

// Plays whole matches on top of the base fixture's session. SetUpMatch must follow SetUp, since it
// moves objects the arena already has.
class SoccerPlay : public SoccerDriverFixture {
protected:
    // Holds the cars in the order they were made, then the ball, so index 4 is the ball.
    struct Frame { std::vector<Vector3> positions; };

    void SetUpMatch() {
        BuildField();
        // The two markers go to opposite corners of the walled box; they use the same constants as
        // BuildField and must change with it.
        engine::GameObject::Find("MinObj")->transform()->SetPosition({-kHalfWidth, 0, -kHalfLength});
        engine::GameObject::Find("MaxObj")->transform()->SetPosition({kHalfWidth, kHeight, kHalfLength});
        // SetUp left the goals on the ground at z -60 and 60; they move to the end lines, at the
        // height of a resting ball's centre.
        FootballGoal::RedGoal->transform()->SetPosition({0, kBallRadius, -kHalfLength});
        FootballGoal::BlueGoal->transform()->SetPosition({0, kBallRadius, kHalfLength});
        const char* models[] = {"AIcars/Jetfire", "AIcars/Lunchbox", "AIcars/SpeedBack", "AIcars/Aero3s"};
        const Vector3 spots[] = {{-15, 0.5f, -40}, {15, 0.5f, -60}, {-15, 0.5f, 40}, {15, 0.5f, 60}};
        for (int i = 0; i < 4; ++i) {
            const FootballTeam team = i < 2 ? FootballTeam::Red : FootballTeam::Blue;
            AddPlayer(i + 1, team);
            // Red starts in the negative half facing +z and blue is turned round, so the teams
            // face each other.
            const auto rot = engine::Quaternion::Euler(Vector3(0, i < 2 ? 0.0f : 180.0f, 0));
            auto action = session->CreateCar(i + 1, i + 1, true, models[i], spots[i], rot, true, "");
            ASSERT_TRUE(action && action->rigid);
            cars.push_back(action->rigid.get());
        }
        session->CreateBall(1, 100, true);
        ball = session->myBall.get();
        ASSERT_NE(ball, nullptr);
        ball->gameObject()->GetComponent<engine::SphereCollider>()->SetRadius(kBallRadius);
        ball->gameObject()->GetComponent<engine::Rigidbody>()->SetMass(30.0f);
        // With the centre one radius up, the ball just touches y 0. Pose also clears its velocity,
        // so the match starts from rest.
        Pose(ball, {0, kBallRadius, 0});
        session->goCounterDone = true;
    }

    // Frames until the ball's centre is past a goal line between the posts; -1 for none.
    int PlayUntilGoal(int maxFrames, std::vector<Frame>* trace) {
        for (int f = 0; f < maxFrames; ++f) {
            Step();
            const Vector3 b = ball->transform()->position();
            // One sample in 50 frames is one for each second of play. It is taken before the goal
            // check, so a goal on frame 100 still leaves its sample.
            if (trace && f % 50 == 0) {
                Frame fr;
                for (auto* c : cars) fr.positions.push_back(c->transform()->position());
                fr.positions.push_back(b);
                trace->push_back(fr);
            }
            // The centre must pass 90 + 2 = 92, which puts the whole ball over the line: z 91.5 is
            // no goal yet, z -92.1 is one at the other end.
            if (std::fabs(b.z) > kHalfLength + kBallRadius && std::fabs(b.x) < kGoalHalfWidth && b.y < kGoalHeight) return f;
        }
        return -1;
    }

    std::vector<NetworkRigidbody*> cars;
    NetworkBall* ball = nullptr;
};

TEST_F(SoccerPlay, FourDriversScoreWithinFiveMinutesTheSameWayTwice) {
    constexpr int kFrames = 15000;   // 300 s of 0.02 s frames
    std::vector<Frame> first, second;
    SetUpMatch();
    const int goalAt = PlayUntilGoal(kFrames, &first);
    EXPECT_GE(goalAt, 0) << "no goal in 300 s";
    RecordProperty("goal_frame", goalAt);
    TearDown();
    // SetUpMatch appends, and the old pointers belong to the session just torn down; without this
    // the second trace would read them.
    cars.clear();
    SetUp();
    SetUpMatch();
    // The limit is a count and goalAt an index, so one more frame is needed to reach the same
    // goal. It also ends a second run that has drifted, as -1.
    const int again = PlayUntilGoal(goalAt >= 0 ? goalAt + 1 : kFrames, &second);
    EXPECT_EQ(again, goalAt);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        for (std::size_t k = 0; k < first[i].positions.size(); ++k) {
            // Stops at the first difference, since later ones would mostly follow from it. Sample
            // 12, object 4 means the ball at frame 600.
            ASSERT_EQ(first[i].positions[k], second[i].positions[k]) << "frame " << i * 50 << " object " << k;
        }
    }
}

} // namespace
