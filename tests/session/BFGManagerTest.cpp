// The ball cannons: the random pick, glow then shot, the shot's push and neutral look, and
// the calls that must do nothing.
#include <gtest/gtest.h>

#include <set>

#include "SessionFixture.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "replay/GameSessionPlayer.h"
#include "session/arena/BFGManager.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Vector3;

// Sets up a session in the cannon mode with a ball and the arena's two cannons. The tests use
// indexes 0 and 1 and rely on the size check in SetUp.
class Cannons : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        content::RegisterSoccerArena();
        content::BuildSoccerPitch(false, false);
        content::BuildSoccerArenaExtras();
        AddPlayer(1, FootballTeam::Red, "Ann");
        session->SetMyPlayer(1);
        session->CreateBall(1, 0, true);
        session->gameType = GameSession::GameType::Single;
        session->mode = GameSession::Mode::SingleBFG;
        Step(2);
        manager = BFGManager::Instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->guns.size(), 2u);
        ball = session->myBall.get();
    }
    // The cannon the ball was put at, or -1.
    int FiredAt() const {
        // The shot puts the ball at the cannon, so its position tells which one fired. The ball
        // must be within 3 units, so this has to be asked soon after the shot, before the ball has
        // rolled away.
        for (std::size_t i = 0; i < manager->guns.size(); ++i) {
            const Vector3 at = manager->guns[i]->transform()->position();
            if (Vector3::Distance(ball->transform()->position(), at) < 3.0f) return static_cast<int>(i);
        }
        return -1;
    }
    // Moves the ball clear of both cannons, so that FiredAt gives -1 until the next shot, and
    // stops what is left of the last one.
    void Park() {
        ball->rigidbody->SetPosition({0, 2, 30});
        ball->transform()->SetPosition({0, 2, 30});
        ball->rigidbody->SetVelocity(Vector3::zero());
    }
    BFGManager* manager = nullptr;
    NetworkBall* ball = nullptr;
};

