/*
 * Follows the steering force from the front wheels of a settled car to the constant force sent to
 * a fake steering wheel. In each physics step the generator works out a moment for both front
 * wheels with CalcMz, adds and scales them and sends one whole number through the control set, its
 * wheel controller and the device bridge. The tests read the fake's call log, so they clear it
 * before the steps they want to count.
 */
#include <cmath>

#include "CarFixture.h"
#include "FakeWheelKit.h"
#include "car/input/CarControls.h"
#include "car/wheel_device/FFBGenerator.h"
#include "car/wheel_device/WheelCtrl.h"

namespace suites {

class FFBGenerator : public CarFixture {
protected:
    // The fake library is installed before the car is spawned, so nothing in the car meets a
    // missing one. The control set is linked to the wheel controller before the 100 steps that let
    // the suspension come to rest.
    void SetUp() override {
        CarFixture::SetUp();
        kit = std::make_unique<FakeWheelKit>();
        car = Spawn();
        generator = car.object->GetComponent<::FFBGenerator>();
        auto* controlsObject = engine::GameObject::Create("CarControls");
        controls = controlsObject->AddComponent<CarControls>();
        controls->Init();
        controls->wheelCtrl = WheelCtrl::instance();
        Steps(100);   // settled on its wheels
    }
    void TearDown() override {
        // Goes before the base teardown, so the wheel layer is reset and the library removed while
        // the scene still exists.
        kit.reset();
        CarFixture::TearDown();
    }

public:
    // This and the members below are public because the lambdas in the last test reach them
    // through a reference to the fixture, which protected access would not allow from the test's
    // derived class.
    int Sent() const { return kit->fake.CountOf("PlayConstantForce"); }

    std::unique_ptr<FakeWheelKit> kit;
    Car car;
    ::FFBGenerator* generator = nullptr;
    CarControls* controls = nullptr;
};

TEST_F(FFBGenerator, TheArctangentApproximation) {
    EXPECT_EQ(::FFBGenerator::fastAtan(0.0f), 0.0f);
    // The formula gives about 0.7724 at 1, where the true arctangent is 0.7854. The test pins the
    // approximation, so a more exact function would fail it and change the force felt.
    EXPECT_NEAR(::FFBGenerator::fastAtan(1.0f), 2.1f / (1.0f + 5.4f / 3.1415927f), 1e-6f);
    EXPECT_NEAR(::FFBGenerator::fastAtan(1.0f), 0.7724f, 1e-4f);
    for (float x : {0.3f, 2.0f, 40.0f}) EXPECT_EQ(::FFBGenerator::fastAtan(-x), -::FFBGenerator::fastAtan(x)) << x;
}

TEST_F(FFBGenerator, ACarAtRestPullsWithItsLoadAndAnAirborneWheelGivesNothing) {
    ASSERT_TRUE(generator);
    EXPECT_EQ(generator->wheelFrontLeft.get(), car.control->WheelFL->transform());
    // Both moments are read before the step. The car is at rest, so the step must compute the same
    // values and send their negated sum times 1.8, cut to a whole number.
    const float left = generator->CalcMz(generator->wheelFrontLeft.get());
    const float right = generator->CalcMz(generator->wheelFrontRight.get());
    EXPECT_NE(left, 0.0f) << "x = Sh: a small constant pull set by the load";
    EXPECT_TRUE(std::isfinite(left) && std::isfinite(right));
    kit->fake.ClearCalls();
    Steps(1);
    ASSERT_EQ(Sent(), 1);
    EXPECT_EQ(kit->fake.LastArg("PlayConstantForce"), static_cast<int>(-1.0f * (left + right) * 1.8f));

    // Lifted: no contact, both wheels 0, and 0 is sent.
    car.body->SetIsKinematic(true);
    // The body is made kinematic first, so it stays at a height of 30 instead of falling back
    // during the steps.
    car.object->transform()->SetPosition(engine::Vector3(0, 30, 0));
    Steps(3);
    EXPECT_EQ(generator->CalcMz(generator->wheelFrontLeft.get()), 0.0f);
    EXPECT_EQ(kit->fake.LastArg("PlayConstantForce"), 0);
    EXPECT_EQ(generator->CalcMz(nullptr), 0.0f);
    EXPECT_EQ(generator->CalcMz(car.object->transform()), 0.0f) << "no wheel collider";
}

TEST_F(FFBGenerator, ZeroLoadNeverSendsNaN) {
    // A zero load scale gives every wheel zero load: the formula's 0/0 contributes 0.
    generator->FzFactor = 0.0f;
    EXPECT_EQ(generator->CalcMz(generator->wheelFrontLeft.get()), 0.0f);
    kit->fake.ClearCalls();
    Steps(1);
    ASSERT_EQ(Sent(), 1);
    EXPECT_EQ(kit->fake.LastArg("PlayConstantForce"), 0);
    // The load scale is put back so that the NaN comes from ffbScale alone. The two cases end
    // differently: zero load still sends a 0, while a sum that isn't finite sends nothing.
    generator->FzFactor = 0.001f;
    generator->ffbScale = std::nanf("");
    kit->fake.ClearCalls();
    Steps(1);
    EXPECT_EQ(Sent(), 0) << "a sum that is not finite sends nothing";
}

TEST_F(FFBGenerator, NothingIsSentWithoutTheWholeChain) {
    // The cases run on one fixture and nothing is repaired in between, so the breaks add up. They
    // go from the device outwards: the wheel layer has to be dropped before the controller, since
    // it is reached through the controller's pointer.
    struct Case {
        const char* what;
        void (*breakIt)(FFBGenerator&);
    } cases[] = {
        {"no force feedback", [](FFBGenerator& t) { t.kit->Device().forceFeedback = false; }},
        {"no wheel layer", [](FFBGenerator& t) { t.controls->wheelCtrl->dinput.reset(); }},
        {"no controller", [](FFBGenerator& t) { t.controls->wheelCtrl = nullptr; }},
        {"no control set", [](FFBGenerator& t) { CarControls::instance = nullptr; }},
    };
    for (const Case& c : cases) {
        c.breakIt(*this);
        kit->fake.ClearCalls();
        Steps(2);
        EXPECT_EQ(Sent(), 0) << c.what;
    }
}

} // namespace suites
