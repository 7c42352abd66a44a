/*
 * Drives whole cars through the physics step and checks what comes out: rest height, speed,
 * steering angles, tyre stiffness and slip. A test spawns a car in the fixture's arena, writes
 * inputs such as motorInput or steerInput on its control, advances with Steps, then reads the
 * control, the wheels and the body. Steps last 0.02 s, so 50 of them make a second, and many tests
 * spend the first 50 letting the springs settle. Wheels 0 and 1 are the front pair, 2 and 3 the
 * rear. The last fixture replays one script several times and compares the results bit by bit.
 */
#include <cmath>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#include "CarFixture.h"
#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"

using engine::Vector3;

namespace {

class VehicleTest : public CarFixture {};

TEST_F(VehicleTest, SettlesOnItsSpringsClearOfItsOwnBody) {
    Car car = Spawn();
    Steps(100);
    EXPECT_NEAR(car.position().y, 0.452f, 0.005f);
    EXPECT_LT(car.speed(), 1e-3f);
    for (int i = 0; i < 4; ++i) {
        auto* collider = car.wheel(i)->getWheelCollider();
        ASSERT_TRUE(car.wheel(i)->getGrounded()) << i;
        // The wheel must find the ground and not the car's own collider, which would give a wrong
        // compression and ride height.
        EXPECT_EQ(car.wheel(i)->getGroundHit().collider->gameObject()->name(), "Ground");
        EXPECT_NEAR(collider->m_suspensionCompression, 0.098f, 0.003f) << i;
        EXPECT_NEAR(car.wheel(i)->getGroundHit().normal.y, 1.0f, 1e-5f);
    }
    EXPECT_TRUE(car.control->grounded);
    EXPECT_NEAR(car.control->contactNoraml.y, 1.0f, 1e-5f);
    EXPECT_NEAR(car.control->contactForward.z, 1.0f, 1e-5f);
    EXPECT_NEAR(car.body->centerOfMass().y, -0.25f, 1e-6f);
}

// The first 100 steps let the car settle, so the drift measured over the next 500 (10 s) is not
// the drop onto the springs.
TEST_F(VehicleTest, ParkedWithHandbrakeHoldsStill) {
    Car car = Spawn();
    car.control->handbrakeInput = 1.0f;
    Steps(100);
    const Vector3 start = car.position();
    Steps(500);
    const Vector3 moved = car.position() - start;
    EXPECT_LT(std::sqrt(moved.x * moved.x + moved.z * moved.z), 0.01f);
    EXPECT_LT(std::fabs(moved.y), 0.01f);
}

TEST_F(VehicleTest, FullThrottleForTenSecondsReachesTheRegressionBand) {
    Car car = Spawn();
    Steps(50);
    car.control->motorInput = 1.0f;
    Steps(500);
    // Fixed once from the model with the test car (43.7 m/s); drag holds it near 45 m/s.
    EXPECT_GT(car.speed(), 43.2f);
    EXPECT_LT(car.speed(), 44.2f);
    EXPECT_GT(car.position().z, 290.0f);
    // With no steering the car must run straight; a sideways drift here would point to uneven left
    // and right forces.
    EXPECT_LT(std::fabs(car.position().x), 0.01f);
    EXPECT_LT(car.control->m_steerAngleMax, car.control->steerMax);   // the speed limits steering
}

TEST_F(VehicleTest, GearZeroNeverAccelerates) {
    Car car = Spawn();
    car.control->gearInput = 0;
    car.control->motorInput = 1.0f;
    Steps(300);
    EXPECT_LT(car.speed(), 0.01f);
    // The throttle is fully open, yet it must not reach any wheel, so the car stands still for
    // want of drive and not because a brake holds it.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(car.wheel(i)->motorInput, 0.0f) << i;
}

TEST_F(VehicleTest, ReverseGearDrivesBackwards) {
    Car car = Spawn();
    car.control->gearInput = -1;
    car.control->motorInput = 1.0f;
    Steps(150);
    EXPECT_LT(car.body->velocity().z, -5.0f);
}

// motorBalance is the rear axle's share: 1 drives only the rear, 0 only the front, 0.5 both. The
// input is checked on all four wheels, the collider's torque on one wheel per axle.
TEST_F(VehicleTest, MotorBalanceChoosesTheDrivenAxle) {
    struct Case {
        float balance;
        bool front, rear;
    } cases[] = {{1.0f, false, true}, {0.0f, true, false}, {0.5f, true, true}};
    for (const Case& c : cases) {
        Car car = Spawn(Vector3(0, 0.5f, 0));
        car.control->motorBalance = c.balance;
        car.control->motorInput = 1.0f;
        Steps(100);
        EXPECT_EQ(car.wheel(0)->motorInput != 0.0f, c.front) << c.balance;
        EXPECT_EQ(car.wheel(1)->motorInput != 0.0f, c.front) << c.balance;
        EXPECT_EQ(car.wheel(2)->motorInput != 0.0f, c.rear) << c.balance;
        EXPECT_EQ(car.wheel(3)->motorInput != 0.0f, c.rear) << c.balance;
        EXPECT_EQ(car.wheel(0)->getWheelCollider()->motorTorque() != 0.0f, c.front);
        EXPECT_EQ(car.wheel(2)->getWheelCollider()->motorTorque() != 0.0f, c.rear);
        EXPECT_GT(car.body->velocity().z, 3.0f) << c.balance;
        // Removed at once because the next case spawns at the same point and would collide with
        // this car.
        engine::DestroyImmediate(car.object);
    }
}

TEST_F(VehicleTest, AutoBrakeHoldsAtStandstillAndReleasesWithTheGear) {
    Car car = Spawn();
    car.control->autoBrake = true;
    Steps(60);
    // At standstill with no throttle, autoBrake itself sets the handbrake and raises frictionDrag
    // to 4000. Throttle in gear must undo both, or the car could not pull away.
    EXPECT_FLOAT_EQ(car.control->handbrakeInput, 1.0f);
    EXPECT_FLOAT_EQ(car.control->frictionDrag, 4000.0f);
    car.control->motorInput = 1.0f;
    Steps(60);
    EXPECT_FLOAT_EQ(car.control->frictionDrag, 30.0f);
    EXPECT_FLOAT_EQ(car.control->handbrakeInput, 0.0f);
    EXPECT_GT(car.body->velocity().z, 1.0f);
    // Rolling against the selected gear brakes.
    car.control->gearInput = -1;
    // The car still rolls forward at over 1 m/s with the throttle closed, so only the mismatch
    // between gear and direction can bring the handbrake on, and it must do so within one step.
    car.control->motorInput = 0.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(car.control->handbrakeInput, 1.0f);
}

TEST_F(VehicleTest, SteeringIsLimitedWithSpeedAndFollowsAckermann) {
    Car car = Spawn();
    car.control->steerInput = 1.0f;
    Steps(5);
    EXPECT_FLOAT_EQ(car.control->m_steerAngleMax, 45.0f);
    EXPECT_FLOAT_EQ(car.control->m_steerR, 45.0f);
    // In a right turn the right wheel is the inner one and takes the full 45 degrees; the left
    // runs on a wider circle and must turn less.
    EXPECT_LT(car.control->m_steerL, 45.0f);
    EXPECT_FLOAT_EQ(car.wheel(1)->getWheelCollider()->steerAngle(), car.control->m_steerR);
    // Speed is built up with straight wheels first, so the steering below is applied for a single
    // step at a known speed.
    car.control->steerInput = 0.0f;
    car.control->motorInput = 1.0f;
    Steps(300);
    car.control->steerInput = 1.0f;
    Steps(1);
    const float p = car.wheel(0)->getSidewaysPeakSlip();
    const float v = car.object->transform()->InverseTransformDirection(car.body->velocity()).z;
    // The limit in degrees is 90 - acos(p / v), which equals asin(p / v), with p the sideways peak
    // slip and v the forward speed. If p / v is 0.1, acos gives about 84.3 degrees and the limit
    // is about 5.7, so it shrinks as the car goes faster.
    EXPECT_NEAR(car.control->m_steerAngleMax, 90.0f - std::acos(p / v) * 57.29578f, 0.05f);
    EXPECT_FLOAT_EQ(car.control->m_steerR, car.control->m_steerAngleMax);
}

// The wheel rays go against every layer: the ground may even be on "Ignore Raycast".
TEST_F(VehicleTest, WheelRaysHitEveryLayer) {
    engine::GameObject::Find("TestArena/Ground")->SetLayer(2);
    Car car = Spawn();
    Steps(50);
    // The same rest height as in the settling test, so the layer makes no difference to the
    // suspension.
    EXPECT_NEAR(car.position().y, 0.452f, 0.005f);
    EXPECT_TRUE(car.wheel(0)->getGrounded());
}

TEST_F(VehicleTest, SurfaceMaterialAndGrassLayerShapeTheTyre) {
    auto* patch = engine::GameObject::Create("Lawn");
    patch->SetLayer(content::kLayerGrass);
    // The box is 1 m high, so its top lies at y = 0.001, just above the ground, and the wheel rays
    // meet the lawn first without a noticeable bump. It covers z from 40 to 60.
    patch->transform()->SetPosition(Vector3(0, -0.5f + 0.001f, 50));
    auto* box = patch->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(20, 1, 20));
    box->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>("Grass", 0.6f));

    Car car = Spawn();
    car.control->motorBalance = 0.0f;   // rear tyres free-roll, front ones drive
    Steps(50);
    CarWheel* rear = car.wheel(2);
    auto* rearCollider = rear->getWheelCollider();
    EXPECT_FALSE(rear->onGrass);
    // No material: the braking stiffness (rolling resistance at rest), untouched by the surface.
    EXPECT_FLOAT_EQ(rearCollider->forwardFriction()->stiffness, 1.5f);
    EXPECT_EQ(car.control->wheelsHitMaterial[2], "Default");

    car.control->motorInput = 1.0f;
    float before = 0.0f;
    // Stops on the first step where the rear wheel reports grass, so the stiffness below is read
    // on the lawn; 400 steps is the cap if it never gets there.
    for (int i = 0; i < 400 && !rear->onGrass; ++i) {
        before = car.speed();
        Steps(1);
    }
    ASSERT_TRUE(rear->onGrass);
    EXPECT_FALSE(rear->onWall);
    // The material's friction is averaged with 1: (0.6 + 1) / 2 = 0.8. That factor scales the base
    // stiffness of 1.0 here and the drift factor on the sideways curve below.
    EXPECT_FLOAT_EQ(rearCollider->forwardFriction()->stiffness, 1.0f * (0.6f + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(rearCollider->sidewaysFriction()->stiffness, rear->getDriftFactor() * (0.6f + 1.0f) * 0.5f);
    Steps(1);
    EXPECT_EQ(car.control->wheelsHitMaterial[2], "Grass");
    // Shows that the car reached the lawn at a real driving speed and did not creep onto it.
    EXPECT_GT(before, 5.0f);
}

TEST_F(VehicleTest, SurfaceDragOnlyWhereThereIsAMaterial) {
    auto* plainCar = Spawn(Vector3(-20, 0.5f, 0)).control;
    auto* patch = engine::GameObject::Create("Mud");
    patch->transform()->SetPosition(Vector3(20, -0.5f + 0.001f, 200));
    auto* box = patch->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(20, 1, 400));
    // A friction of 1.0 averages to (1 + 1) / 2 = 1 and leaves the grip as it is, so the speed
    // lost against the plain car comes from the surface drag.
    box->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>("Mud", 1.0f));
    auto* muddyCar = Spawn(Vector3(20, 0.5f, 0)).control;
    Steps(50);
    // Both cars run in the same world with the same throttle for the same steps, 40 m apart, so
    // the surface is what differs.
    plainCar->motorInput = muddyCar->motorInput = 1.0f;
    Steps(400);
    const float plain = plainCar->rigidbody()->velocity().z;
    const float muddy = muddyCar->rigidbody()->velocity().z;
    EXPECT_GT(plain, 40.0f);
    EXPECT_LT(muddy, plain - 5.0f);
}

