// The anti-roll bar's bias curve, its forces on the ground and in the air, and the effect on a
// circling car.
#include <gtest/gtest.h>

#include <cmath>

#include "CarFixture.h"
#include "car/vehicle/CarAntiRollBar.h"

namespace {

class AntiRollTest : public CarFixture {
protected:
    // The bar component sits on the car object itself and refers to the scripted colliders of two
    // wheels, left one first. AddBars shows the numbering: 0 and 1 are the front pair, 2 and 3 the
    // rear.
    static CarAntiRollBar* AddBar(const Car& car, int left, int right) {
        auto* bar = car.object->AddComponent<CarAntiRollBar>();
        bar->oWheelL = engine::Ref<Halvori4::WheelCollider>(car.wheel(left)->GetComponent<Halvori4::WheelCollider>());
        bar->oWheelR = engine::Ref<Halvori4::WheelCollider>(car.wheel(right)->GetComponent<Halvori4::WheelCollider>());
        return bar;
    }
    static void AddBars(const Car& car) {
        car.control->AntiRollFront = engine::Ref<CarAntiRollBar>(AddBar(car, 0, 1));
        car.control->AntiRollRear = engine::Ref<CarAntiRollBar>(AddBar(car, 2, 3));
    }
};

// The table pins the curve down: x of 0.5 returns b itself, 0 and 1 stay where they are, and a
// negative x mirrors the positive result. Out-of-range values are limited: b of 2 acts as 1, and x
// of 1.5 gives 1.
TEST_F(AntiRollTest, BiasTable) {
    auto* bar = engine::GameObject::Create("Bar")->AddComponent<CarAntiRollBar>();
    struct Case { float x, b, expected; };
    const Case cases[] = {
        {0.3f, 0.5f, 0.3f},    {0.8f, 0.5f, 0.8f},    {0.5f, 0.25f, 0.25f}, {0.5f, 0.75f, 0.75f},
        {0.0f, 0.25f, 0.0f},   {1.0f, 0.25f, 1.0f},   {0.0f, 0.75f, 0.0f},  {1.0f, 0.75f, 1.0f},
        {-0.5f, 0.25f, -0.25f}, {-0.5f, 0.75f, -0.75f}, {-0.3f, 0.5f, -0.3f},
        {0.5f, 0.0f, 0.0f},    {0.5f, -1.0f, 0.0f},   {0.5f, 1.0f, 1.0f},   {0.5f, 2.0f, 1.0f},
        {1.5f, 0.25f, 1.0f},   {-2.0f, 0.5f, -1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(bar->Bias(c.x, c.b), c.expected, 1e-4f) << "x " << c.x << " b " << c.b;
    // The cached exponent follows the bias it was computed for.
    EXPECT_NEAR(bar->Bias(0.5f, 0.25f), 0.25f, 1e-4f);
    // 0.125 is 0.5 cubed, so the exponent is 3 and 0.25 cubed is 0.015625. An exponent of 2 left
    // over from the call before would give 0.0625.
    EXPECT_NEAR(bar->Bias(0.25f, 0.125f), 0.015625f, 1e-4f);
    // Back at the first bias, a leftover exponent of 3 would give 0.125 here.
    EXPECT_NEAR(bar->Bias(0.5f, 0.25f), 0.25f, 1e-4f);
}

TEST_F(AntiRollTest, EqualCompressionGivesNoForce) {
    Car car = Spawn();
    AddBars(car);
    Steps(100);
    auto* bar = car.control->AntiRollFront.get();
    // An extension strictly between 0 and 1 shows the left wheel is loaded, so the zero force
    // comes from equal sides and not from hanging wheels.
    EXPECT_GT(bar->getExtensionL(), 0.0f);
    EXPECT_LT(bar->getExtensionL(), 1.0f);
    EXPECT_NEAR(bar->getAntiRollTravel(), 0.0f, 1e-4f);
    EXPECT_NEAR(bar->getAntiRollForce(), 0.0f, 1.0f);
}

TEST_F(AntiRollTest, BarWithoutBothScriptedWheelsDoesNothing) {
    Car car = Spawn();
    auto* bar = AddBar(car, 0, 1);
    bar->oWheelR = engine::Ref<Halvori4::WheelCollider>();
    car.body->SetVelocity(engine::Vector3(0, 0, 0));
    Steps(20);
    EXPECT_EQ(bar->getAntiRollForce(), 0.0f);
    // The left wheel is still assigned, yet its extension stays 0 too: the bar needs both before
    // it reads either.
    EXPECT_EQ(bar->getExtensionL(), 0.0f);
}

TEST_F(AntiRollTest, ControllerAntiRollLevelReachesTheBars) {
    Car car = Spawn();
    AddBars(car);
    car.control->antiRollLevel = 0.25f;
    Steps(2);
    EXPECT_FLOAT_EQ(car.control->AntiRollFront->AntiRollFactor, 0.25f);
    EXPECT_FLOAT_EQ(car.control->AntiRollRear->AntiRollFactor, 0.25f);
}

// One car per strict mode, each lying with its left wheels on the ground and its right ones
// in the air, body gravity off; after a step the right bar's force shows where it went.
TEST_F(AntiRollTest, StrictModePlacesTheAirborneWheelsForce) {
    Car cars[4];
    CarAntiRollBar* bars[4] = {};
    for (int i = 0; i < 4; ++i) {
        cars[i] = Spawn(engine::Vector3(static_cast<float>(i) * 20.0f, 0.45f, 0));
        cars[i].object->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 12.0f));
        cars[i].body->SetUseGravity(false);
        if (i < 3) {
            bars[i] = AddBar(cars[i], 0, 1);
            bars[i]->StrictMode = i;
            bars[i]->AntiRoll = 20000.0f;
        }
    }
    Steps(2);
    // With no bar force the comparisons between modes below would prove nothing.
    ASSERT_NE(bars[0]->getAntiRollForce(), 0.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bars[i]->getExtensionR(), 1.0f) << "right wheel in the air, mode " << i;
    // The cars differ only in position and mode, so subtracting the mode 0 car's motion leaves
    // what the other modes add.
    const engine::Vector3 v0 = cars[0].body->velocity(), w0 = cars[0].body->angularVelocity();
    const engine::Vector3 dv1 = cars[1].body->velocity() - v0, dw1 = cars[1].body->angularVelocity() - w0;
    const engine::Vector3 dv2 = cars[2].body->velocity() - v0, dw2 = cars[2].body->angularVelocity() - w0;
    // Mode 1: an extra push at the centre of mass (velocity, next to no turn); mode 2: at the wheel (turn too).
    EXPECT_GT(dv1.magnitude(), 1e-4f);
    EXPECT_GT(dv2.magnitude(), 1e-4f);
    EXPECT_GT(dw2.magnitude(), 10.0f * dw1.magnitude());
}


// Both cars get the same inputs on the same steps, far enough apart not to meet, and the worst
// roll of each is compared.
TEST_F(AntiRollTest, CirclingCarRollsLessWithBars) {
    Car plain = Spawn(engine::Vector3(0, 0.5f, 0));
    Car barred = Spawn(engine::Vector3(200, 0.5f, 0));
    AddBars(barred);
    for (auto* b : {barred.control->AntiRollFront.get(), barred.control->AntiRollRear.get()}) b->AntiRoll = 20000.0f;
    float rollPlain = 0.0f, rollBarred = 0.0f;
    for (int i = 0; i < 400; ++i) {
        for (const Car* c : {&plain, &barred}) {
            c->control->motorInput = 0.6f;
            c->control->steerInput = 0.6f;
        }
        Steps(1);
        // The first 200 steps let the cars gather speed and settle into the turn; only the later
        // ones are measured.
        if (i < 200) continue;
        for (auto [c, worst] : {std::pair{&plain, &rollPlain}, std::pair{&barred, &rollBarred}}) {
            float z = c->object->transform()->eulerAngles().z;
            // Euler angles run from 0 to 360, so a lean of 2 degrees the other way reads 358 and
            // must become -2 before its size is taken.
            if (z > 180.0f) z -= 360.0f;
            *worst = std::max(*worst, std::fabs(z));
        }
    }
    // These two checks make sure the plain car really drives and leans, without which the final
    // comparison would be empty.
    EXPECT_GT(plain.speed(), 3.0f);
    EXPECT_GT(rollPlain, 0.5f);
    EXPECT_LT(rollBarred, rollPlain * 0.9f);
}

} // namespace
