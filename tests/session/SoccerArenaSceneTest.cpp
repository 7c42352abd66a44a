// The "SoccerDrift" scene as the soccer AI and the goals measure it: pitch, corners, centre,
// goals with their triggers behind the line, the crowd, cannons, spawn point and the ball.
#include <gtest/gtest.h>

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Projector.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "session/arena/ArenaMarkers.h"
#include "session/arena/BFGManager.h"
#include "session/arena/BallSpawnPoint.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "session/arena/RPCBall.h"
#include "session/arena/SoccerBallBouncer.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

// Loads the scene afresh for each test and measures it with rays and object positions, so the
// numbers below describe the arena as the game would meet it.
class SoccerArenaScene : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Layers and content are registered before the scene is loaded, since its objects are
        // built from them.
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::RegisterSoccerArena();
        // The time trial keeps the cannons (other modes' initialisation removes them).
        GameManager::mode = GameSession::Mode::SingleBFG;
        GameManager::gameType = GameSession::GameType::Single;
        engine::SceneManager::LoadScene("SoccerDrift");
        // The load is deferred, so frames must run before any object of the scene can be found.
        RunFrames(2);
    }
    void TearDown() override {
        // Mode and game type are static and would otherwise leak into the tests that follow.
        GameManager::mode = GameSession::Mode::None;
        GameManager::gameType = GameSession::GameType::None;
        EngineFixture::TearDown();
    }
    // The name must exist in the scene, as the found object is used directly.
    static Vector3 At(const char* name) { return engine::GameObject::Find(name)->transform()->position(); }
};

TEST_F(SoccerArenaScene, PitchCornersAndCentre) {
    // The two markers are opposite corners, giving a pitch 120 wide, 180 long and 30 high.
    EXPECT_EQ(At("MinObj"), Vector3(-60, 0, -90));
    EXPECT_EQ(At("MaxObj"), Vector3(60, 30, 90));
    engine::Transform* centre = engine::GameObject::Find("centerSpawn")->transform();
    EXPECT_EQ(centre->position(), Vector3(0, 2, 0));
    // A dot product above 0.999 allows about 2.6 degrees of deviation from the z axis.
    EXPECT_GT(Vector3::Dot(centre->forward(), Vector3(0, 0, 1)), 0.999f);
    // Limiting the rays to this layer keeps the goal triggers and other objects from shortening
    // the distances.
    const int walls = engine::LayerMask::GetMask({"wall"});
    // Closed on every side and above; open into the goal mouths.
    for (Vector3 dir : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0)}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast({0, 2, 0}, dir, hit, 200, walls));
        // The rays start 2 above the ground, so a ceiling at 30 is 28 away, while the side walls
        // are 60 away in either direction.
        EXPECT_NEAR(hit.distance, dir.y > 0 ? 28.0f : 60.0f, 0.01f);
    }
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 2, 0}, {0, 0, -1}, hit, 200, walls));
    // The goal line is at 90, so passing through the mouth and hitting at 98 makes the goal 8
    // deep.
    EXPECT_NEAR(hit.distance, 98.0f, 0.01f);   // the red goal's back wall
    ASSERT_TRUE(engine::Physics::Raycast({30, 2, 0}, {0, 0, 1}, hit, 200, walls));
    EXPECT_NEAR(hit.distance, 90.0f, 0.01f);   // the end wall beside the mouth
    ASSERT_TRUE(engine::Physics::Raycast({0, 12, 0}, {0, 0, 1}, hit, 200, walls));
    EXPECT_NEAR(hit.distance, 90.0f, 0.01f);   // above the crossbar
}

