// Wall-walk, air-time and wheelie counters.
#include <gtest/gtest.h>

#include <vector>

#include "CarSessionFixture.h"
#include "BareCar.h"
#include "car/vehicle/Airborne.h"
#include "car/vehicle/WheelieTime.h"
#include "car/vehicle/StuntReports.h"
#include "car/vehicle/WallWalk.h"
#include "engine/physics/Collision.h"

namespace {

class StuntTest : public CarSessionFixture {
protected:
    void SetUp() override {
        CarSessionFixture::SetUp();
        // Both handlers capture this and write into the fixture's vectors, so neither may be
        // called once the fixture is gone. The tests read the vectors to see how many reports came
        // and with what time.
        StuntReports::Wall_Walk = [this](float t) { wallReports.push_back(t); };
        StuntReports::AirTime = [this](float t) { airReports.push_back(t); };
        car = BareCar::Make();
    }
    void TearDown() override {
        StuntReports::ReportToProfile();
        CarSessionFixture::TearDown();
    }
    // Frames on the wall, then one off it, at the given speed.
    void Ride(int frames, float speed) {
        // The speed is set once, before the wall frames. The extra step with wallWalk false lets
        // the counter see the ride end, which is when it reports.
        car.body->SetVelocity(engine::Vector3(0, 0, speed));
        car.control->wallWalk = true;
        Steps(frames);
        car.control->wallWalk = false;
        Steps(1);
    }
    std::vector<float> wallReports, airReports;
    BareCar car;
};

TEST_F(StuntTest, WallWalkLongerThanTheOffsetIsReportedOnceWhenItEnds) {
    auto* walk = car.object->AddComponent<WallWalk>();
    walk->timeOffset = 0.5f;
    Ride(50, 5.0f);   // 1 s
    ASSERT_EQ(wallReports.size(), 1u);
    // The tolerance is just over one 0.02 s step, so the count may be off by a single frame.
    EXPECT_NEAR(wallReports[0], 1.0f, 0.021f);
    Steps(10);
    EXPECT_EQ(wallReports.size(), 1u);
    EXPECT_EQ(walk->wallWalkTime, 0.0f);
    // 0.4 s is under the 0.5 s timeOffset, so the report count stays at one.
    Ride(20, 5.0f);   // 0.4 s: too short
    EXPECT_EQ(wallReports.size(), 1u);
}

TEST_F(StuntTest, WallWalkCountsNothingWhenSlowOrAfterGameOver) {
    auto* walk = car.object->AddComponent<WallWalk>();
    Ride(50, 1.0f);
    EXPECT_EQ(walk->wallWalkTime, 0.0f);
    // The second ride uses the speed that counted in the test above, so here only the game-over
    // flag can stop the counter.
    session->isGameOver = true;
    Ride(50, 5.0f);
    EXPECT_TRUE(wallReports.empty());
    EXPECT_EQ(walk->wallWalkTime, 0.0f);
}

TEST_F(StuntTest, AirTimeIsReportedOnTheFirstHitWhileAirborne) {
    auto* air = car.object->AddComponent<Airborne>();
    Steps(1);
    EXPECT_EQ(air->main.get(), engine::GameObject::Find("MAIN"));
    air->isAirborne = true;
    air->currentAirTime = 1.25f;
    engine::Collision hit;
    air->OnHit(hit);
    // The first hit moved 1.25 s into the total and cleared the current time, so the second has
    // nothing left to report.
    air->OnHit(hit);
    ASSERT_EQ(airReports.size(), 1u);
    EXPECT_FLOAT_EQ(airReports[0], 1.25f);
    EXPECT_FLOAT_EQ(air->totalAirtime, 1.25f);
    EXPECT_FLOAT_EQ(air->currentAirTime, 0.0f);
    EXPECT_FLOAT_EQ(air->tempElapsed, -1.0f);
}

TEST_F(StuntTest, FinalScoresFoldTheCurrentTimes) {
    auto* air = car.object->AddComponent<Airborne>();
    air->totalAirtime = 2.0f;
    air->currentAirTime = 0.5f;
    EXPECT_FLOAT_EQ(air->getFinalScore(), 2.5f);
    // Asked twice because folding must also clear the current time: 2.0 + 0.5 gives 2.5, and a
    // leftover 0.5 would make the second answer 3.0.
    EXPECT_FLOAT_EQ(air->getFinalScore(), 2.5f);
    auto* wheelie = car.object->AddComponent<WheelieTime>();
    wheelie->totalFrontWheelie = 1.0f;
    wheelie->currentFrontWheelie = 0.5f;
    wheelie->totalRearWheelie = 2.0f;
    wheelie->currentSideWheelie = 0.25f;
    // Front, rear and side all count: 1.0 + 0.5 + 2.0 + 0.25 = 3.75.
    EXPECT_FLOAT_EQ(wheelie->getFinalScore(), 3.75f);
    EXPECT_FLOAT_EQ(wheelie->getFinalScore(), 3.75f);
    EXPECT_TRUE(airReports.empty());
}

} // namespace
