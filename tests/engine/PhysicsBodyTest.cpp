/*
 * Checks rigid bodies against results that can be worked out by hand: falling, pushes, spin, drag,
 * constraints, teleports and interpolation. Tests create a box body, set its state and run frames
 * of 0.02 seconds, which match the fixed step, so one frame is one physics step. Later tests cover
 * the life cycle: adding or removing a body on an existing collider, repeatable runs, and engine
 * initialisation putting settings back. Velocities and positions are read after the steps because
 * pushes are held until then.
 */
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vector3;

namespace {

class PhysicsBodyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Pinned after the base set-up so that a 0.02 frame in Steps runs one physics step.
        engine::Time::SetFixedDeltaTime(0.02f);
    }

    Rigidbody* Body(Vector3 pos, Vector3 size = Vector3(1, 1, 1), float mass = 1.0f) {
        auto* g = engine::GameObject::Create("body");
        g->transform()->SetPosition(pos);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        // Without this, damping would eat into the spins that the tests compare with exact values.
        // Gravity stays on unless a test turns it off.
        rb->SetAngularDrag(0.0f);
        return rb;
    }

    void Ground() {
        auto* g = engine::GameObject::Create("ground");
        // The box is 1 thick, so a centre at -0.5 puts its top at y = 0.
        g->transform()->SetPosition(Vector3(0, -0.5f, 0));
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(40, 1, 40));
    }

    void Steps(int n) { RunFrames(n, 0.02); }
};

TEST_F(PhysicsBodyTest, FallsUnderGravityAndWritesItsTransform) {
    auto* rb = Body(Vector3(0, 100, 0));
    Steps(50);
    // 50 steps of 0.02 make one second, so the speed equals the gravity constant.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: y = y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(rb->transform()->position().y, 100.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    EXPECT_FLOAT_EQ(rb->position().y, rb->transform()->position().y);

    auto* floating = Body(Vector3(5, 100, 0));
    floating->SetUseGravity(false);
    engine::Physics::SetGravity(Vector3(0, -20, 0));
    Steps(10);
    EXPECT_FLOAT_EQ(floating->position().y, 100.0f);
    // The new gravity applies to a body already falling: ten steps add 20 * 0.2 = 4 to its speed.
    // The other body ignores gravity altogether.
    EXPECT_NEAR(rb->velocity().y, -9.81f - 20.0f * 0.2f, 1e-3f);
}

TEST_F(PhysicsBodyTest, ForceModes) {
    // Force and Impulse divide by the mass, Force and Acceleration multiply by the step: 0.1, 0.2,
    // 5 and 10 in table order.
    struct Case {
        ForceMode mode;
        float expected;   // velocity after one step for a push of 10 on mass 2
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        auto* rb = Body(Vector3(0, 10, 0), Vector3(1, 1, 1), 2.0f);
        rb->SetUseGravity(false);
        Steps(1);
        rb->AddForce(Vector3(10, 0, 0), c.mode);
        EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);   // pushes wait for the step
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // The next round creates its body in the same place; a leftover would overlap it and
        // disturb the velocity.
        engine::DestroyImmediate(rb->gameObject());
    }
}