TEST_F(Cannons, EachFiringGlowsThenShootsOneCannonAndBothOccur) {
    // A fixed seed makes the picks repeatable; otherwise eight rounds could now and then choose
    // the same cannon each time and fail the last check.
    engine::Random::InitState(7);
    std::set<int> fired;
    for (int round = 0; round < 8; ++round) {
        Park();
        manager->FireGuns();
        EXPECT_TRUE(manager->camObject->activeSelf());
        // At 1.05 s the chosen cannon is glowing but has not fired, so one icon is on and the ball
        // is still where it was parked.
        RunGameSeconds(1.05, 0.02);
        int glowing = 0;
        for (const auto& gun : manager->guns) {
            glowing += gun->trigger->transform()->GetChild(0)->gameObject()->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(glowing, 1) << round;
        EXPECT_EQ(FiredAt(), -1) << round;
        Park();
        // Brings the round to 2.05 s, just past the shot, while the ball is still near the cannon.
        RunGameSeconds(1.0, 0.02);
        fired.insert(FiredAt());
        EXPECT_NE(FiredAt(), -1) << round;
        // Lets the firing finish before the next round starts, so that rounds do not overlap.
        RunGameSeconds(2.0, 0.02);
    }
    EXPECT_EQ(fired, (std::set<int>{0, 1}));
}

TEST_F(Cannons, OneCannonFiresEveryTime) {
    // With a single cannon left, index 0 is the only valid pick.
    manager->guns.resize(1);
    for (int round = 0; round < 3; ++round) {
        Park();
        manager->FireGuns();
        RunGameSeconds(2.1, 0.02);
        EXPECT_EQ(FiredAt(), 0);
    }
}

TEST_F(Cannons, CallsThatDoNothing) {
    Park();
    // -1 and 2 lie just outside the valid range 0 to 1 on either side; neither may move the ball.
    manager->FireGun(-1);
    manager->FireGun(2);
    EXPECT_EQ(FiredAt(), -1);
    manager->FireGun(1);
    EXPECT_EQ(FiredAt(), 1);
    // Without cannons only the view shows.
    Step();   // the shot's push is spent
    Park();
    manager->guns.clear();
    // Hidden first, so that the view being active below can only come from FireGuns.
    manager->HideGUI();
    manager->FireGuns();
    EXPECT_TRUE(manager->camObject->activeSelf());
    // Three seconds is longer than a normal glow and shot take, so a late shot would show up here.
    RunGameSeconds(3.0, 0.02);
    EXPECT_LT(Vector3::Distance(ball->transform()->position(), {0, 2, 30}), 1.0f);
    // Its view gone: hiding does nothing.
    engine::DestroyImmediate(manager->camObject.get());
    manager->HideGUI();
    manager->ShowGUI();
}

// Gives the ball the opposite of each state a shot should leave (hidden, frozen, red, moving), so
// that every check after Fire shows something the shot itself changed.
TEST_F(Cannons, AShotPushesTheBallFromTheCannonInOneStep) {
    BFG* gun = manager->guns[0].get();
    ball->SetVisible(false);
    ball->Freez(true);
    ball->SetTeamColours(ball->glowColorRed, ball->teamColorRed);
    ball->rigidbody->SetVelocity({5, 5, 5});
    gun->Fire();
    EXPECT_TRUE(ball->visible);
    EXPECT_EQ(ball->rigidbody->constraints(), engine::RigidbodyConstraints::None);
    EXPECT_EQ(ball->transform()->position(), gun->transform()->position());
    EXPECT_EQ(ball->glow->material()->color(), ball->glowColorGreen);
    EXPECT_EQ(ball->teamName1->color(), ball->teamColorGreen);
    Step();
    const Vector3 forward = gun->direction->forward();
    // A force applied for one 0.02 s step changes speed by force * time / mass. The earlier
    // velocity of (5, 5, 5) must have been cleared, or the result would fall outside the 3 %
    // margin.
    const float expected = gun->firePower * 0.02f / ball->rigidbody->mass();
    const Vector3 v = ball->rigidbody->velocity();
    EXPECT_NEAR(Vector3::Dot(v, forward), expected, expected * 0.03f);
    // Only one step of gravity shows on y, so the shot itself is level.
    EXPECT_NEAR(v.y, engine::Physics::gravity().y * 0.02f, 0.05f);
    // Aimed at the centre: the shot rolls past the centre circle.
    float nearest = 1e9f;
    // Follows the ball for 300 steps, 6 s at 0.02 s each, and keeps its smallest distance from the
    // x = 0 line; z plays no part.
    for (int i = 0; i < 300; ++i) {
        Step();
        nearest = std::min(nearest, std::abs(ball->transform()->position().x));
    }
    EXPECT_LT(nearest, 9.0f);
}

TEST_F(Cannons, WithoutABallTheShotLogs) {
    session->myBall = nullptr;
    manager->guns[0]->Fire();
    EXPECT_TRUE(log.Has("ball is null"));
}

// The first glow ends at 2.0 s and the second would end at 3.0 s. The check at 2.05 s therefore
// shows that a second glow does not extend the first.
TEST_F(Cannons, GlowsOneSecondApartHideTwoSecondsAfterTheFirst) {
    BFGTrigger* trigger = manager->guns[0]->trigger.get();
    engine::GameObject* icon = trigger->transform()->GetChild(0)->gameObject();
    trigger->Glow();
    RunGameSeconds(1.0, 0.02);
    trigger->Glow();
    EXPECT_TRUE(icon->activeSelf());
    RunGameSeconds(1.05, 0.02);
    EXPECT_FALSE(icon->activeSelf());
}

} // namespace

namespace {

using engine::Vector3;

using BallThrows = Cannons;

TEST_F(BallThrows, TheDeveloperThrowWaitsForTheStartThenRethrows) {
    engine::GameObject* thrower = engine::GameObject::Create("BallTest");
    thrower->transform()->SetPosition({0, 10, 40});
    auto* test = thrower->AddComponent<BallTest>();
    test->RethrowTime = 2.0f;
    // Thrown from z = 40 towards negative z, so a throw shows as a negative z velocity.
    test->force = {0, 0, -3000};
    session->started = false;
    RunGameSeconds(2.0, 0.02);
    EXPECT_GT(Vector3::Distance(ball->transform()->position(), {0, 10, 40}), 1.0f);   // not before the start
    session->started = true;
    RunGameSeconds(1.01, 0.02);
    EXPECT_LT(ball->rigidbody->velocity().z, -1.0f);
    // Each throw starts again at the point.
    ball->rigidbody->SetPosition({0, 2, 0});
    ball->transform()->SetPosition({0, 2, 0});
    // The ball was moved to z = 0 and the throws push it towards negative z, so finding it beyond
    // z = 30 means it was put back at the thrower.
    RunGameSeconds(2.0, 0.02);
    EXPECT_GT(ball->transform()->position().z, 30.0f);
}

} // namespace
