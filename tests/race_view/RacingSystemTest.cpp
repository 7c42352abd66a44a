// The lap race: the hold at the grid, the clock, order, wrong-way fines, the finish and its
// score; the measuring driver on the player's car never drives it.
#include <gtest/gtest.h>

#include <vector>

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "garage/ForwardOnCollision.h"
#include "race_view/challenges/CarSpeedFines.h"
#include "race_view/challenges/LapRaceWiring.h"
#include "race_view/challenges/RacingSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Counts the finish messages it receives.
class FinishCounter : public engine::Behaviour {
public:
    // Registered by name, since the race sends its finish as a message and knows nothing of this
    // class.
    FinishCounter() { RegisterMessage("RaceIsFinished", &FinishCounter::RaceIsFinished); }
    void RaceIsFinished() { ++count; }
    int count = 0;
};

class RacingSystemTest : public EngineFixture {
protected:
    static GameObject* Car(const char* name, bool driver) {
        GameObject* car = GameObject::Create(name);
        // There is no ground in most of these tests, so without this the cars would fall during
        // the run.
        car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        car->AddComponent<UlvekCarControl>();
        if (driver) car->AddComponent<AI4UlvekVehiclePhysics>();
        return car;
    }
    RacingSystem* Race(int laps) {
        auto* race = GameObject::Create("racingSystem")->AddComponent<RacingSystem>();
        race->requiredLapNumber = laps;
        return race;
    }
};

TEST_F(RacingSystemTest, ScoreAndOrderFollowTheirRules) {
    // The rows fit 10000 for each car beaten, plus 10000, less 10 a second and the fines. The
    // winner gets 30000 + 10000 - 1000 = 39000. The last car gets 10000 - 612.5 for its 61.25 s
    // and loses 330 more for its fines, which makes 9057.5, cut to 9057.
    struct ScoreCase { int cars, order, speed, wrongWay, out; float time; float score; };
    const std::vector<ScoreCase> scores = {
        {4, 1, 0, 0, 0, 100.0f, 39000.0f},                 // won in 100 s, clean
        {4, 4, 2, 1, 3, 61.25f, 9057.0f},   // last and fined: 9057.5, the fraction dropped
        {1, 1, 0, 0, 0, 0.0f, 10000.0f},
    };
    for (const ScoreCase& c : scores)
        EXPECT_FLOAT_EQ(RacingSystem::Score(c.cars, c.order, c.speed, c.wrongWay, c.out, c.time), c.score) << c.order;
    struct OrderCase { std::vector<float> progress; float mine; int order; };
    // Order is one more than the number of cars further on: 1.2 is the highest of three and comes
    // first, 0.1 has two ahead and comes third.
    const std::vector<OrderCase> orders = {{{0.5f, 1.2f, 0.9f}, 1.2f, 1}, {{0.5f, 1.2f, 0.1f}, 0.1f, 3}, {{0.3f}, 0.3f, 1}};
    for (OrderCase c : orders) EXPECT_EQ(RacingSystem::OrderOf(c.progress, c.mine), c.order) << c.mine;
}

TEST_F(RacingSystemTest, ReversingSixStepsIsOneWrongWayFineUntilTheCarDrivesForwardAgain) {
    RacingSystem* race = Race(3);
    float p = 0.5f;
    // The first call only sets the progress that the next ones are compared with. Five steps back
    // are let pass and the sixth raises the fine.
    race->WatchWrongWay(p);
    for (int i = 0; i < 5; ++i) race->WatchWrongWay(p -= 0.01f);
    EXPECT_FALSE(race->isInWrongWay);
    race->WatchWrongWay(p -= 0.01f);
    EXPECT_TRUE(race->isInWrongWay);
    // Going on backwards adds no second fine while the first still stands.
    for (int i = 0; i < 20; ++i) race->WatchWrongWay(p -= 0.01f);
    race->WatchWrongWay(p);   // standing still keeps the count
    EXPECT_EQ(race->wrongWayFinesNumber, 1);
    // A single step forward clears the state and the count, so a new fine takes six full steps
    // back again.
    race->WatchWrongWay(p += 0.01f);
    EXPECT_FALSE(race->isInWrongWay);
    for (int i = 0; i < 6; ++i) race->WatchWrongWay(p -= 0.01f);
    EXPECT_EQ(race->wrongWayFinesNumber, 2);
}