// Packed snow (friction 0.2) leaves the tyres 0.6 of their grip: from the same run-up on the
// bare ground, the same full lock slides the car sideways where the bare ground holds it.
TEST_F(VehicleTest, OnSnowTheSameSteeringSlidesWhereTheBareGroundHolds) {
    auto* patch = engine::GameObject::Create("Snow");
    // The snow starts at z = 30 and the cars at z = 0, so both build up speed on bare ground
    // before one of them reaches it.
    patch->transform()->SetPosition(Vector3(60, -0.5f + 0.001f, 180));
    auto* box = patch->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(80, 1, 300));
    box->SetSharedMaterial(std::make_shared<engine::PhysicMaterial>("Snow", 0.2f, 0.2f));
    Car bare = Spawn(Vector3(-60, 0.5f, 0));
    Car snow = Spawn(Vector3(60, 0.5f, 0));
    Steps(50);
    for (Car* car : {&bare, &snow}) car->control->motorInput = 1.0f;
    Steps(150);
    for (Car* car : {&bare, &snow}) {
        car->control->motorInput = 0.0f;
        car->control->steerInput = 1.0f;
    }
    float bareSlide = 0.0f, snowSlide = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        auto slide = [](const Car& car) {
            // The sideways part of the velocity in the car's own frame: near zero when the car
            // goes where it points, larger as it slides.
            return std::fabs(car.object->transform()->InverseTransformDirection(car.body->velocity()).x);
        };
        bareSlide += slide(bare) / 20.0f;   // the mean over the turn's first 0.4 s
        snowSlide += slide(snow) / 20.0f;
    }
    // Guards the comparison: each car must be on the surface meant for it when the slides are
    // measured.
    EXPECT_EQ(snow.control->wheelsHitMaterial[0], "Snow");
    EXPECT_EQ(bare.control->wheelsHitMaterial[0], "Default");
    CarWheel* front = snow.wheel(0);
    // (0.2 + 1) / 2 = 0.6 of the drift factor is left as sideways stiffness.
    EXPECT_FLOAT_EQ(front->getWheelCollider()->sidewaysFriction()->stiffness, front->getDriftFactor() * 0.6f);
    EXPECT_LT(bareSlide, 0.15f);
    EXPECT_GT(snowSlide, 3.0f * bareSlide);
    // The ratio alone could pass with two tiny slides, so the snow slide must also be a real one.
    EXPECT_GT(snowSlide, 0.3f);
}