TEST_F(PhysicsBodyTest, VelocityChangeAtAPointAlsoTurns) {
    auto* rb = Body(Vector3(0, 10, 0), Vector3(2, 2, 2), 3.0f);
    rb->SetUseGravity(false);
    Steps(1);
    // A solid box: mass times the sum of the two other squared sides, over 12, here 2.
    EXPECT_NEAR(rb->inertiaTensor().x, 3.0f * (4 + 4) / 12.0f, 1e-4f);
    rb->AddForceAtPosition(Vector3(0, 1, 0), Vector3(1, 10, 0), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
    // Arm 1 along x, change 1 along y: the spin changes by r x dv, inertia aside.
    EXPECT_NEAR(rb->angularVelocity().z, 1.0f, 1e-4f);
    // The velocity of a point is the linear part plus spin times arm: 1 + 1 * 1 = 2.
    EXPECT_NEAR(rb->GetPointVelocity(Vector3(1, rb->position().y, 0)).y, 2.0f, 0.01f);
    // An impulse at the same point goes through the inertia: w = r x J / I = 1 / 2.
    rb->SetAngularVelocity(Vector3::zero());
    rb->SetVelocity(Vector3::zero());
    // Measured from the current centre because the body has moved since the first push; a fixed
    // world point would change the arm.
    rb->AddForceAtPosition(Vector3(0, 1, 0), rb->worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity().z, 0.5f, 1e-4f);
}

TEST_F(PhysicsBodyTest, CentreOfMassMovesWithoutMovingTheBody) {
    auto* rb = Body(Vector3(0, 10, 0), Vector3(2, 1, 4));
    rb->SetUseGravity(false);
    Steps(1);
    EXPECT_FLOAT_EQ(rb->centerOfMass().z, 0.0f);
    rb->SetCenterOfMass(Vector3(0, -0.5f, 1));
    // The offset is in body space: 10 - 0.5 gives 9.5, while the body's own position must stay
    // put.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 9.5f, 1e-5f);
    EXPECT_NEAR(rb->worldCenterOfMass().z, 1.0f, 1e-5f);
    Steps(3);
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->position().z, 0.0f, 1e-5f);
    // Spinning about the new centre: the object origin circles it.
    rb->SetAngularVelocity(Vector3(0, 1, 0));
    Steps(50);
    const Vector3 c = rb->worldCenterOfMass();
    EXPECT_NEAR(c.x, 0.0f, 1e-3f);
    EXPECT_NEAR(c.z, 1.0f, 1e-3f);
    // The centre lies 1 away along z, which is the radius of the circle. The half unit in y runs
    // along the spin axis and adds nothing.
    EXPECT_NEAR(Vector3::Distance(rb->position(), Vector3(0, 10, 1)), 1.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, DragConstraintsAndMaxAngularVelocity) {
    auto* dragged = Body(Vector3(0, 10, 0));
    dragged->SetUseGravity(false);
    dragged->SetDrag(5.0f);
    dragged->SetVelocity(Vector3(10, 0, 0));
    auto* frozen = Body(Vector3(5, 10, 0));
    frozen->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation);
    frozen->SetVelocity(Vector3(1, 3, 0));
    frozen->SetAngularVelocity(Vector3(1, 1, 1));
    auto* spun = Body(Vector3(-5, 10, 0));
    spun->SetUseGravity(false);
    spun->SetMaxAngularVelocity(2.0f);
    spun->SetAngularVelocity(Vector3(0, 50, 0));
    Steps(10);
    // Drag 5 over a step of 0.02 removes a tenth of the speed, so ten steps leave 10 * 0.9^10,
    // about 3.49.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * std::pow(0.9f, 10.0f), 1e-3f);
    // Gravity is still on for this body and it was given an upward velocity of 3; the frozen axis
    // has to hold against both. Movement along x stays free: 5 + 10 * 0.02 = 5.2.
    EXPECT_FLOAT_EQ(frozen->position().y, 10.0f);
    EXPECT_NEAR(frozen->position().x, 5.2f, 1e-4f);
    EXPECT_EQ(frozen->angularVelocity(), Vector3::zero());
    EXPECT_NEAR(spun->angularVelocity().magnitude(), 2.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, TeleportsKeepVelocity) {
    auto* rb = Body(Vector3(0, 10, 0));
    rb->SetUseGravity(false);
    rb->SetVelocity(Vector3(1, 0, 0));
    Steps(5);
    rb->transform()->SetPosition(Vector3(50, 20, 0));
    Steps(1);
    // The step picks up the moved transform and then adds one step of travel, 0.02.
    EXPECT_NEAR(rb->position().x, 50.02f, 1e-4f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f);
    rb->SetPosition(Vector3(-3, 1, 0));
    EXPECT_FLOAT_EQ(rb->transform()->position().x, -3.0f);
    // No step has run since SetPosition, so queries must see the new place at once.
    EXPECT_TRUE(engine::Physics::CheckSphere(Vector3(-3, 1, 0), 0.1f));
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsTargetsAndPushes) {
    Ground();
    auto* pusher = Body(Vector3(-3, 0.5f, 0));
    pusher->SetIsKinematic(true);
    auto* crate = Body(Vector3(0, 0.5f, 0));
    Steps(10);
    for (int i = 1; i <= 100; ++i) {
        // Each target is 0.05 further, a speed of 2.5 units per second, and the last one is -3 + 5
        // = 2.
        pusher->MovePosition(Vector3(-3 + 0.05f * static_cast<float>(i), 0.5f, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-4f);
    // The pusher's front face ends at 2.5, so a crate whose centre lies beyond that has been moved
    // along.
    EXPECT_GT(crate->position().x, 2.5f);
}

TEST_F(PhysicsBodyTest, ConstantForcePushesEveryStep) {
    auto* rb = Body(Vector3(0, 10, 0), Vector3(1, 1, 1), 2.0f);
    rb->SetUseGravity(false);
    rb->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* cf = rb->gameObject()->AddComponent<engine::ConstantForce>();
    cf->relativeForce = Vector3(0, 0, 4);   // body forward is world +x
    cf->force = Vector3(0, 2, 0);
    Steps(10);
    // Force 4 on mass 2 over ten steps: 2 * 0.2 = 0.4. The yaw of 90 turns the body's z into world
    // x.
    EXPECT_NEAR(rb->velocity().x, 4.0f / 2.0f * 0.2f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 2.0f / 2.0f * 0.2f, 1e-4f);
    cf->SetEnabled(false);
    Steps(10);
    // With the component disabled the push ends, but the speed gained remains.
    EXPECT_NEAR(rb->velocity().x, 0.4f, 1e-4f);
}

TEST_F(PhysicsBodyTest, InterpolationShowsBetweenStepsAndKeepsTheSimulation) {
    auto* plain = Body(Vector3(0, 0, 0));
    auto* smooth = Body(Vector3(10, 0, 0));
    for (auto* rb : {plain, smooth}) {
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3(0, 0, 3));
    }
    smooth->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    RunFrames(1, 0.02);
    // 0.05 seconds in all are two and a half steps. The simulated z is 2 * 0.06 = 0.12, while the
    // transform shows a point between the last two steps, 0.06 and 0.12.
    RunFrames(1, 0.03);   // one step and half a step left over
    const float shown = smooth->transform()->position().z;
    EXPECT_NEAR(smooth->position().z, 0.12f, 1e-5f);
    EXPECT_GT(shown, 0.06f);
    EXPECT_LT(shown, 0.12f);
    RunFrames(60, 1.0 / 60.0);
    // The plain body is the control: smoothing the display must not feed back into the simulation.
    EXPECT_FLOAT_EQ(smooth->position().z, plain->position().z);
}

TEST_F(PhysicsBodyTest, SameRunTwiceIsBitIdenticalEvenAcrossEngineInits) {
    auto run = [this](Vector3* pos, Vector3* vel) {
        Ground();
        for (int i = 0; i < 6; ++i) {
            // The boxes start slightly apart, shifted sideways and spinning, so they fall, hit one
            // another and exercise the contact code.
            auto* rb = Body(Vector3(0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)));
            rb->SetAngularVelocity(Vector3(1, 2, 3));
        }
        Steps(300);
        auto bodies = engine::FindObjectsOfType<Rigidbody>();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            pos[i] = bodies[i]->position();
            vel[i] = bodies[i]->velocity();
        }
    };
    // Six slots match the six bodies that a run creates; the ground has no Rigidbody and is not
    // found. A larger count would write past the arrays.
    Vector3 p1[6], v1[6], p2[6], v2[6];
    run(p1, v1);
    engine::Engine::Init(clock);
    // Nothing of the first run may remain, or the second would start with extra bodies.
    EXPECT_FALSE(engine::Physics::CheckSphere(Vector3::zero(), 100.0f));
    run(p2, v2);
    // Compared as raw bytes, because Vector3 equality tolerates small differences and would hide a
    // drift.
    EXPECT_EQ(std::memcmp(p1, p2, sizeof p1), 0);
    EXPECT_EQ(std::memcmp(v1, v2, sizeof v1), 0);
}

