#include <gtest/gtest.h>

#include <string>

#include "TrackFixture.h"
#include "ai/BaseCheckpointManager.h"
#include "ai/BaseRacingLine.h"
#include "engine/ui/UILabel.h"
#include "race_view/hud/LapTimesLabel.h"

namespace {

class LapTimesOnTestTrack : public TrackFixture {};

// The AI test car laps the circuit through the scene's start volume and checkpoints; the HUD
// label follows it.
TEST_F(LapTimesOnTestTrack, TheAICarsFirstLapIsTimedAndShownAsTheBest) {
    auto* manager = engine::FindObjectOfType<BaseCheckpointManager>();
    auto* label = engine::FindObjectOfType<LapTimesLabel>();
    ASSERT_TRUE(manager && label && label->label);
    EXPECT_EQ(manager->laps, 3);
    EXPECT_EQ(manager->checkpoints.size(), 3u);
    AICar car = SpawnAtStart();
    car.ai().racingLine()->ApplyChanges();   // the file's node speeds, as the lap tests drive them
    label->timed = car.body;   // the label times this car instead of the session's player
    manager->vehicles->emplace_back(car.body);
    manager->Reset();
    Steps(2);
    EXPECT_EQ(label->label->text(), "Lap 1/3  0:00.00  Best -");
    int steps = 0;
    while (manager->GetLastCompletedLap(car.body) < 0 && steps < 1500) {
        Steps(1);
        ++steps;
    }
    ASSERT_EQ(manager->GetLastCompletedLap(car.body), 0) << "a lap within the trial's 30 s";
    const std::optional<float> lap = manager->GetLapTime(car.body, 0);
    ASSERT_TRUE(lap);
    EXPECT_GT(*lap, 15.0f);
    EXPECT_LT(*lap, 25.0f);
    Steps(1);
    const std::string text = label->label->text();
    EXPECT_EQ(text.rfind("Lap 2/3  ", 0), 0u) << text;
    EXPECT_NE(text.find("Best " + FormatLapClock(*lap)), std::string::npos) << text;
}

} // namespace