TEST_F(VehicleTest, InTheAirSpinningWheelsSlowDown) {
    Car car = Spawn(Vector3(0, 30, 0));
    // Without gravity the car hangs at its height, so the wheels stay off the ground and a
    // velocity seen later could only come from the tyres.
    car.body->SetUseGravity(false);
    car.control->motorInput = 1.0f;
    Steps(3);
    CarWheel* rear = car.wheel(2);
    ASSERT_FALSE(rear->getGrounded());
    EXPECT_FALSE(car.control->grounded);
    EXPECT_FALSE(car.control->wheelRrOnGround);
    auto* collider = rear->getWheelCollider();
    // No rolling term in the air: the spin comes from the motor and brake slips alone.
    const float expected = -(collider->m_forwardSlip_byMotor + collider->m_forwardSlip_byBrake) / collider->worldRadius;
    EXPECT_FLOAT_EQ(collider->angularVelocity(), expected);
    EXPECT_NE(collider->angularVelocity(), 0.0f);
    EXPECT_LT(car.body->velocity().magnitude(), 1e-4f);   // and no force

    // The brake slip grows by (rpm x 0.017453292)^2 x 0.0008 / brakeForceFactor.
    collider->m_angularVelocity = 600.0f * 6.2831855f / 60.0f;
    car.control->motorInput = 0.0f;
    // Called directly, not through a step, so the spin just written is the one it reads.
    car.control->ApplyTraction(*rear, 0.0f, 0.0f, 0.0f, 2);
    const float spin = 600.0f * 0.017453292f;
    // The first term is 0.075 / 1.5 = 0.05. The second has spin = 10.47, squared 109.7, times
    // 0.0008 / 1.5, about 0.058. Together they give about 0.108.
    EXPECT_NEAR(rear->brakeInput, 0.075f / 1.5f + spin * spin * 0.0008f / 1.5f, 1e-5f);
    EXPECT_NEAR(spin * spin * 0.0008f / 1.5f, 0.058f, 0.001f);
}

