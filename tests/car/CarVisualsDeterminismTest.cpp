/*
 * Drives the same scripted drift in two freshly built worlds and requires identical results down
 * to the bit. Run copies the per-frame values, skid marks and one-shot count into a Trace, which
 * outlives the world it came from. Rebuild must come between the runs, since it brings back the
 * starting scene and the random seed.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "CarVisualsFixture.h"
#include "engine/Engine.h"

using engine::Vector3;

namespace {

class CarVisualsDeterminismTest : public CarVisualsFixture {
protected:
    struct Trace {
        std::vector<float> values;   // per frame: four spins, engine RPM, skid sum
        std::vector<markSection> marks;
        int numMarks = 0;
        int oneShots = 0;
    };

    // 20 s of scripted drifting: throttle, full lock with bursts of handbrake, counter-steer.
    Trace Run() {
        VisualCar car = SpawnVisual();
        Trace trace;
        for (int step = 0; step < 1000; ++step) {
            UlvekCarControl* c = car.control;
            // Throttle is full for 180 of every 250 steps, the handbrake is on for steps 101 to
            // 119 of every 120, and after 100 straight steps the steering swings through a full
            // cycle in about 419 steps.
            c->motorInput = step % 250 < 180 ? 1.0f : 0.3f;
            c->steerInput = step < 100 ? 0.0f : std::sin(static_cast<float>(step) * 0.015f);
            c->handbrakeInput = step % 120 > 100 ? 1.0f : 0.0f;
            Steps(1);
            const CarVisuals& v = *car.visuals;
            for (float x : {v.spinRateFL, v.spinRateFR, v.spinRateRL, v.spinRateRR, car.sound->engineRPM, v.skidSumValue})
                trace.values.push_back(x);
        }
        trace.marks = groundMarks()->skidmarks;
        trace.numMarks = groundMarks()->numMarks;
        trace.oneShots = car.sound->oneShotsStarted();
        return trace;
    }

    void Rebuild() {
        TearDown();
        SetUp();
    }
};

TEST_F(CarVisualsDeterminismTest, ATwentySecondDriftGivesTheSameBitsTwice) {
    const Trace first = Run();
    Rebuild();
    const Trace second = Run();
    ASSERT_EQ(first.values.size(), second.values.size());
    // Comparing bytes is stricter than comparing floats: 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(first.values.data(), second.values.data(), first.values.size() * sizeof(float)), 0);
    EXPECT_EQ(first.numMarks, second.numMarks);
    ASSERT_EQ(first.marks.size(), second.marks.size());
    for (std::size_t i = 0; i < first.marks.size(); ++i) {
        const markSection& a = first.marks[i];
        const markSection& b = second.marks[i];
        // Fields are compared one by one, so padding bytes within a section cannot cause a false
        // mismatch.
        ASSERT_EQ(std::memcmp(&a.pos, &b.pos, sizeof(Vector3)), 0) << i;
        ASSERT_EQ(std::memcmp(&a.posl, &b.posl, sizeof(Vector3)), 0) << i;
        ASSERT_EQ(std::memcmp(&a.intensity, &b.intensity, sizeof(float)), 0) << i;
        ASSERT_EQ(a.lastIndex, b.lastIndex) << i;
    }
    EXPECT_EQ(first.oneShots, second.oneShots);
    // It really drifted: marks were laid and the engine left idle.
    EXPECT_GT(first.numMarks, 100);
    float maxRpm = 0.0f;
    // Six values are stored per frame and engine RPM is the fifth, so it sits at 4, 10, 16 and so
    // on.
    for (std::size_t i = 4; i < first.values.size(); i += 6) maxRpm = std::max(maxRpm, first.values[i]);
    EXPECT_GT(maxRpm, 2000.0f);
}

} // namespace
