/*
 * Fills an AI driver's input record by hand, runs one physics step and reads what reached the car
 * control. The record holds throttle, brake, steering and handbrake; the step may change the gear
 * and swap the two pedals before passing them on. The last test checks instead that a car made
 * from the template carries its settings and refers to its own parts.
 */
#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/TestCar.h"
#include "content/TestCarAI.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace {

class AIControllerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        // No racing line in the scene: the driver leaves the record as the test sets it.
        car = content::BuildTestCar(engine::Vector3(0, 0.5f, 0));
        driver = car->AddComponent<AI4UlvekVehiclePhysics>();
        control = car->GetComponent<UlvekCarControl>();
        body = car->GetComponent<engine::Rigidbody>();
    }
    engine::GameObject* car = nullptr;
    AI4UlvekVehiclePhysics* driver = nullptr;
    UlvekCarControl* control = nullptr;
    engine::Rigidbody* body = nullptr;
};

// Near standstill the pedals pick the gear: throttle above brake gives 1, anything else -1, ties
// included. In gear -1 the pedals trade places, so speed 0 with brake 1 gives motor 1. At speed 5
// the gear stays and only the swap applies.
TEST_F(AIControllerTest, GearAtWalkingPaceAndSwappedPedalsInReverse) {
    const struct {
        float speed, throttle, brake;
        int gearBefore, gear;
        float motor, brakeInput;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, -1, 1, 1.0f, 0.0f},
        {0.0f, 0.0f, 1.0f, 1, -1, 1.0f, 0.0f},    // reverse: the brake drives
        {0.0f, 0.0f, 0.0f, 1, -1, 0.0f, 0.0f},    // both 0: reverse
        {0.0f, 0.5f, 0.5f, 1, -1, 0.5f, 0.5f},
        {0.5f, 0.6f, 0.2f, -1, 1, 0.6f, 0.2f},
        {5.0f, 0.0f, 1.0f, 1, 1, 0.0f, 1.0f},     // moving: the gear stays
        {5.0f, 1.0f, 0.0f, -1, -1, 0.0f, 1.0f},   // moving in reverse: swapped
    };
    for (const auto& c : cases) {
        body->SetVelocity(engine::Vector3(0, 0, c.speed));
        control->gearInput = c.gearBefore;
        // The step swaps the pedals in this record, so it is filled afresh for each case.
        driver->p = {c.throttle, c.brake, 0.25f, 0.75f};
        driver->OnPhysicsStep();
        EXPECT_EQ(control->gearInput, c.gear) << c.speed << " " << c.throttle << " " << c.brake;
        EXPECT_EQ(control->motorInput, c.motor);
        EXPECT_EQ(control->brakeInput, c.brakeInput);
        EXPECT_EQ(driver->p.throttle, c.motor);   // swapped in the record itself
        EXPECT_EQ(control->steerInput, 0.25f);
        EXPECT_EQ(control->handbrakeInput, 0.75f);
    }
}

TEST_F(AIControllerTest, ApplyInputOffWritesNothing) {
    driver->applyInput = false;
    control->gearInput = 1;
    control->motorInput = 0.3f;
    // With input on, full brake at standstill would give gear -1, motor 1 and steering 1, so the
    // values below show that none of the three was written.
    driver->p = {0.0f, 1.0f, 1.0f, 1.0f};
    driver->OnPhysicsStep();
    EXPECT_EQ(control->gearInput, 1);
    EXPECT_EQ(control->motorInput, 0.3f);
    EXPECT_EQ(control->steerInput, 0.0f);
}

TEST_F(AIControllerTest, TemplateCopiesItsDriverConfiguration) {
    content::RegisterTestCarAITemplate();
    engine::GameObject* copy = engine::Instantiate(engine::Resources::LoadTemplate("Cars/TestCarAI"), nullptr, false);
    ASSERT_TRUE(copy);
    auto* copied = copy->GetComponent<AI4UlvekVehiclePhysics>();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetAI().traits.driftThreshold, 8.0f);
    EXPECT_TRUE(copied->GetAI().respawn.respawnOnStuck);
    // Must be the copy's own body; a reference left on the template would tie the copy to another
    // car.
    EXPECT_EQ(copied->GetAI().rigidbody.get(), copy->GetComponent<engine::Rigidbody>());
    ASSERT_EQ(copied->GetAI().racingLineInformation.size(), 1u);   // the track file, read on creation
    EXPECT_TRUE(copied->GetAI().nodeTree());
    EXPECT_EQ(copied->m_CarControl.get(), copy->GetComponent<UlvekCarControl>());
}

} // namespace