TEST_F(VehicleTest, InstantiatedCarDrivesWithRecordsOfItsOwn) {
    content::RegisterTestCarTemplate();
    engine::GameObject* prototype = engine::Resources::LoadTemplate("Cars/TestCar");
    ASSERT_NE(prototype, nullptr);
    auto* copy = engine::Instantiate(prototype, Vector3(0, 0.5f, 0), engine::Quaternion::identity());
    auto* control = copy->GetComponent<UlvekCarControl>();
    auto* original = prototype->GetComponent<UlvekCarControl>();
    // A shared friction record would let a change to one car's grip alter the template and other
    // copies.
    EXPECT_NE(control->ForwardWheelFriction.get(), original->ForwardWheelFriction.get());
    // The copy's wheel reference must lead to its own child; one still aimed at the template would
    // have another parent.
    EXPECT_EQ(control->WheelFL->gameObject()->transform()->parent(), copy->transform());
    control->motorInput = 1.0f;
    Steps(100);
    EXPECT_GT(control->rigidbody()->velocity().z, 5.0f);
    EXPECT_EQ(original->WheelFL->getWheelCollider(), nullptr);   // the template never starts
}

// The traction speed is measured against the body under the wheel.
TEST_F(VehicleTest, TractionSpeedIsRelativeToAMovingPlatform) {
    auto* deck = engine::GameObject::Create("Deck");
    // The deck is 0.5 m thick, so its top is at y = 0.5, and the car at y = 1.0 starts as high
    // above it as other cars start above the ground.
    deck->transform()->SetPosition(Vector3(0, 0.25f, 0));
    deck->AddComponent<engine::BoxCollider>()->SetSize(Vector3(6, 0.5f, 8));
    auto* platform = deck->AddComponent<engine::Rigidbody>();
    platform->SetIsKinematic(true);
    Car car = Spawn(Vector3(0, 1.0f, 0));
    car.control->tractionV3 = true;
    car.control->motorInput = 1.0f;
    for (int i = 1; i <= 10; ++i) {
        // Moved 0.1 m in each 0.02 s step, which gives the kinematic body its 5 m/s.
        platform->MovePosition(Vector3(0, 0.25f, 0.1f * static_cast<float>(i)));   // 5 m/s
        Steps(1);
    }
    ASSERT_NEAR(platform->velocity().z, 5.0f, 1e-3f);
    CarWheel* rear = car.wheel(2);
    ASSERT_TRUE(rear->getGrounded());
    ASSERT_EQ(rear->getGroundHit().collider->attachedRigidbody(), platform);
    const Vector3 point = rear->getGroundHit().point;
    // The speed of the car's contact point minus that of the deck at the same point; the absolute
    // speed is kept only to show that it would give another answer.
    const float relative = std::fabs((car.body->GetPointVelocity(point) - platform->GetPointVelocity(point)).z);
    const float absolute = std::fabs(car.body->GetPointVelocity(point).z);
    // Restates the expected motor input. While peak + speed is within motorMax it is 1 - speed,
    // kept between 0 and the peak: with a peak of 1, a speed of 0.3 gives 0.7. Beyond that it
    // falls in a straight line from the peak to 0 at maxSpeed, divided by motorMax.
    const auto expected = [&](float speed) {
        const float peak = rear->getForwardPeakSlip();
        const float motorMax = car.control->motorMax;
        if (peak + speed <= motorMax) return std::min(std::max(1.0f - speed, 0.0f), peak);
        const float base = motorMax - peak;
        return peak * (1.0f - engine::Mathf::Clamp01((speed - base) / (car.control->maxSpeed - base))) / motorMax;
    };
    car.control->ApplyTraction(*rear, 1.0f, 0.0f, 0.0f, 2);
    EXPECT_NEAR(rear->motorInput, expected(relative), 1e-4f);
    // If both speeds gave the same input, the check above could not tell which one was used.
    EXPECT_GT(std::fabs(expected(relative) - expected(absolute)), 1e-3f);
}