TEST_F(PhysicsBodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
    auto* rb = Body(Vector3(0, 5, 0));
    auto* box = rb->GetComponent<engine::BoxCollider>();
    Steps(5);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // Destroys the component alone; the game object and its collider live on.
    engine::DestroyImmediate(rb);
    Steps(5);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    const float y = box->transform()->position().y;
    Steps(5);
    // With no body left to simulate, the fall must end where it was.
    EXPECT_FLOAT_EQ(box->transform()->position().y, y);
    EXPECT_TRUE(engine::Physics::Raycast(Vector3(0, y + 3, 0), Vector3::down()));
}

TEST_F(PhysicsBodyTest, ABodyAddedLaterTakesTheColliderAlong) {
    auto* g = engine::GameObject::Create("crate");
    g->transform()->SetPosition(Vector3(0, 5, 0));
    auto* box = g->AddComponent<engine::BoxCollider>();
    Steps(5);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = g->AddComponent<Rigidbody>();
    Steps(25);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // 25 steps of falling cover 9.81 * 0.0004 * 25 * 26 / 2, about 1.28, which takes y from 5 to
    // about 3.72.
    EXPECT_LT(g->transform()->position().y, 4.0f);
}

TEST_F(PhysicsBodyTest, EngineInitRestoresTheSettings) {
    engine::Physics::SetGravity(Vector3(0, -1, 0));
    engine::Physics::IgnoreLayerCollision(3, 4);
    engine::Physics::SetQueriesHitTriggers(true);
    // Running Init again has to undo the three changes above, so that settings do not leak from
    // one run to the next.
    engine::Engine::Init(clock);
    EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(3, 4));
    EXPECT_FALSE(engine::Physics::queriesHitTriggers());
}

} // namespace
