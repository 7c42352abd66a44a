/*
 * Checks the wheel collider below the level of the car control: limits on its settings, its mount
 * object, the contact it reports, and its behaviour without a rigidbody. Some tests build a single
 * wheel under a bare body with the fixture's helper and look at it directly. The others spawn a
 * whole car, let it settle for 50 steps and read one of its wheels, since slips and forces need a
 * loaded tyre.
 */
#include <cmath>
#include <memory>

#include "CarFixture.h"
#include "core/Debug.h"

using engine::Vector3;

namespace {

class WheelColliderTest : public CarFixture {
protected:
    // A wheel under a body, held inactive so its settings are in place before it is created.
    Halvori4::WheelCollider* Wheel(float spring, bool withBody = true) {
        auto* root = engine::GameObject::Create("car");
        root->SetActive(false);
        root->transform()->SetPosition(Vector3(0, 0.4f, 0));
        // The body is optional so that a test can build a wheel that finds no Rigidbody. It goes
        // on the root, the parent of the wheel.
        if (withBody) root->AddComponent<engine::Rigidbody>()->SetMass(100.0f);
        auto* g = engine::GameObject::Create("wheel");
        g->transform()->SetParent(root->transform(), false);
        auto* w = g->AddComponent<Halvori4::WheelCollider>();
        w->SetSuspensionSpring(std::make_shared<Halvori4::JointSpring>(spring, 10.0f, 0.5f));
        w->SetRadius(0.3f);
        w->SetSuspensionDistance(0.2f);
        root->SetActive(true);
        return w;
    }
};

TEST_F(WheelColliderTest, SpringIsClampedAtCreation) {
    // The spring is held between 0 and 40000: 50000 is cut to the top, -5 raised to 0, and 1234
    // passes unchanged. The damper has a floor of 0 and the mass one of 0.0001, which keeps it
    // above zero.
    EXPECT_FLOAT_EQ(Wheel(50000.0f)->suspensionSpring()->spring(), 40000.0f);
    EXPECT_FLOAT_EQ(Wheel(-5.0f)->suspensionSpring()->spring(), 0.0f);
    EXPECT_FLOAT_EQ(Wheel(1234.0f)->suspensionSpring()->spring(), 1234.0f);
    Halvori4::JointSpring s(1.0f, -2.0f, 0.0f);
    EXPECT_FLOAT_EQ(s.damper(), 0.0f);
    auto* w = Wheel(100.0f);
    w->SetMass(-1.0f);
    EXPECT_FLOAT_EQ(w->mass(), 0.0001f);
}

TEST_F(WheelColliderTest, MountObjectAndCentre) {
    auto* w = Wheel(1000.0f);
    ASSERT_TRUE(w->m_dummyWheel);
    EXPECT_EQ(w->m_dummyWheel->name(), "DummyWheel");
    // The mount object is a sibling of the wheel, not its child, so moving the wheel's own
    // transform does not carry it along.
    EXPECT_EQ(w->m_dummyWheel->transform()->parent(), w->transform()->parent());
    w->SetCenter(Vector3(0, 0.1f, 0));
    EXPECT_EQ(w->m_dummyWheel->transform()->localPosition(), Vector3(0, 0.1f, 0));
    EXPECT_EQ(w->m_prevPosition, Vector3(0, 0.1f, 0));
    // A plainly wrong value, so the check proves that Reset writes the mount's world position.
    // With the root at y = 0.4 and the centre at 0.1, that is y = 0.5.
    w->m_prevPosition = Vector3(9, 9, 9);
    w->Reset();
    EXPECT_EQ(w->m_prevPosition, w->m_dummyWheel->transform()->position());
}

TEST_F(WheelColliderTest, ContactSlipsAndGroundHit) {
    Car car = Spawn();
    Steps(50);
    car.control->motorInput = 1.0f;
    Steps(50);
    auto* w = car.wheel(2)->getWheelCollider();
    engine::WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hit.forwardSlip, w->forwardSlip());
    // The reported force is only the part of the total along the contact normal, without the
    // tyre's forward and sideways pull.
    EXPECT_FLOAT_EQ(hit.force, Vector3::Dot(w->totalForce(), hit.normal));
    EXPECT_GT(hit.force, 0.0f);
    // Rolling forward: spin and speed agree with the mount's motion.
    EXPECT_NEAR(w->forwardVel(), car.body->velocity().z, 0.3f);
    // Radians per second divided by 2 pi, times 60: 62.83 rad/s reads as 600 rpm.
    EXPECT_NEAR(w->rpm(), w->angularVelocity() / 6.2831855f * 60.0f, 1e-3f);
    EXPECT_GT(w->angularVelocity(), w->forwardVel() / w->worldRadius);   // driven wheels spin faster
    EXPECT_TRUE(w->IsGrounded());
}

TEST_F(WheelColliderTest, BrakeAtRestMakesNoSlip) {
    Car car = Spawn();
    Steps(50);
    auto* w = car.wheel(0)->getWheelCollider();
    w->SetBrakeTorque(1e6f);
    const float before = car.position().z;
    Steps(1);
    // The brake slip may not exceed the slip from the wheel's own motion. Otherwise a huge brake
    // torque on a resting car would push it instead of holding it.
    EXPECT_LE(std::fabs(w->m_forwardSlip_byBrake), std::fabs(w->m_forwardSlip_byMoving));
    EXPECT_LT(std::fabs(w->m_forwardSlip_byBrake), 1e-4f);
    EXPECT_LT(std::fabs(car.position().z - before), 1e-4f);
}

TEST_F(WheelColliderTest, WithoutABodyItLogsAndStaysUnusable) {
    // Logging is switched on only around the steps that must report the missing body, and off
    // again so that later output is unaffected.
    Debug::Enable = true;
    auto* w = Wheel(1000.0f, false);
    Steps(3);
    Debug::Enable = false;
    EXPECT_TRUE(log.Contains("WheelColliderSource: Unable to find associated Rigidbody."));
    EXPECT_EQ(w->attachedRigidbody(), nullptr);
    EXPECT_FALSE(w->IsGrounded());
}

} // namespace
