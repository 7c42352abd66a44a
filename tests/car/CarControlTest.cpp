/*
 * Checks the car controller: steering geometry, input reset, copying, disabling and selecting,
 * centre of mass, and the change from engine wheel colliders to scripted ones. Tests of pure
 * calculation call the controller directly on a bare set of wheel objects, while the others spawn
 * a whole car and advance it with Steps. The order of steps and checks matters: some effects must
 * be there as soon as the call returns, others are expected only after the simulation has run.
 */
#include <cmath>

#include "CarFixture.h"
#include "car/vehicle/CarAntiRollBar.h"
#include "car/vehicle/CarSettings.h"
#include "core/Debug.h"
#include "engine/physics/WheelCollider.h"

using engine::Vector3;

namespace {

constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;

class CarControlTest : public CarFixture {
protected:
    // A controller with four bare wheel objects at a known track and wheelbase.
    UlvekCarControl* Bare(float track, float wheelbase) {
        auto* car = engine::GameObject::Create("car");
        auto* control = car->AddComponent<UlvekCarControl>();
        auto wheel = [car](const char* name, Vector3 at) {
            auto* g = engine::GameObject::Create(name);
            g->transform()->SetParent(car->transform(), false);
            g->transform()->SetLocalPosition(at);
            return engine::Ref<CarWheel>(g->AddComponent<CarWheel>());
        };
        // Left is negative x and front is positive z, with the car's origin midway. A track of 1.6
        // and a wheelbase of 2.6 put the front left wheel at (-0.8, 0, 1.3).
        control->WheelFL = wheel("FL", Vector3(-track / 2, 0, wheelbase / 2));
        control->WheelFR = wheel("FR", Vector3(track / 2, 0, wheelbase / 2));
        control->WheelRL = wheel("RL", Vector3(-track / 2, 0, -wheelbase / 2));
        control->WheelRR = wheel("RR", Vector3(track / 2, 0, -wheelbase / 2));
        return control;
    }
};

// The inner wheel turns by input times limit, for example 0.5 * 45 = 22.5 degrees. The outer angle
// comes from adding track / wheelbase to the cotangent of the inner one: at 45 degrees that is
// atan(1 / (0.615 + 1)), about 31.8 degrees.
TEST_F(CarControlTest, AckermannAnglesForAKnownTrackAndWheelbase) {
    auto* c = Bare(1.6f, 2.6f);
    const float ratio = 1.6f / 2.6f;
    struct Case {
        float input, limit, inner;   // inner: the wheel on the side of the turn
    } cases[] = {{0.5f, 45.0f, 22.5f}, {1.0f, 45.0f, 45.0f}, {1.0f, 10.0f, 10.0f}, {0.1f, 45.0f, 4.5f}};
    for (const Case& k : cases) {
        c->m_steerAngleMax = k.limit;
        c->steerInput = k.input;
        c->CalculateSteerAngles();
        EXPECT_NEAR(c->m_steerR, k.inner, 1e-4f);
        const float outer = std::atan(1.0f / (ratio + std::tan((90.0f - k.inner) * kDeg2Rad))) * kRad2Deg;
        EXPECT_NEAR(c->m_steerL, outer, 1e-4f);
        EXPECT_LT(c->m_steerL, c->m_steerR);   // the outer wheel turns less
        // Steering the other way swaps the roles: the left wheel is now the inner one, and both
        // angles are negative.
        c->steerInput = -k.input;
        c->CalculateSteerAngles();
        EXPECT_NEAR(c->m_steerL, -k.inner, 1e-4f);
        EXPECT_NEAR(c->m_steerR, -outer, 1e-4f);
    }
    // Straight ahead has to be exactly zero, although the formula would need the tangent of 90
    // degrees there, which has no finite value.
    c->steerInput = 0.0f;
    c->CalculateSteerAngles();
    EXPECT_EQ(c->getSteerL(), 0.0f);
    EXPECT_EQ(c->getSteerR(), 0.0f);
    // Until a physics step has set the limit, nothing steers.
    auto* fresh = Bare(1.6f, 2.6f);
    fresh->steerInput = 1.0f;
    fresh->CalculateSteerAngles();
    EXPECT_EQ(fresh->m_steerR, 0.0f);
}

TEST_F(CarControlTest, ResetClearsInputsAndOnlyTheWheelsThatExist) {
    Car car = Spawn();
    Steps(20);
    car.control->motorInput = car.control->brakeInput = car.control->handbrakeInput = car.control->steerInput = 0.7f;
    // Removed at once rather than at the end of the frame, so that Reset below already meets a car
    // with one wheel gone.
    engine::DestroyImmediate(car.control->WheelRL->gameObject());
    auto* fr = car.control->WheelFR->getWheelCollider();
    // A position far from the wheel is planted here. No step runs before the check, so only Reset
    // can bring it back to the dummy wheel.
    fr->m_prevPosition = Vector3(100, 100, 100);
    car.control->Reset();
    EXPECT_EQ(car.control->motorInput, 0.0f);
    EXPECT_EQ(car.control->brakeInput, 0.0f);
    EXPECT_EQ(car.control->handbrakeInput, 0.0f);
    EXPECT_EQ(car.control->steerInput, 0.0f);
    EXPECT_EQ(fr->m_prevPosition, fr->m_dummyWheel->transform()->position());
    // A car missing a wheel is not driven.
    car.control->motorInput = 1.0f;
    Steps(50);
    EXPECT_LT(std::fabs(car.body->velocity().z), 0.1f);
}

// CopyTo carries over the inputs, flags and steering state, shares the friction curve objects, and
// leaves the target its own wheels. A maintainer adding a field has to decide which of these
// groups it belongs to.
TEST_F(CarControlTest, CopyToSharesTheCurvesButNotTheTuning) {
    auto* a = Bare(1.6f, 2.6f);
    auto* b = Bare(1.6f, 2.6f);
    a->steerMax = 30.0f;
    a->motorInput = 0.4f;
    a->gearInput = -1;
    a->_lightOn = true;
    a->contactForward = Vector3(0, 0, 1);
    a->readUserInput = true;
    a->fixForwardForce = 3.0f;
    a->m_steerL = 12.0f;
    a->CopyTo(*b);
    EXPECT_EQ(b->steerMax, 30.0f);
    EXPECT_EQ(b->motorInput, 0.4f);
    EXPECT_EQ(b->gearInput, -1);
    EXPECT_TRUE(b->lightsOn());
    EXPECT_TRUE(b->readUserInput);
    EXPECT_EQ(b->m_steerL, 12.0f);
    EXPECT_EQ(b->contactForward, Vector3(0, 0, 1));
    // The source was set to 3, so the 8 here shows that this force correction is not carried over.
    EXPECT_EQ(b->fixForwardForce, 8.0f);
    EXPECT_NE(b->WheelFL.get(), a->WheelFL.get());
    // The grip is changed after the copy and read through the other controller, which proves one
    // shared curve object and not two equal ones. Tuning either car's curve therefore changes
    // both.
    a->ForwardWheelFriction->grip = 321.0f;
    EXPECT_EQ(b->ForwardWheelFriction->grip, 321.0f);
    EXPECT_EQ(b->SidewaysWheelFriction.get(), a->SidewaysWheelFriction.get());
}

TEST_F(CarControlTest, DisableAndSelectCar) {
    Car car = Spawn(Vector3(0, 0.5f, 0), {true});
    Steps(2);
    auto* settings = car.object->GetComponent<CarSettings>();
    // Both values are set on first, so that finding them off afterwards shows DisableCar's work
    // and not a default.
    car.control->motorInput = 1.0f;
    car.control->readUserInput = true;
    car.control->DisableCar();
    EXPECT_EQ(car.control->motorInput, 0.0f);
    EXPECT_EQ(car.control->brakeInput, 1.0f);
    EXPECT_FALSE(car.control->readUserInput);
    EXPECT_TRUE(settings->bypassABS);
    Steps(1);
    EXPECT_FALSE(car.control->autoBrakeMax);
    // SelectCar undoes the ABS bypass that DisableCar set. The gear letter then follows gearInput
    // directly: 0 reads N and -1 reads R.
    car.control->SelectCar();
    EXPECT_FALSE(settings->bypassABS);
    EXPECT_EQ(car.control->getGear(), "D");
    car.control->gearInput = 0;
    EXPECT_EQ(car.control->getGear(), "N");
    car.control->gearInput = -1;
    EXPECT_EQ(car.control->getGear(), "R");
}

TEST_F(CarControlTest, FlagSettersLog) {
    // The flag is shared by the whole process, so it is switched on only around the setters and
    // off again before the checks.
    Debug::Enable = true;
    auto* c = Bare(1, 1);
    c->setSirenOn(true);
    c->setLightsOn(false);
    c->setHonkHorn(true);
    Debug::Enable = false;
    EXPECT_TRUE(c->sirenOn);
    EXPECT_TRUE(c->honkHorn);
    EXPECT_TRUE(log.Contains("setting sirenOn value: True"));
    EXPECT_TRUE(log.Contains("setting lightsOn value: False"));
    EXPECT_TRUE(log.Contains("setting honkHorn value: True"));
}

// No step runs between each switch and its checks, so the wheels must follow the controller within
// SetEnabled itself, in both directions.
TEST_F(CarControlTest, DeactivatingTheControllerDisablesTheTyres) {
    Car car = Spawn();
    Steps(2);
    car.control->SetEnabled(false);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(car.wheel(i)->enabled());
    car.control->SetEnabled(true);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(car.wheel(i)->enabled());
}

// The second argument below is 0.35 - 0.25 + 0.1 = 0.2, so the expected angle is atan2(0.8, 0.2),
// about 76 degrees.
TEST_F(CarControlTest, MaxRollAngleAndCentreOfMassFromTheMarker) {
    Car car = Spawn();
    Steps(2);
    // atan2(|c.x - w.x|, |r + (c.y - w.y) + travel / 2|) with the wheel at (-0.8, 0, 1.3), c = (0, -0.25, 0).
    EXPECT_NEAR(car.control->getMaxRollAngle(), std::atan2(0.8f, 0.35f - 0.25f + 0.1f) * kRad2Deg, 1e-3f);
    EXPECT_FLOAT_EQ(car.body->maxAngularVelocity(), 10.0f);
    // The marker moves after the car has started, so the new z reaches the body only if the
    // controller reads the marker again later.
    car.control->CenterOfMass->transform()->SetLocalPosition(Vector3(0, -0.1f, 0.2f));
    Steps(50);   // re-applied one second after start
    EXPECT_NEAR(car.body->centerOfMass().z, 0.2f, 1e-6f);
}

TEST_F(CarControlTest, UseOldPhysicsConvertsTheEngineWheels) {
    auto* car = engine::GameObject::Create("old");
    // The car stays inactive while it is put together, so its components wake up only once every
    // wheel and reference is in place.
    car->SetActive(false);
    car->AddComponent<engine::Rigidbody>();
    auto* control = car->AddComponent<UlvekCarControl>();
    auto* settings = car->AddComponent<CarSettings>();
    auto* bar = car->AddComponent<CarAntiRollBar>();
    engine::Ref<CarWheel>* slots[4] = {&control->WheelFL, &control->WheelFR, &control->WheelRL, &control->WheelRR};
    engine::WheelCollider* engineWheels[4];
    for (int i = 0; i < 4; ++i) {
        auto* g = engine::GameObject::Create("wheel");
        g->transform()->SetParent(car->transform(), false);
        // Odd indexes are on the right and the first two in front, which matches the order of
        // slots: FL, FR, RL, RR.
        g->transform()->SetLocalPosition(Vector3(i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.3f : -1.3f));
        engineWheels[i] = g->AddComponent<engine::WheelCollider>();
        engineWheels[i]->mass = 15.0f;
        engineWheels[i]->radius = 0.4f;
        engineWheels[i]->center = Vector3(0, 0.1f, 0);
        // The damper is negative on purpose; the conversion is expected to bring it out as 0.
        engineWheels[i]->suspensionSpring = {50000.0f, -3.0f, 0.3f};
        engineWheels[i]->sidewaysFriction.extremumValue = 2.5f;
        *slots[i] = engine::Ref<CarWheel>(g->AddComponent<CarWheel>());
    }
    // The bar starts with the engine colliders only. The conversion has to find their scripted
    // replacements and put them in oWheelL and oWheelR.
    bar->WheelL = engine::Ref<engine::WheelCollider>(engineWheels[0]);
    bar->WheelR = engine::Ref<engine::WheelCollider>(engineWheels[1]);
    car->SetActive(true);

    control->UseOldPhysics();
    EXPECT_FLOAT_EQ(control->suspenssionForceDamping, 0.922f);
    EXPECT_FLOAT_EQ(control->fixForwardForce, 6.0f);
    EXPECT_FLOAT_EQ(control->fixSideForce, 6.0f);
    EXPECT_FLOAT_EQ(settings->stabilizerFactor, 4.0f);
    auto* scripted = control->WheelFL->GetComponent<Halvori4::WheelCollider>();
    ASSERT_NE(scripted, nullptr);
    EXPECT_TRUE(scripted->enabled());
    EXPECT_FLOAT_EQ(scripted->mass(), 15.0f);
    EXPECT_FLOAT_EQ(scripted->radius(), 0.4f);
    EXPECT_EQ(scripted->center(), Vector3(0, 0.1f, 0));
    // The dummy wheel stands at the wheel's own place plus the collider's centre, which lifts y
    // from 0 to 0.1.
    EXPECT_EQ(scripted->m_dummyWheel->transform()->localPosition(), Vector3(-0.8f, 0.1f, 1.3f));
    EXPECT_FLOAT_EQ(scripted->suspensionSpring()->spring(), 50000.0f);   // the creation clamp came before
    EXPECT_FLOAT_EQ(scripted->suspensionSpring()->damper(), 0.0f);
    EXPECT_FLOAT_EQ(scripted->sidewaysFriction()->extremumValue, 2.5f);
    EXPECT_EQ(bar->oWheelL.get(), scripted);
    EXPECT_EQ(bar->oWheelR.get(), control->WheelFR->GetComponent<Halvori4::WheelCollider>());
    EXPECT_NE(control->WheelFL->GetComponent<engine::WheelCollider>(), nullptr);   // gone at the end of the frame
    Steps(1);
    EXPECT_EQ(control->WheelFL->GetComponent<engine::WheelCollider>(), nullptr);
}

} // namespace