TEST_F(SoccerArenaScene, GoalsWithTriggersBehindTheLine) {
    ASSERT_TRUE(FootballGoal::RedGoal && FootballGoal::BlueGoal);
    EXPECT_EQ(FootballGoal::RedGoal->Id, 0);
    EXPECT_EQ(FootballGoal::BlueGoal->Id, 1);
    EXPECT_EQ(At("RedGoal"), Vector3(0, 2, -90));
    EXPECT_EQ(At("BlueGoal"), Vector3(0, 2, 90));
    const int goalMask = engine::LayerMask::GetMask({"goal"});
    for (FootballGoal* goal : {FootballGoal::RedGoal.get(), FootballGoal::BlueGoal.get()}) {
        // The sign of the goal's z turns the ray towards that goal, so one loop body measures both
        // ends.
        const float side = goal->transform()->position().z < 0 ? -1.0f : 1.0f;
        engine::RaycastHit hit;
        // Triggers have to be asked for explicitly here, since this ray is meant to hit one.
        ASSERT_TRUE(engine::Physics::Raycast({0, 2, 0}, {0, 0, side}, hit, 200, goalMask,
                                             engine::QueryTriggerInteraction::Collide));
        // With a radius of 2, a ball wholly past the line at 90 has its centre at 92 and its
        // leading edge at 94, which is where the trigger begins.
        EXPECT_NEAR(hit.distance, 94.0f, 0.01f);   // a 2 m ball touches it once wholly across
        const Vector3 freeze = goal->FreezePosition();
        // The freeze position has to lie between the trigger at 94 and the back wall at 98, inside
        // the goal.
        EXPECT_GT(std::abs(freeze.z), 94.0f);
        EXPECT_LT(std::abs(freeze.z), 98.0f);
        EXPECT_TRUE(goal->Board && goal->goalEffect && goal->selfGoalEffect && goal->bounceEffect);
        EXPECT_FLOAT_EQ(goal->disableGoalEffectAfter, 10.0f);
    }
    EXPECT_EQ(FootballGoal::RedGoal->meshAnimators.size(), 2u);
    EXPECT_TRUE(FootballGoal::BlueGoal->meshAnimators.empty());
    engine::SceneManager::LoadScene("SoccerDrift_CTF");
    RunFrames(1);
    // Four, and not six, also shows that the two goals of the previous scene have left the list.
    EXPECT_EQ(FootballGoal::all.size(), 4u);
    for (int id = 0; id < 4; ++id) EXPECT_NE(FootballGoal::Get(id), nullptr) << id;
}

TEST_F(SoccerArenaScene, CannonsSpawnPointAndTheBall) {
    ASSERT_TRUE(BFGManager::Instance);
    ASSERT_EQ(BFGManager::Instance->guns.size(), 2u);
    for (const auto& gun : BFGManager::Instance->guns) {
        const Vector3 at = gun->transform()->position();
        EXPECT_GT(std::abs(at.x), 50.0f);
        // Height is dropped so that the aim is compared on the ground plane. The check on x above
        // ensures the vector is not zero when it is normalised.
        const Vector3 toCentre = Vector3(-at.x, 0, -at.z).normalized();
        EXPECT_GT(Vector3::Dot(gun->direction->forward(), toCentre), 0.999f);
        ASSERT_TRUE(gun->trigger);
        EXPECT_NE(gun->trigger->transform()->Find("icon"), nullptr);
    }
    EXPECT_NE(engine::FindObjectOfType<FootballGameController>(), nullptr);
    auto* point = engine::FindObjectOfType<BallSpawnPoint>();
    ASSERT_NE(point, nullptr);
    // The spawn point holds only a template name, so the ball is checked on the template and none
    // has to be spawned.
    EXPECT_NE(engine::Resources::LoadTemplate(point->templateName)->GetComponent<RPCBall>(), nullptr);
    engine::GameObject* ball = engine::Resources::LoadTemplate("SoccerBall");
    // The trigger distance of the goals depends on this radius; changing one without the other
    // would count goals too early or too late.
    EXPECT_FLOAT_EQ(ball->GetComponent<engine::SphereCollider>()->radius(), 2.0f);
    EXPECT_FLOAT_EQ(ball->GetComponent<engine::Rigidbody>()->mass(), 30.0f);
    auto* component = ball->GetComponent<NetworkBall>();
    EXPECT_NE(component->shadow->GetComponent<engine::Projector>(), nullptr);
    EXPECT_NE(component->Wind->GetComponent<engine::AudioSource>(), nullptr);
    auto* bouncer = ball->GetComponent<SoccerBallBouncer>();
    ASSERT_NE(bouncer, nullptr);
    EXPECT_EQ(bouncer->audioClips.size(), 2u);
    EXPECT_NE(engine::GameObject::Find("SideWall")->GetComponent<HitWallEffect>(), nullptr);
}

} // namespace
