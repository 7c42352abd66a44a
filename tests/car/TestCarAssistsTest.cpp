// The test car's assists and presets options: off by default, wired when asked for.
#include <gtest/gtest.h>

#include <cmath>

#include "CarSessionFixture.h"
#include "car/vehicle/CarAntiRollBar.h"
#include "car/vehicle/CarAntiRollBar2.h"
#include "car/vehicle/CarPhysicsController.h"
#include "car/vehicle/GravityPull.h"
#include "car/vehicle/PreventBelowGround.h"
#include "engine/Resources.h"
#include "engine/physics/ConstantForce.h"

namespace {

TEST_F(CarFixture, DefaultTestCarAndTemplateCarryNoAssists) {
    content::RegisterTestCarTemplate();
    // Both ways of getting a test car are checked, the direct spawn and a copy of the registered
    // template, so the two can't drift apart in what they carry.
    for (engine::GameObject* car : {Spawn().object, engine::Instantiate(engine::Resources::LoadTemplate("Cars/TestCar"))}) {
        EXPECT_EQ(car->GetComponent<CarAntiRollBar>(), nullptr);
        EXPECT_EQ(car->GetComponent<CarAntiRollBar2>(), nullptr);
        EXPECT_EQ(car->GetComponent<GravityPull>(), nullptr);
        EXPECT_EQ(car->GetComponent<CarPhysicsController>(), nullptr);
        EXPECT_EQ(car->GetComponent<engine::ConstantForce>(), nullptr);
    }
}

TEST_F(CarSessionFixture, AssistedCarDrivesACircleAndSwitchesPresets) {
    content::TestCarOptions options;
    options.assists = true;
    options.physicsPresets = true;
    Car car = Spawn(engine::Vector3(0, 0.5f, 0), options);
    auto* presets = car.object->GetComponent<CarPhysicsController>();
    ASSERT_NE(presets, nullptr);
    // Asserted because the loop below reads the front bar through this reference on every step.
    ASSERT_NE(car.control->AntiRollFront.get(), nullptr);
    ASSERT_NE(car.control->AntiRollRear.get(), nullptr);
    EXPECT_EQ(car.object->GetComponents<CarAntiRollBar>().size(), 2u);
    float maxForce = 0.0f;
    for (int i = 0; i < 500; ++i) {
        car.control->motorInput = 0.7f;
        car.control->steerInput = 0.5f;
        // Switches preset every 50 steps under throttle and steering: state 4 at steps 0, 100, 200
        // and so on, state 0 at 50, 150 and so on. That makes ten changes in the run.
        if (i % 50 == 0) presets->ChangeState(i % 100 == 0 ? 4 : 0);
        Steps(1);
        // The absolute value is kept because the force may act either way; the peak only has to
        // show that the bar worked at some point.
        maxForce = std::max(maxForce, std::fabs(car.control->AntiRollFront->getAntiRollForce()));
        // Checked on each step, so a NaN or infinity stops the test at the step where it first
        // shows.
        ASSERT_TRUE(std::isfinite(car.position().x) && std::isfinite(car.body->velocity().y)) << i;
    }
    EXPECT_GT(maxForce, 0.0f);
    EXPECT_GT(car.speed(), 2.0f);
    // An up.y of 0.8 is a tilt of about 37 degrees.
    EXPECT_GT(car.object->transform()->up().y, 0.8f) << "still upright";
    presets->ChangeState(4);
    EXPECT_FLOAT_EQ(car.control->rearSidewaysGrip, 0.75f);
    presets->ChangeState(0);
    EXPECT_FLOAT_EQ(car.control->rearSidewaysGrip, 1.0f);
}

} // namespace