TEST_F(RacingSystemTest, CarsWaitThreeSecondsAndTheClockRunsFromFour) {
    RacingSystem* race = Race(3);
    GameObject* player = Car("Player", true);
    GameObject* ai = Car("Computer", true);
    race->CarObject(player);
    race->AddAiCar(ai);
    race->AddAiCar(ai);   // once
    EXPECT_EQ(race->aiCars.size(), 1u);
    // The checks fall at 2.9 s and 3.1 s, on either side of the release at three seconds. The last
    // one falls at 4.6 s, and the clock, which starts at four, must then read about 0.6.
    RunGameSeconds(2.9);
    EXPECT_FALSE(race->raceStarted);
    // The cars are held by disabling their control component, the player's and the computer's
    // alike.
    EXPECT_FALSE(player->GetComponent<UlvekCarControl>()->enabled());
    EXPECT_FALSE(ai->GetComponent<UlvekCarControl>()->enabled());
    RunGameSeconds(0.2);
    EXPECT_TRUE(race->raceStarted);
    EXPECT_TRUE(player->GetComponent<UlvekCarControl>()->enabled());
    EXPECT_TRUE(ai->GetComponent<UlvekCarControl>()->enabled());
    EXPECT_FLOAT_EQ(race->raceTime, 0.0f);
    RunGameSeconds(1.5);
    EXPECT_NEAR(race->raceTime, 0.6f, 0.05f);
}

TEST_F(RacingSystemTest, TheFinishHidesTheRaceLabelsTellsTheHudOnceAndStopsFinishedDrivers) {
    RacingSystem* race = Race(0);   // every driver is past zero laps at once
    GameObject* labels = GameObject::Create("Labels");
    race->disableAtFinish.emplace_back(labels);
    GameObject* hud = GameObject::Create("racingHUD");
    // The HUD object is made a child of the race, which is how the finish message finds it.
    hud->transform()->SetParent(race->transform(), false);
    auto* counter = hud->AddComponent<FinishCounter>();
    GameObject* player = Car("Player", true);
    // Two fines recorded beforehand. They must turn up in the final count and cost 100 points
    // each.
    player->AddComponent<CarSpeedFines>()->fines = {{50.0f}, {60.0f}};
    GameObject* ai = Car("Computer", true);
    race->CarObject(player);
    race->AddAiCar(ai);
    RunFrames(30);
    EXPECT_TRUE(race->raceFinished);
    EXPECT_FALSE(labels->activeSelf());
    // The race has been over for many of the 30 frames by now, so a count of one shows that the
    // message is not repeated.
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(ai->GetComponent<AI4UlvekVehiclePhysics>()->enabled());
    EXPECT_EQ(race->finalSpeedFinesCount, 2);
    // Either car may come first, so the expected score uses the order the race settled on: 19800
    // for first place, 9800 for second. There is no time term, because the clock has not started
    // yet.
    EXPECT_FLOAT_EQ(race->finalScore, 10000.0f * static_cast<float>(2 - race->finalOrder) + 10000.0f - 200.0f);
}

TEST_F(RacingSystemTest, WithoutACarControlTheRaceLogsAndNeverFinishes) {
    DebugLogCapture debug;
    // Zero laps would end the race at once for a proper car, so the missing control is the only
    // thing that can hold the finish back.
    RacingSystem* race = Race(0);
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    race->CarObject(bare);
    RunFrames(10);
    EXPECT_TRUE(debug.Has("Car Control is null"));
    EXPECT_FALSE(race->raceFinished);
}

TEST_F(RacingSystemTest, TheMeasuringDriverNeverMovesThePlayersCar) {
    content::BuildTestArena();
    GameObject* car = content::BuildTestCar(Vector3(0.0f, 0.5f, 0.0f));
    car->AddComponent<OutOfRoadChecking>();
    RacingSystem* race = Race(3);
    race->CarObject(car);
    auto* wiring = race->gameObject()->AddComponent<LapRaceWiring>();
    // The wiring needs to know its race before the first frame runs. The test never adds a driver
    // itself, so the one it looks for below comes from the code it exercises.
    wiring->race = race;
    RunGameSeconds(1.0);
    auto* driver = car->GetComponent<AI4UlvekVehiclePhysics>();
    ASSERT_TRUE(driver);
    // With applyInput off the driver only follows the car's progress and leaves the controls
    // alone.
    EXPECT_FALSE(driver->applyInput);
    EXPECT_EQ(race->mainCarAi.get(), driver);
    // Taken after a second, so the car's settling from its starting height of 0.5 is not counted
    // as movement.
    const Vector3 before = car->transform()->position();
    // Five more seconds run well past the three second hold, so the car stands still because
    // nothing drives it and not because its control is disabled.
    RunGameSeconds(5.0);
    auto* control = car->GetComponent<UlvekCarControl>();
    EXPECT_FLOAT_EQ(control->motorInput, 0.0f);
    EXPECT_FLOAT_EQ(control->steerInput, 0.0f);
    EXPECT_LT((car->transform()->position() - before).magnitude(), 0.2f);
    EXPECT_EQ(car->GetComponents<AI4UlvekVehiclePhysics>().size(), 1u);
}

} // namespace
