/*
 * Checks how a settings component governs a car controller: a test writes fields on the settings,
 * runs a fixed step, then reads the controller's values or the settings' own corrected fields.
 * Panel builds the small car for every test and leaves its controller in car_, which refers to the
 * latest car built. Controller values follow during the step, so a step has to come between a
 * write and a check of them, while the mode names also answer to a write without one.
 */
#include "CarFixture.h"
#include "car/vehicle/CarExternalInput.h"
#include "car/vehicle/CarSettings.h"

using engine::Vector3;

namespace {

class CarSettingsTest : public CarFixture {
protected:
    // A controller with settings on a floating body (no wheels, so nothing drives it).
    CarSettings* Panel(Vector3 velocity = Vector3::zero(), bool external = false) {
        // The settings component goes on last, when the body, the controller and the optional
        // external input are already there. With no gravity and no angular drag the given velocity
        // is still the car's speed when the step reads it.
        auto* g = engine::GameObject::Create("car");
        g->transform()->SetPosition(Vector3(0, 50, 0));
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity(velocity);
        rb->SetAngularDrag(0.0f);
        car_ = g->AddComponent<UlvekCarControl>();
        if (external) g->AddComponent<CarExternalInput>();
        return g->AddComponent<CarSettings>();
    }
    UlvekCarControl* car_ = nullptr;
};

TEST_F(CarSettingsTest, TractionAxleModes) {
    struct Case {
        int modes, main, asked;
        int axle;
        float balance, force;
    } cases[] = {
        {0, 1, 0, 1, 1.0f, 2.0f},    // fixed: the main axle whatever is asked
        {0, 5, 0, 2, 0.5f, 1.0f},    // main clamped to 4x4
        {1, 1, 0, 2, 0.5f, 1.0f},    // main rear, asking front gives 4x4
        {1, 1, 1, 1, 1.0f, 2.0f},
        {1, 0, 7, 0, 0.0f, 2.0f},    // out of range falls back to the main axle
        {2, 1, 0, 0, 0.0f, 2.0f},    // any axle
        {2, 1, 3, 0, 0.0f, 2.0f},
        {2, 1, -1, 2, 0.5f, 1.0f},
        {3, 0, 2, 0, 0.0f, 2.0f},    // 3 or more modes reset to fixed
    };
    // Balance 0 is front, 1 is rear and 0.5 is both; driving one axle doubles the force factor.
    // With two modes the request wraps round the three axles, so 3 becomes 0 and -1 becomes 2.
    for (const Case& c : cases) {
        CarSettings* s = Panel();
        s->hasTractionModes = c.modes;
        s->mainTractionAxle = c.main;
        s->tractionAxle = c.asked;
        Steps(1);
        EXPECT_EQ(s->tractionAxle, c.axle) << c.modes << " " << c.main << " " << c.asked;
        EXPECT_FLOAT_EQ(car_->motorBalance, c.balance);
        EXPECT_FLOAT_EQ(car_->motorForceFactor, c.force);
        // Removes this car before the next case; car_ is stale from here until Panel sets it
        // again.
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(CarSettingsTest, AssistsFollowTheSwitchesAndBypasses) {
    CarSettings* s = Panel();
    Steps(1);
    EXPECT_TRUE(car_->autoMotorMax);
    EXPECT_TRUE(car_->autoBrakeMax);
    EXPECT_FLOAT_EQ(car_->autoSteerLevel, 1.0f);
    s->hasTC = false;
    s->bypassABS = true;
    s->espLevel = 0.3f;
    Steps(1);
    EXPECT_FALSE(car_->autoMotorMax);
    EXPECT_FALSE(car_->autoBrakeMax);
    EXPECT_FLOAT_EQ(car_->autoSteerLevel, 0.3f);
    // Giving the ability back must not turn the assist on again, because the step without it
    // cleared the tc switch itself.
    s->hasTC = true;
    Steps(1);
    EXPECT_FALSE(s->tc);   // switched off for good once the car lacked it
    s->esp = false;
    Steps(1);
    EXPECT_FLOAT_EQ(car_->autoSteerLevel, 0.0f);
    s->serviceMode = true;
    // With esp off a normal step would write 0 here, so a surviving 5 shows that service mode
    // leaves the controller alone.
    car_->autoSteerLevel = 5.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(car_->autoSteerLevel, 5.0f);
}

TEST_F(CarSettingsTest, StabiliserLevelByModeAndSpeed) {
    struct Case {
        float speed;
        int mode;
        float factor, level;
    } cases[] = {
        {20.0f, 0, 1.0f, CarSettings::STAB_SPORT},   {2.0f, 0, 1.0f, CarSettings::STAB_OFFROAD},
        {10.0f, 0, 2.0f, 2.0f * CarSettings::STAB_COMFORT}, {0.0f, 1, 1.0f, CarSettings::STAB_OFFROAD},
        {0.0f, 2, 3.0f, 3.0f * CarSettings::STAB_COMFORT}, {0.0f, 3, 1.0f, CarSettings::STAB_SPORT},
        {0.0f, 4, 1.0f, 0.0f},  {0.0f, -1, 1.0f, 0.0f}, {20.0f, 6, 1.0f, CarSettings::STAB_SPORT},
    };
    // Mode 0 picks by speed: 2 gives off-road, 10 comfort and 20 sport, and the factor then
    // multiplies the level. Modes 4 and -1 give none, while 6 at speed 20 matches the automatic
    // result.
    for (const Case& c : cases) {
        CarSettings* s = Panel(Vector3(0, 0, c.speed));
        s->mainStabilizerMode = c.mode;
        s->stabilizerFactor = c.factor;
        Steps(1);
        EXPECT_FLOAT_EQ(car_->antiRollLevel, c.level) << c.speed << " " << c.mode;
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(CarSettingsTest, ModeNames) {
    CarSettings* s = Panel(Vector3(0, 0, 10));
    Steps(1);
    EXPECT_EQ(s->getStabilizerModeStr(), "Comfort");
    EXPECT_EQ(s->getStabilizerModeShortStr(), "AUTO");
    EXPECT_EQ(s->getTractionAxleStr(), "rear");
    s->hasVariableStabilizer = true;
    s->stabilizerMode = 3;
    Steps(1);
    EXPECT_EQ(s->getStabilizerModeStr(), "Sport");
    EXPECT_EQ(s->getStabilizerModeShortStr(), "sport");
    s->stabilizerFactor = 0.0f;
    EXPECT_EQ(s->getStabilizerModeStr(), "none");
    // Read without a step, since a step would bring the axle back into range and hide the fallback
    // text.
    s->tractionAxle = 9;
    EXPECT_EQ(s->getTractionAxleStr(), "?");
}

TEST_F(CarSettingsTest, ExternalInputTakesTheCarFromThePlayer) {
    CarSettings* s = Panel(Vector3::zero(), true);
    auto* external = s->GetComponent<CarExternalInput>();
    EXPECT_EQ(external->m_CarControl.get(), car_);
    car_->readUserInput = true;
    Steps(1);
    EXPECT_TRUE(s->HasExternalInput());
    EXPECT_TRUE(external->enabled());
    EXPECT_FALSE(car_->readUserInput);
    s->externalInput = false;
    // Set again because the earlier step cleared it; this time the step must leave it as it is.
    car_->readUserInput = true;
    Steps(1);
    EXPECT_FALSE(external->enabled());
    EXPECT_TRUE(car_->readUserInput);
}

} // namespace
