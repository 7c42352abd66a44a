// The random test driver: repeatable for a seed, rate-limited steering, reactions to hits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CarFixture.h"
#include "car/vehicle/CarExternalInputRandom.h"
#include "engine/physics/Collision.h"

namespace {

// The defaulted comparison is exact for the floats, with no tolerance, so two runs match only if
// they took the same path through the random numbers.
struct Inputs {
    float steer, motor, brake;
    int gear;
    bool operator==(const Inputs&) const = default;
};

class RandomDriverTest : public CarFixture {
protected:
    // Each run spawns its own car at the same place and destroys it at the end, so nothing but the
    // seed differs between runs.
    std::vector<Inputs> Drive(int seed, int frames) {
        Car car = Spawn(engine::Vector3(0, 0.5f, 0));
        auto* driver = car.object->AddComponent<CarExternalInputRandom>();
        driver->Seed(seed);
        std::vector<Inputs> out;
        float lastSteer = car.control->steerInput;
        for (int i = 0; i < frames; ++i) {
            Steps(1);
            out.push_back({car.control->steerInput, car.control->motorInput, car.control->brakeInput, car.control->gearInput});
            // The wheel may move by at most steerSpeed times the 0.02 s step; the 1e-6 is for
            // rounding.
            EXPECT_LE(std::fabs(car.control->steerInput - lastSteer), driver->steerSpeed * 0.02f + 1e-6f);
            lastSteer = car.control->steerInput;
            EXPECT_EQ(car.control->handbrakeInput, 0.0f);
        }
        engine::DestroyImmediate(car.object);
        return out;
    }
};

TEST_F(RandomDriverTest, SameSeedSameInputsBitForBit) {
    const auto a = Drive(42, 600);
    const auto b = Drive(42, 600);
    const auto c = Drive(43, 600);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    int steerChanges = 0;
    // Counts the frames in which steering changed. Without enough of them the comparison above
    // could pass on a driver that does nothing.
    for (std::size_t i = 1; i < a.size(); ++i) steerChanges += a[i].steer != a[i - 1].steer;
    EXPECT_GT(steerChanges, 10);
}

TEST_F(RandomDriverTest, HitsBringTheNextDecisionForward) {
    Car car = Spawn();
    auto* driver = car.object->AddComponent<CarExternalInputRandom>();
    driver->Seed(7);
    Steps(1);
    const engine::Vector3 forward = car.object->transform()->forward();
    const engine::Vector3 right = car.object->transform()->right();
    // Its dot with forward and with right is about 0.71 each, so the hit counts as neither head-on
    // nor from the side.
    const engine::Vector3 diagonal = (forward + right).normalized();
    struct Case { engine::Vector3 normal; bool enabled; float throttleShift, steerShift; };
    const Case cases[] = {
        {forward * -1.0f, true, 2.5f, 0.0f},   // head-on
        {forward, true, 2.5f, 0.0f},            // from behind
        {right, true, 0.0f, 1.0f},              // side
        {diagonal, true, 0.0f, 0.0f},           // neither
        {forward * -1.0f, false, 0.0f, 0.0f},   // disabled: ignored
        {right, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        driver->SetEnabled(c.enabled);
        // The shifts add up from case to case, so each case compares with the times read just
        // before its hit.
        const float throttle = driver->m_nextThrottleTime, steer = driver->m_nextSteerTime;
        engine::Collision hit;
        hit.contacts.push_back({});
        hit.contacts[0].normal = c.normal;
        driver->OnHit(hit);
        EXPECT_FLOAT_EQ(throttle - driver->m_nextThrottleTime, c.throttleShift);
        EXPECT_FLOAT_EQ(steer - driver->m_nextSteerTime, c.steerShift);
    }
    engine::Collision empty;
    driver->SetEnabled(true);
    // A hit without contacts has no normal to read, and must be ignored without touching the first
    // element.
    driver->OnHit(empty);
}

} // namespace
