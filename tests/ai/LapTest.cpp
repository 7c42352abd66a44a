#include <cmath>
#include <cstring>
#include <vector>

#include "TrackFixture.h"
#include "ai/BaseRacingLine.h"
#include "car/vehicle/UlvekCarControl.h"
#include "engine/Engine.h"

using engine::Vector3;

namespace {

class LapTest : public TrackFixture {
protected:
    // Steps until three laps are done (or the limit); checks the walls every step.
    int ThreeLaps(const AICar& car, float& widest) {
        widest = 0.0f;
        int steps = 0;
        while (car.ai().lapNumber() < 3 && steps < 4000) {
            Steps(1);
            ++steps;
            widest = std::fmax(widest, car.ai().racingLineDistance());
        }
        return steps;
    }

    struct Sample {
        Vector3 position;
        float trackPercentage;
        int lapNumber;
        bool operator==(const Sample& o) const {
            return std::memcmp(&position, &o.position, sizeof position) == 0 &&
                   std::memcmp(&trackPercentage, &o.trackPercentage, sizeof trackPercentage) == 0 && lapNumber == o.lapNumber;
        }
    };

    // Every 50th step of a 3-lap run of `count` cars spread along the scene's line.
    std::vector<Sample> Record(int count) {
        std::vector<AICar> cars;
        for (int i = 0; i < count; ++i) {
            if (i == 0) {
                cars.push_back(SpawnAtStart({false}));
                continue;
            }
            BaseRacingLine* line = engine::GameObject::Find("RacingLine")->GetComponent<BaseRacingLine>();
            const RacingLineNode n = line->GetNode(0.25f * static_cast<float>(i));
            cars.push_back(SpawnAt(n.position + Vector3(0, 0.5f, 0), n.rotation, {false}));
        }
        std::vector<Sample> samples;
        for (int step = 0; step < 2900; ++step) {
            Steps(1);
            if (step % 50 == 0)
                for (const AICar& c : cars) samples.push_back({c.position(), c.ai().trackPercentage(), c.ai().lapNumber()});
        }
        return samples;
    }
};

// The regression band was fixed once from this car on this circuit: 2,816 steps for
// three laps from a standing start (56.3 s), never farther than 5.2 m from the line.
TEST_F(LapTest, ThreeCleanLapsFromTheTrackFileAndFromTheScene) {
    for (bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "track file" : "scene line");
        LoadTrack();
        AICar car = SpawnAtStart({fromFile});
        ASSERT_NE(car.ai().racingLine(), nullptr);
        // A line read from a file holds its node speeds' control points one rebuild behind.
        if (fromFile) car.ai().racingLine()->ApplyChanges();
        EXPECT_EQ(car.ai().racingLine()->gameObject()->name(), fromFile ? "TestTrack" : "RacingLine");
        float widest = 0.0f;
        const int steps = ThreeLaps(car, widest);
        EXPECT_EQ(car.ai().lapNumber(), 3);
        EXPECT_GT(steps, 2760);
        EXPECT_LT(steps, 2870);
        EXPECT_LT(widest, 6.0f);   // inside the borders, far from the 10 m walls
        EXPECT_EQ(car.ai().wrongWayCount(), 0);
    }
}

TEST_F(LapTest, CarPushingIntoAWallIsPutBackOnTheLine) {
    BaseRacingLine* line = engine::GameObject::Find("RacingLine")->GetComponent<BaseRacingLine>();
    const RacingLineNode n = line->GetNode(0.4f);
    // Square across the line, 3 m short of the right wall, pushing into it.
    const engine::Quaternion across = n.rotation * engine::Quaternion::AngleAxis(90.0f, Vector3::up());
    AICar car = SpawnAt(n.GetRightWallPosition() - (n.rotation * Vector3::right()) * 3.0f + Vector3(0, 0.5f, 0), across);
    car.driver->applyInput = false;
    auto* control = car.object->GetComponent<UlvekCarControl>();
    control->motorInput = 1.0f;
    int respawnedAt = -1;
    for (int step = 0; step < 600 && respawnedAt < 0; ++step) {
        const float before = car.ai().TimeStuck();
        Steps(1);
        if (before > 2.9f && car.ai().TimeStuck() == 0.0f) respawnedAt = step;
    }
    ASSERT_GT(respawnedAt, 150);   // at least timeStuckTillRespawn of standing still
    const Vector3 offset = car.position() - n.position;
    EXPECT_LT(std::hypot(offset.x, offset.z), 1.5f);
    Steps(1);
    EXPECT_LT(car.ai().racingLineDistance(), 1.5f);
}

TEST_F(LapTest, RunsAreBitIdenticalAcrossReloadsAndARebuiltEngine) {
    for (int count : {1, 4}) {
        SCOPED_TRACE(count);
        LoadTrack();
        const std::vector<Sample> first = Record(count);
        LoadTrack();
        const std::vector<Sample> second = Record(count);
        engine::Engine::Shutdown();
        clock = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        content::RegisterTestTrackScene();
        LoadTrack();
        const std::vector<Sample> rebuilt = Record(count);
        ASSERT_EQ(first.size(), second.size());
        EXPECT_TRUE(first == second);
        EXPECT_TRUE(first == rebuilt);
        EXPECT_EQ(first[first.size() - static_cast<std::size_t>(count)].lapNumber, 3);   // the car from the start
    }
}

} // namespace