// Scripted driving: throttle, steering, handbrake and gear changes at fixed steps.
void Script(UlvekCarControl* c, int step) {
    // The inputs depend on the step number alone, so a replay gets the same ones. Throttle is on
    // for 400 of every 700 steps, steering swings to 0.6 either way about every 628 steps, the
    // handbrake is on for steps 851 to 899 of each 900, and reverse is engaged from 2201 to 2499.
    c->motorInput = step % 700 < 400 ? 1.0f : 0.0f;
    c->steerInput = std::sin(static_cast<float>(step) * 0.01f) * 0.6f;
    c->handbrakeInput = step % 900 > 850 ? 1.0f : 0.0f;
    c->gearInput = step > 2200 && step < 2500 ? -1 : 1;
}

class VehicleDeterminismTest : public CarFixture {
protected:
    // Drives three cars, 8 m apart, for 3000 steps (60 s) and returns position, velocity and
    // angular velocity for each in turn. The cars are destroyed after the sampling, so the next
    // run starts without them.
    std::vector<Vector3> Run() {
        std::vector<UlvekCarControl*> cars;
        for (int i = 0; i < 3; ++i) cars.push_back(Spawn(Vector3(static_cast<float>(i) * 8.0f, 0.5f, 0)).control);
        for (int step = 0; step < 3000; ++step) {
            // Each car is 37 steps further into the script than the one before, so the three do
            // not move alike.
            for (std::size_t i = 0; i < cars.size(); ++i) Script(cars[i], step + static_cast<int>(i) * 37);
            Steps(1);
        }
        std::vector<Vector3> out;
        for (auto* c : cars) {
            out.push_back(c->transform()->position());
            out.push_back(c->rigidbody()->velocity());
            out.push_back(c->rigidbody()->angularVelocity());
        }
        for (auto* c : cars) engine::DestroyImmediate(c->gameObject());
        return out;
    }
};

TEST_F(VehicleDeterminismTest, SameScriptSameBitsAcrossRebuiltWorlds) {
    const std::vector<Vector3> first = Run();
    engine::Engine::Init(clock);
    // The replay needs the same step length as the first run, so it is set again after Init and
    // before a step is taken.
    engine::Time::SetFixedDeltaTime(0.02f);
    content::BuildTestArena();
    const std::vector<Vector3> second = Run();
    // Must hold before memcmp, which reads as many elements from the second run as the first one
    // has.
    ASSERT_EQ(first.size(), second.size());
    // Bytes are compared, not floats within a tolerance: a difference in the last bit, or 0
    // against -0, counts as a failure.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
    // Again in the same world, after the first cars are gone.
    const std::vector<Vector3> third = Run();
    EXPECT_EQ(std::memcmp(first.data(), third.data(), first.size() * sizeof(Vector3)), 0);
    // The cars really went somewhere.
    EXPECT_GT(first[0].magnitude(), 50.0f);
}

} // namespace
