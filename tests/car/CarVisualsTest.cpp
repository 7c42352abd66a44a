/*
 * Tests what a car shows while it moves: skid marks, wheel pivots, the steering wheel and the ray
 * that finds the ground under each tyre. Tests drive a spawned car through its control inputs, or
 * hold its body still in the air, then read the visuals and the arena's two mark sets. Some count
 * fixed steps and others rendered frames, because marks are tied to the former and pivots are
 * checked after the latter. Tests that need a fresh arena per case rebuild it inside their loop.
 */
#include <cmath>

#include "CarVisualsFixture.h"
#include "car/vehicle/SkidChange.h"
#include "content/PhysicsLayers.h"
#include "engine/Mathf.h"
#include "engine/physics/BoxCollider.h"

using engine::Vector3;

namespace {

class CarVisualsTest : public CarVisualsFixture {
protected:
    engine::GameObject* Box(const char* name, int layer, Vector3 at, Vector3 size) {
        auto* g = engine::GameObject::Create(name);
        g->SetLayer(layer);
        g->transform()->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }
    static float Yaw(const engine::Transform* t) {
        // Euler angles come back as 0 to 360, while steering angles are signed: 350 becomes -10.
        const float y = t->localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

TEST_F(CarVisualsTest, HandbrakeSlideLaysMarksAndTheSumSnapsToZero) {
    VisualCar car = SpawnVisual();
    Steps(50);
    Slide(car);
    EXPECT_GT(groundMarks()->numMarks, 20);
    EXPECT_EQ(grassMarks()->numMarks, 0);
    // Let it stop: the sum never lingers between 0 and 0.01, and ends at 0.
    car.control->steerInput = 0.0f;
    // The handbrake is still on from the slide and brings the car to rest within these 300 steps,
    // or 6 s.
    for (int i = 0; i < 300; ++i) {
        Steps(1);
        const float s = car.visuals->skidSumValue;
        ASSERT_TRUE(s == 0.0f || s >= 0.01f) << i << " " << s;
    }
    EXPECT_EQ(car.visuals->skidSumValue, 0.0f);
    for (float skid : {car.visuals->skidValueFL, car.visuals->skidValueRR}) EXPECT_GE(skid, 0.0f);
}

TEST_F(CarVisualsTest, MarksGoToTheGrassSetOnlyWhenVisualsAndTyreAreBothOnGrass) {
    struct Case {
        bool visualsOnGrass;
        bool groundIsGrass;
        bool grassSet;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        SetUp();
        // The top of the slab is at -0.49 + 0.5 = 0.01, just above height 0, so the tyres touch
        // grass instead of the arena floor. It reaches 200 m each way from the start.
        if (c.groundIsGrass) Box("Grass", content::kLayerGrass, Vector3(0, -0.49f, 0), Vector3(400, 1, 400));
        VisualCar car = SpawnVisual();
        Steps(50);
        car.object->GetComponent<SkidChange>()->OnGrass(c.visualsOnGrass);
        EXPECT_EQ(car.visuals->onGrass, c.visualsOnGrass);
        Slide(car);
        // Marks must land in exactly one of the two sets. If either flag is missing they go to the
        // ground set.
        EXPECT_EQ(grassMarks()->numMarks > 0, c.grassSet) << c.visualsOnGrass << c.groundIsGrass;
        EXPECT_EQ(groundMarks()->numMarks > 0, !c.grassSet) << c.visualsOnGrass << c.groundIsGrass;
        TearDown();
    }
    // The loop tore down its last world, so a new one is built for the framework's own TearDown to
    // take apart.
    SetUp();
}

TEST_F(CarVisualsTest, AWheelInTheAirReportsZeroAndItsNextMarkStartsANewStrip) {
    VisualCar car = SpawnVisual();
    Steps(50);
    Slide(car, 100, 15);
    // A reference, so the checks after later steps see the wheel's current mark and not a copy
    // from this moment.
    const WheelVisualData& rr = car.visuals->m_wheelData[3];
    ASSERT_NE(rr.lastSkidmark, -1);
    // Up into the air, still sliding sideways.
    car.body->SetPosition(car.position() + Vector3(0, 1.5f, 0));
    Steps(3);
    EXPECT_FALSE(car.wheel(3)->getGrounded());
    EXPECT_EQ(car.visuals->skidValueRR, 0.0f);
    EXPECT_EQ(rr.lastSkidmark, -1);
    EXPECT_EQ(car.visuals->wheelSparks[3], 0.0f);
    // Losing contact clears skid, sparks and mark index, but the wheel itself keeps turning.
    EXPECT_GT(std::fabs(car.visuals->spinRateRR), 0.0f);
    const int before = groundMarks()->numMarks;
    // Waits up to 120 steps for the car to land and the wheel to mark again. The bound keeps a
    // failure from hanging the test.
    for (int i = 0; i < 120 && rr.lastSkidmark == -1; ++i) Steps(1);
    ASSERT_NE(rr.lastSkidmark, -1);
    // The first section RR laid after landing opens a strip of its own.
    bool opened = false;
    for (int n = before; n < groundMarks()->numMarks; ++n) {
        // The marks sit in a ring: the running count goes on growing, and the remainder by
        // maxMarks gives the slot.
        const markSection& s = groundMarks()->skidmarks[static_cast<std::size_t>(n % groundMarks()->maxMarks)];
        if (s.lastIndex == -1) opened = true;
        // A new section either opens a strip or continues one laid after the jump. A smaller index
        // would draw a mark across the gap in the air.
        EXPECT_TRUE(s.lastIndex == -1 || s.lastIndex >= before) << n;
    }
    EXPECT_TRUE(opened);
}

TEST_F(CarVisualsTest, At240FramesPerSecondMarksComeAtMostOncePerFixedStep) {
    VisualCar car = SpawnVisual();
    Steps(50);
    car.control->motorInput = 1.0f;
    Steps(100);
    car.control->motorInput = 0.0f;
    car.control->steerInput = 1.0f;
    car.control->handbrakeInput = 1.0f;
    const int before = groundMarks()->numMarks;
    RunFrames(240, 1.0 / 240.0);   // 1 s: 50 fixed steps
    const int added = groundMarks()->numMarks - before;
    EXPECT_GT(added, 50);           // the rear wheels kept marking
    // Four wheels times 50 steps, with one step spare for where the second begins. Marking on each
    // frame could give up to 4 x 240 = 960.
    EXPECT_LE(added, 4 * 51);
}

TEST_F(CarVisualsTest, PivotsSitOnTheGroundHangWithoutItAndTurnWithTheSteering) {
    VisualCar car = SpawnVisual();
    Steps(60);
    // Pivots sit 0.02 outward from the tyres: towards negative x on the left and positive x on the
    // right.
    const Vector3 offsets[4] = {Vector3(-0.02f, 0, 0), Vector3(0.02f, 0, 0), Vector3(-0.02f, 0, 0), Vector3(0.02f, 0, 0)};
    const engine::Transform* pivots[4] = {car.visuals->PivotFL, car.visuals->PivotFR, car.visuals->PivotRL, car.visuals->PivotRR};
    for (int i = 0; i < 4; ++i) {
        const Vector3 tyre = car.wheel(i)->transform()->position();
        const Vector3 p = pivots[i]->position();
        EXPECT_NEAR(p.y, 0.35f - 0.02f, 2e-3f) << i;
        EXPECT_NEAR(p.x, tyre.x + offsets[i].x, 1e-4f) << i;
        EXPECT_NEAR(p.z, tyre.z, 1e-4f) << i;
    }
    EXPECT_NEAR(car.visuals->SuspFL->localPosition().y, car.visuals->PivotFL->localPosition().y + 0.2f, 1e-5f);

    // Steering: front pivots take the Ackermann angles, the rear stay straight, the
    // steering wheel turns -520 x a / steerMax.
    for (float steer : {-1.0f, -0.4f, 0.0f, 0.7f}) {
        car.control->steerInput = steer;
        RunFrames(1, 0.02);
        // Steering left takes the left wheel's angle and steering right the right one's, so the
        // steering wheel follows the wheel on the inside of the turn.
        const float a = steer < 0.0f ? car.control->m_steerL : car.control->m_steerR;
        EXPECT_NEAR(Yaw(car.visuals->PivotFL), car.control->m_steerL, 1e-3f) << steer;
        EXPECT_NEAR(Yaw(car.visuals->PivotFR), car.control->m_steerR, 1e-3f) << steer;
        EXPECT_NEAR(Yaw(car.visuals->PivotRL), 0.0f, 1e-3f) << steer;
        const float z = car.visuals->SteeringWheel->localEulerAngles().z;
        // The turn can exceed half a circle, so both sides are folded into -180 to 180. With a
        // equal to steerMax, -520 becomes -160.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, z), engine::Mathf::DeltaAngle(0.0f, -520.0f * a / car.control->steerMax), 1e-2f)
            << steer;
    }

    // Held up in the air, the pivots hang below the tyres.
    car.body->SetIsKinematic(true);
    car.body->SetPosition(Vector3(0, 3, 0));
    RunFrames(2, 0.02);
    for (int i = 0; i < 4; ++i) {
        const Vector3 tyre = car.wheel(i)->transform()->position();
        EXPECT_NEAR(pivots[i]->position().y, tyre.y - (0.2f + 0.02f), 1e-4f) << i;
    }
}

TEST_F(CarVisualsTest, IgnoredCollidersAreMissedByTheVisualRayAndKeepTheirOwnLayer) {
    for (const bool ignored : {false, true}) {
        SetUp();
        VisualCar car = SpawnVisual(Vector3(0, 3, 0));
        car.body->SetIsKinematic(true);
        // A box on the wall layer whose top sits 0.3 m under the front-left tyre.
        auto* box = Box("Under", content::kLayerWall, Vector3(-0.8f, 2.2f, 1.3f), Vector3(0.6f, 1.0f, 0.6f));
        auto* collider = box->GetComponent<engine::BoxCollider>();
        // Registered before the first frame, so the visuals never place the pivot on the box.
        if (ignored) car.visuals->ignoredColliders.emplace_back(collider);
        RunFrames(3, 0.02);
        const float y = car.visuals->PivotFL->position().y;
        // When ignored, the box is as good as absent and the pivot hangs at 3 - 0.22 = 2.78.
        // Otherwise it stands on the box's top at 2.2 + 0.5 = 2.7, giving 2.7 + 0.33 = 3.03.
        if (ignored) EXPECT_NEAR(y, 3.0f - 0.22f, 1e-4f);
        else EXPECT_NEAR(y, 2.7f + 0.33f, 1e-4f);
        // Whatever the ray does to pass over a collider, the box and the car must be on their own
        // layers once the frame ends, or later physics queries would treat them differently.
        EXPECT_EQ(box->layer(), content::kLayerWall);
        EXPECT_EQ(car.object->layer(), content::kLayerCarBody);
        TearDown();
    }
    SetUp();
}

} // namespace
