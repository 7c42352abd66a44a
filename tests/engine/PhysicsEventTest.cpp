/*
 * Drops and slides bodies through tiny scenes one fixed step at a time, then checks which contact
 * and trigger calls reached each side, in what order and with what data. A recorder turns every
 * callback into text and keeps a copy of each first-touch collision, so the tests can look back
 * after stepping. The fixture supplies a floor, a ball and the step helper. Recorders go on before
 * the first step, otherwise early calls would be missed.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using engine::Vector3;

namespace {

// Records what the physics tells its object, as "Hook:other".
class Recorder : public engine::Behaviour {
public:
    // In order of arrival, so front() and back() are the first and last thing the object was told.
    std::vector<std::string> calls;
    std::vector<engine::Collision> hits;
    std::vector<float> deltaTimes;
    std::function<void(const engine::Collision&)> onHit;

    // Reads the delta time during the callback itself, because after the step it could no longer
    // show what the callback saw.
    void Note(const char* hook, const engine::Collider* other) {
        calls.push_back(std::string(hook) + ":" + other->gameObject()->name());
        deltaTimes.push_back(engine::Time::deltaTime());
    }
    void OnZoneEnter(engine::Collider* other) override { Note("ZoneEnter", other); }
    void OnZoneStay(engine::Collider* other) override { Note("ZoneStay", other); }
    void OnZoneExit(engine::Collider* other) override { Note("ZoneExit", other); }
    void OnHit(const engine::Collision& c) override {
        Note("Hit", c.collider);
        hits.push_back(c);
        // Runs last, after the call and the collision are stored: the hook may destroy this
        // recorder's own object, so no member may be touched after it.
        if (onHit) onHit(c);
    }
    void OnHitStay(const engine::Collision& c) override { Note("HitStay", c.collider); }
    void OnHitEnd(const engine::Collision& c) override { Note("HitEnd", c.collider); }

    // Compares whole strings, so "Hit:ground" does not also count "HitStay:ground".
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

class PhysicsEventTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must equal the frame time Steps passes, or a frame would no longer be one step and the
        // step counts in the tests would be off.
        engine::Time::SetFixedDeltaTime(0.02f);
    }

    // Centred at -0.5 and 1 thick, so its top is at y 0 and a ball at rest has its centre at 0.5.
    engine::BoxCollider* Ground(int layer = 0) {
        auto* g = engine::GameObject::Create("ground");
        g->SetLayer(layer);
        g->transform()->SetPosition(Vector3(0, -0.5f, 0));
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(20, 1, 20));
        return box;
    }

    engine::Rigidbody* Ball(Vector3 pos, int layer = 0) {
        auto* g = engine::GameObject::Create("ball");
        g->SetLayer(layer);
        g->transform()->SetPosition(pos);
        g->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        return g->AddComponent<engine::Rigidbody>();
    }

    // One frame of exactly one fixed step.
    void Steps(int n) { RunFrames(n, 0.02); }
};

TEST_F(PhysicsEventTest, TriggerEnterStayExitOnBothSides) {
    auto* zoneObject = engine::GameObject::Create("zone");
    zoneObject->transform()->SetPosition(Vector3(0, 0, 5));
    auto* zone = zoneObject->AddComponent<engine::BoxCollider>();
    zone->SetSize(Vector3(2, 2, 2));
    zone->SetIsTrigger(true);
    auto* zoneRec = zoneObject->AddComponent<Recorder>();
    auto* ball = Ball(Vector3::zero());
    // With gravity the ball would have dropped about 2 m by z 6.5 and left through the zone's
    // bottom at y -1.
    ball->SetUseGravity(false);
    ball->SetVelocity(Vector3(0, 0, 10));
    auto* ballRec = ball->gameObject()->AddComponent<Recorder>();

    // Travels 0.2 per step: overlapping from z 3.5 to 6.5.
    Steps(60);
    EXPECT_EQ(zoneRec->Count("ZoneEnter:ball"), 1);
    EXPECT_EQ(zoneRec->Count("ZoneExit:ball"), 1);
    // Three units of overlap at 0.2 a step is about 15 steps, one of them the enter; the bounds
    // leave room for rounding at the edges.
    EXPECT_GE(zoneRec->Count("ZoneStay:ball"), 13);
    EXPECT_LE(zoneRec->Count("ZoneStay:ball"), 16);
    EXPECT_EQ(ballRec->calls.front(), "ZoneEnter:zone");
    EXPECT_EQ(ballRec->calls.back(), "ZoneExit:zone");
    EXPECT_EQ(ballRec->calls.size(), zoneRec->calls.size());
    // Inside a physics callback the delta time is the fixed step.
    for (float dt : zoneRec->deltaTimes) EXPECT_FLOAT_EQ(dt, 0.02f);
    // A trigger does not push.
    EXPECT_FLOAT_EQ(ball->velocity().z, 10.0f);
}

TEST_F(PhysicsEventTest, ContactEnterStayEndWithPointsNormalsAndImpact) {
    auto* ground = Ground();
    auto* groundRec = ground->gameObject()->AddComponent<Recorder>();
    auto* ball = Ball(Vector3(0, 2, 0));
    auto* ballRec = ball->gameObject()->AddComponent<Recorder>();

    Steps(50);
    ASSERT_EQ(ballRec->Count("Hit:ground"), 1);
    EXPECT_EQ(groundRec->Count("Hit:ball"), 1);
    // Falling 1.5 m takes about 28 of the 50 steps, which leaves a little over 20 for stays.
    EXPECT_GT(ballRec->Count("HitStay:ground"), 20);
    EXPECT_EQ(ballRec->Count("HitEnd:ground"), 0);

    const engine::Collision& hit = ballRec->hits.front();
    EXPECT_EQ(hit.collider, ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, ground->gameObject());
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);   // towards the ball
    EXPECT_EQ(hit.contacts[0].thisCollider, ball->GetComponent<engine::SphereCollider>());
    // The ground's view: the normal towards the ground, the body is the ball's.
    const engine::Collision& seen = groundRec->hits.front();
    EXPECT_NEAR(seen.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seen.rigidbody, ball);
    // Fell 1.5 m: about 5.4 m/s when it touched; the ground moves up relative to the ball.
    EXPECT_GT(hit.relativeVelocity.y, 4.0f);
    EXPECT_LT(hit.relativeVelocity.y, 6.5f);
    // Relative velocity is the other side's minus one's own: 0 - (-5.4) for the ball, -5.4 - 0 for
    // the ground.
    EXPECT_LT(seen.relativeVelocity.y, -4.0f);
    EXPECT_GT(hit.impulse.y, 0.0f);

    // Lifting the ball clear must end the contact within a single step, on both sides.
    ball->SetPosition(Vector3(0, 5, 0));
    Steps(1);
    EXPECT_EQ(ballRec->calls.back(), "HitEnd:ground");
    EXPECT_EQ(groundRec->calls.back(), "HitEnd:ball");
    // One step of falling from rest is only about 0.004, so the tolerance still proves the
    // teleport held.
    EXPECT_NEAR(ball->GetComponent<engine::Transform>()->position().y, 5.0f, 0.01f);
}

TEST_F(PhysicsEventTest, IgnoredLayersPassThroughWithoutCalls) {
    Ground(9);
    auto* ball = Ball(Vector3(0, 2, 0), 8);
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    engine::Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped: the ignore setting holds for the pair, whichever comes first.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
    Steps(60);
    EXPECT_TRUE(rec->calls.empty());
    // 60 steps are 1.2 s, a free fall of about 7 m from y 2; any support on the way would leave
    // the ball higher.
    EXPECT_LT(ball->position().y, -5.0f);
}

TEST_F(PhysicsEventTest, LayerChangeAtRunTimeTakesEffect) {
    Ground(9);
    auto* ball = Ball(Vector3(0, 0.6f, 0), 8);
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    engine::Physics::IgnoreLayerCollision(10, 9);
    Steps(30);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    EXPECT_EQ(rec->Count("Hit:ground"), 1);
    // The ball is resting on the ground here, so the change has to break a live contact, which the
    // HitEnd below confirms.
    ball->gameObject()->SetLayer(10);
    Steps(30);
    EXPECT_LT(ball->position().y, -0.5f);
    EXPECT_EQ(rec->Count("HitEnd:ground"), 1);
    // And back again: the matrix itself can change too.
    engine::Physics::IgnoreLayerCollision(10, 9, false);
    ball->SetPosition(Vector3(0, 0.6f, 0));
    // The ball has been falling for 0.6 s; without this it would hit the ground at speed instead
    // of settling from 0.1 above.
    ball->SetVelocity(Vector3::zero());
    Steps(30);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    EXPECT_EQ(rec->Count("Hit:ground"), 2);
}

// None of the three objects has a Rigidbody, so neither the trigger nor the solid box may produce
// a call on the ground.
TEST_F(PhysicsEventTest, StaticThingsNeverTouchEachOther) {
    auto* ground = Ground();
    auto* rec = ground->gameObject()->AddComponent<Recorder>();
    auto* zone = engine::GameObject::Create("zone");
    zone->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* post = engine::GameObject::Create("post");
    post->AddComponent<engine::BoxCollider>();
    Steps(5);
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(PhysicsEventTest, DestroyingInsideACallbackIsSafeAndEndsQuietly) {
    auto* ground = Ground();
    auto* groundRec = ground->gameObject()->AddComponent<Recorder>();
    auto* ball = Ball(Vector3(0, 1, 0));
    auto* ballRec = ball->gameObject()->AddComponent<Recorder>();
    // The ball's recorder dies with its object, so the checks after the steps read only the
    // ground's.
    ballRec->onHit = [ballRec](const engine::Collision&) { engine::DestroyImmediate(ballRec->gameObject()); };
    Steps(40);
    EXPECT_EQ(groundRec->Count("Hit:ball"), 1);   // the ground (lower id) is told first
    EXPECT_EQ(groundRec->Count("HitEnd:ball"), 0);
    // The single entry is the Hit: the destroyed ball brings neither a stay nor an end.
    EXPECT_EQ(groundRec->calls.size(), 1u);
    // The sphere reaches down to y 0.2, clear of the ground's top at 0, so only a leftover ball
    // collider could be found.
    EXPECT_FALSE(engine::Physics::CheckSphere(Vector3(0, 0.5f, 0), 0.3f));
}

TEST_F(PhysicsEventTest, CompoundChildReportsItsOwnCollider) {
    Ground();
    auto* body = engine::GameObject::Create("body");
    body->transform()->SetPosition(Vector3(0, 1, 0));
    auto* rb = body->AddComponent<engine::Rigidbody>();
    auto* rec = body->AddComponent<Recorder>();
    auto* foot = engine::GameObject::Create("foot");
    foot->transform()->SetParent(body->transform());
    // Set after parenting, so it is relative to the body: the foot starts at world y 0.5.
    foot->transform()->SetLocalPosition(Vector3(0, -0.5f, 0));
    auto* footBox = foot->AddComponent<engine::BoxCollider>();
    footBox->SetSize(Vector3(1, 0.2f, 1));
    auto* footRec = foot->AddComponent<Recorder>();
    Steps(40);
    ASSERT_EQ(rec->Count("Hit:ground"), 1);
    // The child's own behaviour is told as well as the one on the body.
    EXPECT_EQ(footRec->Count("Hit:ground"), 1);
    EXPECT_EQ(rec->hits[0].contacts[0].thisCollider, footBox);
    EXPECT_EQ(footBox->attachedRigidbody(), rb);
    // The foot is 0.2 thick, so it rests centred at 0.1 and the body sits 0.5 above that.
    EXPECT_NEAR(rb->position().y, 0.6f, 0.05f);
}

TEST_F(PhysicsEventTest, NothingAtTimeScaleZero) {
    auto* ball = Ball(Vector3(0, 2, 0));
    Ground();
    auto* rec = ball->gameObject()->AddComponent<Recorder>();
    engine::Time::SetTimeScale(0.0f);
    // At normal speed this would be 2 s, ample time to land.
    Steps(100);
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_FLOAT_EQ(ball->position().y, 2.0f);
}

} // namespace
