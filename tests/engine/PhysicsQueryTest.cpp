/*
 * Exercises physics queries (rays, sphere casts, line casts, overlaps) on small hand-built scenes
 * whose answers can be worked out on paper, and then checks how static colliders behave across
 * simulation steps. Scenes are built mainly through the Box helper and queried directly, so new
 * colliders must be visible without a frame having run. A transform changed after a query has seen
 * its collider needs SyncTransforms or a simulated step before the next query reflects it. Tests
 * with falling or sleeping bodies advance time through the fixture and compare the resting
 * heights.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using engine::BoxCollider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

namespace {

// The size is the full extent, not the half extent: a box at y -0.5 with height 1 has its top face
// at y 0. Layer and position are set before the collider is added, so the collider starts out in
// its final place and on its final layer.
BoxCollider* Box(const char* name, Vector3 pos, Vector3 size, int layer = 0) {
    auto* g = engine::GameObject::Create(name);
    g->SetLayer(layer);
    g->transform()->SetPosition(pos);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

// Adds nothing to the base fixture; it gives these tests their suite name, while frame stepping
// and the captured log come from EngineFixture.
class PhysicsQueryTest : public EngineFixture {};

TEST_F(PhysicsQueryTest, RaycastReportsPointNormalDistanceAndCollider) {
    auto* ground = Box("ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    RaycastHit hit;
    // The direction has length 3, yet the distance below is 5, the true way from y 5 to the top
    // face at y 0. Distances are therefore in world units and do not scale with the direction
    // passed in.
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 5, 2), Vector3(0, -3, 0), hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_EQ(hit.collider.get(), ground);
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), ground->transform());

    EXPECT_FALSE(Physics::Raycast(Vector3(1, 5, 2), Vector3(0, 1, 0), hit));
    // The surface is 5.0 away, so a limit of 4.9 ends just short of it.
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 5, 2), Vector3(0, -1, 0), hit, 4.9f));
    // A zero direction cannot be normalized; it has to come back as a miss.
    EXPECT_FALSE(Physics::Raycast(Vector3(1, 5, 2), Vector3(0, 0, 0), hit));
}

// Each case pairs one box layer with one query mask. Layer 2 is left out of DefaultRaycastLayers
// but is part of AllLayers, and layer 31 covers the sign bit of the int mask.
TEST_F(PhysicsQueryTest, LayerMasksAndTheIgnoreRaycastLayer) {
    struct Case {
        int layer;
        int mask;
        bool hits;
    } cases[] = {
        {8, 1 << 8, true},
        {8, ~(1 << 8), false},
        {2, Physics::DefaultRaycastLayers, false},
        {2, Physics::AllLayers, true},
        {0, Physics::DefaultRaycastLayers, true},
        {31, Physics::AllLayers, true},
        {31, 0, false},
    };
    for (const Case& c : cases) {
        auto* box = Box("box", Vector3(0, 0, 5), Vector3(1, 1, 1), c.layer);
        EXPECT_EQ(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f, c.mask), c.hits)
            << "layer " << c.layer << " mask " << c.mask;
        // The box goes before the next case, which puts its own at the same spot; a leftover on
        // another layer could otherwise answer for it.
        engine::DestroyImmediate(box->gameObject());
    }
}

// The interaction argument wins over the global setting in both directions: Collide finds the
// trigger while the setting is still at its default, and Ignore skips it after the setting is
// turned on. The setting decides for calls that leave the argument out.
TEST_F(PhysicsQueryTest, TriggersAreHitOnlyWhenAsked) {
    auto* zone = Box("zone", Vector3(0, 0, 5), Vector3(1, 1, 1));
    zone->SetIsTrigger(true);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    Physics::SetQueriesHitTriggers(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100.0f, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
}

// The boxes are created in the order far, near, mid, so neither creation order nor its reverse
// gives the expected result; the hits have to be sorted by distance.
TEST_F(PhysicsQueryTest, RaycastAllIsNearestFirst) {
    auto* far = Box("far", Vector3(0, 0, 9), Vector3(1, 1, 1));
    auto* near = Box("near", Vector3(0, 0, 3), Vector3(1, 1, 1));
    auto* mid = Box("mid", Vector3(0, 0, 6), Vector3(1, 1, 1));
    auto hits = Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.get(), near);
    EXPECT_EQ(hits[1].collider.get(), mid);
    EXPECT_EQ(hits[2].collider.get(), far);
    // The middle box is centred at 6 with half depth 0.5, so its near face is at 5.5.
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    // Near faces lie at 2.5, 5.5 and 8.5; a length of 5 reaches the first alone.
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 5.0f).size(), 1u);
}

// Colliders of one body on different layers are told apart by their own layers.
TEST_F(PhysicsQueryTest, CompoundChildrenAreResolvedOneByOne) {
    auto* car = engine::GameObject::Create("car");
    // Without gravity the body stays where it is put during the frame below, which keeps the
    // expected distances exact.
    car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* front = Box("front", Vector3(0, 0, 2), Vector3(1, 1, 1), 9);
    auto* back = Box("back", Vector3(0, 0, -2), Vector3(1, 1, 1), 10);
    front->transform()->SetParent(car->transform());
    back->transform()->SetParent(car->transform());
    // Moving the parent carries both children along: front ends up at z 12 and back at z 8, with
    // near faces at 11.5 and 7.5.
    car->transform()->SetPosition(Vector3(0, 0, 10));
    RunFrames(1, 0.02);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, 1 << 10));
    EXPECT_EQ(hit.collider.get(), back);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // The collider is the child that was struck, but the rigidbody and the transform are those of
    // the car that owns the body, not of the child object.
    EXPECT_EQ(hit.rigidbody(), car->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(hit.transform(), car->transform());
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, 1 << 9));
    EXPECT_EQ(hit.collider.get(), front);
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    // With both layers allowed the nearer child wins, although front was created first.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.get(), back);
}

TEST_F(PhysicsQueryTest, SphereCastStopsWhereTheSphereTouches) {
    auto* wall = Box("wall", Vector3(0, 0, 10), Vector3(4, 4, 1), 8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::forward(), hit, 20.0f));
    EXPECT_EQ(hit.collider.get(), wall);
    // The distance is how far the sphere's centre travels, not how far away the surface is: the
    // wall face is at 9.5 and the radius is 0.5, so the centre stops at 9.0. The hit point lies on
    // the face itself.
    EXPECT_NEAR(hit.distance, 9.0f, 0.02f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::forward(), hit, 8.0f));
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::forward(), hit, 20.0f, ~(1 << 8)));
    // Passing beside the wall: the sphere's radius decides.
    EXPECT_TRUE(Physics::SphereCast(Vector3(2.3f, 0, 0), 0.5f, Vector3::forward(), hit, 20.0f));
    // The wall ends at x 2. A radius of 0.5 reaches x 1.8 from 2.3 and so touches it, but only x
    // 2.1 from 2.6.
    EXPECT_FALSE(Physics::SphereCast(Vector3(2.6f, 0, 0), 0.5f, Vector3::forward(), hit, 20.0f));
}

// The sphere starts wholly inside the first box, which spans -1 to 1 on each axis. That collider
// is passed over instead of being reported at distance 0, and the cast goes on to the next one.
TEST_F(PhysicsQueryTest, SphereCastSkipsWhatItStartsIn) {
    Box("around", Vector3::zero(), Vector3(2, 2, 2));
    auto* ahead = Box("ahead", Vector3(0, 0, 10), Vector3(2, 2, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.25f, Vector3::forward(), hit, 20.0f));
    EXPECT_EQ(hit.collider.get(), ahead);
}

TEST_F(PhysicsQueryTest, LinecastBetweenTwoPoints) {
    Box("post", Vector3(0, 0, 5), Vector3(1, 1, 1));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast(Vector3::zero(), Vector3(0, 0, 10), hit));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    // The segment ends at z 4, short of the post's near face at 4.5.
    EXPECT_FALSE(Physics::Linecast(Vector3::zero(), Vector3(0, 0, 4)));
    // Equal end points give no direction, so nothing is hit.
    EXPECT_FALSE(Physics::Linecast(Vector3::zero(), Vector3::zero()));
}

// Expected results are compared as whole vectors, so the order counts as well as the content: it
// follows the order in which the colliders were created. The box at x 10 must stay out of every
// result.
TEST_F(PhysicsQueryTest, OverlapSphereInIdOrderWithMasksAndTriggers) {
    auto* a = Box("a", Vector3(1, 0, 0), Vector3(1, 1, 1), 8);
    auto* b = Box("b", Vector3(-1, 0, 0), Vector3(1, 1, 1), 9);
    auto* zone = Box("zone", Vector3(0, 1, 0), Vector3(1, 1, 1));
    zone->SetIsTrigger(true);
    Box("far", Vector3(10, 0, 0), Vector3(1, 1, 1));
    auto* ball = engine::GameObject::Create("ball");
    ball->transform()->SetPosition(Vector3(0, -1.2f, 0));
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    // The body makes this a non-static collider, so the overlap has to find boxes without a body
    // and a collider with one in the same call.
    ball->AddComponent<engine::Rigidbody>()->SetUseGravity(false);

    auto found = Physics::OverlapSphere(Vector3::zero(), 1.0f);
    EXPECT_EQ(found, (std::vector<engine::Collider*>{a, b, sphere}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 1.0f, 1 << 9), (std::vector<engine::Collider*>{b}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide),
              (std::vector<engine::Collider*>{a, b, zone, sphere}));
    // The far box's top is at y 0.5. A sphere of radius 0.5 reaches down to 0.3 from 0.8 and
    // touches it, but only to 0.7 from 1.2.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(10, 0.8f, 0), 0.5f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(10, 1.2f, 0), 0.5f));
}

TEST_F(PhysicsQueryTest, MeshColliderHitsTrianglesAndDropsBadIndices) {
    auto* g = engine::GameObject::Create("floor");
    auto* mesh = g->AddComponent<engine::MeshCollider>();
    // Four vertices make a flat square of two triangles, split along the line x = z. The third
    // triangle names vertex 7, which does not exist; it is dropped with a log message and the
    // other two stay usable. As it comes last, their indices are the same with or without it.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2, 0, 1, 7});
    RaycastHit hit;
    // At (2, -1) x is greater than z, which is the side of triangle 0; the second ray at (-2, 1)
    // falls on the side of triangle 1.
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 3, -1), Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast(Vector3(-2, 3, 1), Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_TRUE(log.Contains("dropped triangles"));
}

TEST_F(PhysicsQueryTest, NewCollidersAreSeenAtOnceMovedOnesAfterSync) {
    auto* box = Box("box", Vector3(0, 0, 5), Vector3(1, 1, 1));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->transform()->SetPosition(Vector3(0, 5, 5));
    // The transform has moved but has not been synced, so the query still finds the box at its old
    // place.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->gameObject()->SetActive(false);
    // This ray starts at the new height of y 5, so the miss comes from the object being inactive
    // and not from the move. Active and enabled changes take effect without a sync, unlike the
    // transform change above.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::forward()));
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::forward()));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::forward()));
}

// A static box three levels down, synced until its chain is known: each kind of change to any
// transform of the chain, or to its layer, is seen at the next sync, a same-value setting
// changes nothing, and a chain deeper than the kept links is still followed.
TEST_F(PhysicsQueryTest, StaticBoxesFollowEveryChangeOfTheirChainAfterSync) {
    auto* top = engine::GameObject::Create("top");
    auto* middle = engine::GameObject::Create("middle");
    auto* other = engine::GameObject::Create("other");
    other->transform()->SetPosition(Vector3(0, 20, 0));
    middle->transform()->SetParent(top->transform(), false);
    auto* box = Box("box", Vector3(0, 0, 10), Vector3(1, 1, 1));
    // Passing true keeps the world position, so the box stays at z 10; false, as used for middle,
    // keeps the local values instead.
    box->transform()->SetParent(middle->transform(), true);
    auto* deepBox = Box("deepBox", Vector3(0, -40, 10), Vector3(1, 1, 1));
    auto* deepTop = deepBox->transform();
    // Builds the chain upwards: each new object becomes the parent of the previous top, so deepTop
    // ends as the outermost of six ancestors. Every level sits at the origin, which leaves deepBox
    // at (0, -40, 10), clear of the other rays.
    for (int i = 0; i < 6; ++i) {
        auto* level = engine::GameObject::Create("deepLevel");
        deepTop->SetParent(level->transform(), true);
        deepTop = level->transform();
    }
    struct Step {
        const char* change;
        std::function<void()> act;
        Vector3 hitFrom;   // a ray along +z from here hits the box
        Vector3 missFrom;  // and from here it does not
    };
    // The steps build on each other, so their order matters. Top at y 5 plus middle at 3 puts the
    // box at y 8; widened to 8 it spans x -4 to 4, so x 3 hits and x 5 misses. Turning middle by
    // 90 degrees swings it to (10, 8, 0), and under the other parent its local offset gives (0,
    // 20, 10). Many of the miss rays aim at the place the box has just left, which catches a stale
    // pose.
    const Step steps[] = {
        {"nothing", [] {}, Vector3(0, 0, 0), Vector3(0, 5, 0)},
        {"top moved", [&] { top->transform()->SetPosition(Vector3(0, 5, 0)); }, Vector3(0, 5, 0), Vector3(0, 0, 0)},
        {"same position set again", [&] { top->transform()->SetPosition(Vector3(0, 5, 0)); }, Vector3(0, 5, 0),
         Vector3(0, 0, 0)},
        {"middle raised", [&] { middle->transform()->SetLocalPosition(Vector3(0, 3, 0)); }, Vector3(0, 8, 0),
         Vector3(0, 5, 0)},
        {"box widened", [&] { box->transform()->SetLocalScale(Vector3(8, 1, 1)); }, Vector3(3, 8, 0), Vector3(5, 8, 0)},
        {"middle turned", [&] { middle->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0)); },
         Vector3(10, 8, -10), Vector3(0, 8, 0)},
        {"box moved to another parent", [&] { box->transform()->SetParent(other->transform(), false); },
         Vector3(0, 20, 0), Vector3(10, 8, -10)},
        {"box to a layer the rays skip", [&] { box->gameObject()->SetLayer(2); }, Vector3(0, 100, 0),
         Vector3(0, 20, 0)},
        {"deep chain moved at its top", [&] { deepTop->SetPosition(Vector3(0, 43, 0)); }, Vector3(0, 3, 0),
         Vector3(0, -40, 0)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.act();
        Physics::SyncTransforms();
        const int mask = ~(1 << 2);
        // The layer step alone starts its ray at y 100; every other hitFrom lies below 50.
        const bool hits = step.hitFrom.y < 50;   // no hit to look for once the box is skipped
        EXPECT_EQ(Physics::Raycast(step.hitFrom, Vector3::forward(), 30.0f, mask), hits);
        EXPECT_FALSE(Physics::Raycast(step.missFrom, Vector3::forward(), 30.0f, mask));
        Physics::SyncTransforms();   // an idle sync: the chain is known and unwritten
        EXPECT_EQ(Physics::Raycast(step.hitFrom, Vector3::forward(), 30.0f, mask), hits);
    }
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 20, 0), Vector3::forward(), 30.0f, ~0));   // all layers: still there
}

// A floor that moves, after many unmoved steps, to a layer its body ignores lets the body fall.
TEST_F(PhysicsQueryTest, AStaticFloorMovedToAnIgnoredLayerLetsABodyThrough) {
    // The ball stays on layer 0. The floor starts there too and collides with it, until the move
    // to layer 3 makes them an ignored pair.
    Physics::IgnoreLayerCollision(0, 3);
    auto* floor = Box("floor", Vector3(0, 0, 0), Vector3(10, 1, 10));
    auto* ball = engine::GameObject::Create("ball");
    ball->transform()->SetPosition(Vector3(0, 2, 0));
    ball->AddComponent<engine::SphereCollider>();
    ball->AddComponent<engine::Rigidbody>();
    RunSeconds(2.0);
    // Resting height: the floor's top at 0.5 plus the ball's radius of 0.5.
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.1f);
    // The ball is already resting here, so the change has to end an existing contact, not merely
    // prevent a new one.
    floor->gameObject()->SetLayer(3);
    RunSeconds(1.0);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

// Floors that stay put long enough to leave the per-step box walk still meet what moves over
// them, and are seen again once moved, destroyed, or joined by a new floor.
TEST_F(PhysicsQueryTest, UnmovedFloorsStillCatchBodiesAfterTheyAreMovedDestroyedOrJoined) {
    std::vector<BoxCollider*> floors;
    std::vector<engine::GameObject*> balls;
    for (int i = 0; i < 4; ++i) {
        // Floors are centred at x -30, -10, 10 and 30. Each is 10 wide, which leaves gaps of 10,
        // so no ball can be held up by a neighbouring floor.
        const float x = -30.0f + 20.0f * static_cast<float>(i);
        floors.push_back(Box("floor", Vector3(x, 0, 0), Vector3(10, 1, 10)));
        auto* ball = engine::GameObject::Create("ball");
        ball->transform()->SetPosition(Vector3(x, 2, 0));
        ball->AddComponent<engine::SphereCollider>();
        ball->AddComponent<engine::Rigidbody>();
        balls.push_back(ball);
    }
    RunSeconds(1.0);
    for (auto* ball : balls) EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.1f);

    floors[0]->transform()->SetPosition(Vector3(-30, -2, 0));   // moved: the ball follows it down
    engine::DestroyImmediate(floors[1]->gameObject());           // gone: the ball falls through
    floors[3]->transform()->SetPosition(Vector3(30, 0, 0));      // the same pose again: nothing changes
    Box("new floor", Vector3(-10, -6, 0), Vector3(10, 1, 10));   // and catches the falling ball
    RunSeconds(1.5);
    // The lowered floor has its top at -1.5, so the ball settles at -1.0. The new floor's top is
    // at -5.5, which puts the second ball at -5.0. The last two balls must not have moved.
    EXPECT_NEAR(balls[0]->transform()->position().y, -1.0f, 0.1f);
    EXPECT_NEAR(balls[1]->transform()->position().y, -5.0f, 0.1f);
    EXPECT_NEAR(balls[2]->transform()->position().y, 1.0f, 0.1f);
    EXPECT_NEAR(balls[3]->transform()->position().y, 1.0f, 0.1f);
    // This ray ends at y 0, below the destroyed floor's top at 0.5, so it would still hit if that
    // floor had been left in the query data.
    EXPECT_FALSE(Physics::Raycast(Vector3(-10, 5, 0), Vector3::down(), 5.0f));
    EXPECT_TRUE(Physics::Raycast(Vector3(-30, 5, 0), Vector3::down(), 10.0f));
}

// Islands over floors that have stayed put: a box asleep on one wakes when another lands on it,
// and a box asleep on the other floor sleeps on.
TEST_F(PhysicsQueryTest, ABoxAsleepOnAnUnmovedFloorWakesWhenAnotherLandsOnIt) {
    Box("floor a", Vector3(-20, 0, 0), Vector3(10, 1, 10));
    Box("floor b", Vector3(20, 0, 0), Vector3(10, 1, 10));
    // Makes a box collider with a body at the given place. At y 1 it starts already resting on a
    // floor whose top is at 0.5, so it can fall asleep without dropping first.
    const auto body = [](const char* name, Vector3 at) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<BoxCollider>();
        return g->AddComponent<engine::Rigidbody>();
    };
    engine::Rigidbody* under = body("under", Vector3(-20, 1, 0));
    engine::Rigidbody* other = body("other", Vector3(20, 1, 0));
    RunSeconds(4.0);
    // Both must really be asleep, or the checks after the drop would say nothing about waking;
    // hence ASSERT, which ends the test here.
    ASSERT_TRUE(under->IsSleeping());
    ASSERT_TRUE(other->IsSleeping());
    engine::Rigidbody* dropped = body("dropped", Vector3(-20, 4, 0));
    // Long enough for the box to fall the 2 units onto the one below, yet short enough that the
    // pair has not gone back to sleep when it is checked.
    RunSeconds(1.0);
    EXPECT_FALSE(under->IsSleeping());
    EXPECT_TRUE(other->IsSleeping());
    // The two unit boxes are stacked: the lower centre is at 1, the upper at 2.
    EXPECT_NEAR(dropped->transform()->position().y, 2.0f, 0.1f);
}

TEST_F(PhysicsQueryTest, ScaleShapesTheCollider) {
    auto* box = Box("box", Vector3(0, 0, 10), Vector3(1, 1, 1));
    // The scale is set before the first query, so no sync is needed. Half the depth becomes 0.5 *
    // 4 = 2 and the near face moves to z 8.
    box->transform()->SetLocalScale(Vector3(1, 1, 4));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // The centre offset is in local space and is scaled too: 0.5 * 4 = 2 moves the middle to z 12
    // and the near face to 10. The setter on the collider is picked up without a sync.
    box->SetCenter(Vector3(0, 0, 0.5f));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, CapsulesAlongEachAxis) {
    for (int axis = 0; axis < 3; ++axis) {
        auto* g = engine::GameObject::Create("capsule");
        g->transform()->SetPosition(Vector3(0, 0, 10));
        auto* capsule = g->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.5f);
        // The height includes both rounded ends: 3.0 gives 1.5 each way from the middle, of which
        // the cylinder part takes 1.0. Lying along z the tip is met at 8.5; along x or y the side
        // is met at 9.5.
        capsule->SetHeight(3.0f);
        capsule->SetDirection(axis);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit)) << axis;
        EXPECT_NEAR(hit.distance, axis == 2 ? 8.5f : 9.5f, 1e-4f) << axis;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        // Past the cylinder part only the rounded end is there.
        const bool hitsEnd = Physics::Raycast(Vector3(0, 1.2f, 0), Vector3::forward(), hit);
        EXPECT_EQ(hitsEnd, axis == 1) << axis;
        if (axis == 1) {
            // At y 1.2 the ray passes 0.2 above the centre of the end cap, so it meets the sphere
            // sqrt(0.25 - 0.04), about 0.458, before z 10.
            EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(0.25f - 0.04f), 1e-3f);
        }
        // The cast sphere reaches down to y 0.4, under the top of a lying capsule at 0.5, so it
        // touches for every axis.
        EXPECT_TRUE(Physics::SphereCast(Vector3(0, 0.9f, 0), 0.5f, Vector3::forward(), hit, 20.0f)) << axis;
        engine::DestroyImmediate(g);
    }
}

// Exact far from the middle of a big slab (a ground of 2 km).
TEST_F(PhysicsQueryTest, ExactFarOutOnALargeBox) {
    Box("ground", Vector3(0, -0.5f, 0), Vector3(2000, 1, 2000));
    for (float x : {0.0f, 123.4f, -555.5f, 987.0f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(x, 0.55f, x * 0.7f), Vector3::down(), hit, 1.0f));
        // Near x 987 neighbouring floats are about 6e-5 apart, more than this tolerance. The
        // height therefore must not pick up rounding from the large horizontal values.
        EXPECT_NEAR(hit.distance, 0.55f, 1e-5f) << x;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
        ASSERT_TRUE(Physics::SphereCast(Vector3(x, 2.0f, x), 0.5f, Vector3::down(), hit, 5.0f));
        EXPECT_NEAR(hit.distance, 1.5f, 1e-4f) << x;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    }
    // Sphere against a box edge: the rounded edge, not the corner of the swept box.
    Box("step", Vector3(0, 0.5f, 20), Vector3(2, 1, 2));
    RaycastHit hit;
    // The sphere's centre passes 0.3 above the step's top edge, and its lowest point at y 0.8
    // stays clear of the ground.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 1.0f + 0.3f, 10), 0.5f, Vector3::forward(), hit, 20.0f));
    // Contact comes when the centre is sqrt(0.25 - 0.09) = 0.4 short of the face, which is 9 away:
    // 8.6. Treating the sphere as a box would stop it at 8.5.
    EXPECT_NEAR(hit.distance, 9.0f - 0.5f + (0.5f - std::sqrt(0.25f - 0.09f)), 1e-3f);
}

} // namespace

namespace {

TEST_F(PhysicsQueryTest, SphereCastOfRadiusZeroIsARay) {
    auto* wall = Box("wall", Vector3(0, 0, 10), Vector3(4, 4, 1), 14);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.0f, Vector3::forward(), hit, 20.0f, 1 << 14));
    EXPECT_EQ(hit.collider.get(), wall);
    // With no radius to take off, the distance is that of the face itself.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    // The ray's thinness: just beside the wall misses, where a real sphere would touch.
    EXPECT_FALSE(Physics::SphereCast(Vector3(2.1f, 0, 0), 0.0f, Vector3::forward(), hit, 20.0f));
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), 0.0f, Vector3::forward(), hit, 9.0f));
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), 0.0f, Vector3::forward(), hit, 20.0f, 1 << 9));
    // A negative radius is refused with a miss, not treated as zero or as its absolute value.
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), -0.5f, Vector3::forward(), hit, 20.0f));
    // NaN compares false with everything, so a plain test for radius < 0 would let it through; it
    // has to be rejected as well.
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero(), std::nanf(""), Vector3::forward(), hit, 20.0f));
}

} // namespace
