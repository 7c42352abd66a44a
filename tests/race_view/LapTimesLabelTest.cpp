/*
 * Checks the lap label's line of text and the clock format it uses. Checkpoint times are written
 * by hand into the manager's table under the car's instance id, and LapTimesText turns them into
 * one string that is compared whole. The times are set back from the physics clock, so that clock
 * is run forward and read once before the rows are built. A separate test feeds plain seconds to
 * FormatLapClock.
 */
#include <gtest/gtest.h>

#include <string>

#include "ai/BaseCheckpointManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "race_view/hud/LapTimesLabel.h"
#include "support/EngineFixture.h"

namespace {

class LapTimesLabelText : public EngineFixture {};

// The label's text from hand-made records: three checkpoints, three laps, the clock at `now`.
TEST_F(LapTimesLabelText, ShowsTheLapItsRunningTimeTheBestAndTheFinish) {
    engine::Time::SetFixedDeltaTime(0.02f);
    auto* m = engine::GameObject::Create("CheckpointManager")->AddComponent<CheckpointManager>();
    for (int i = 0; i < 3; ++i) m->checkpoints.emplace_back(engine::GameObject::Create("Checkpoint")->AddComponent<engine::BoxCollider>());
    auto* car = engine::GameObject::Create("Car")->AddComponent<engine::Rigidbody>();
    RunFrames(50, 0.02);   // the physics clock at 1 s
    const float now = engine::Time::fixedTime();
    using Laps = std::vector<std::vector<std::optional<float>>>;
    // Each inner list is one lap, with the times at its three checkpoints. In the third row lap
    // one runs from now - 100 to now - 41.1, so the best is 58.9 s and the second lap has been
    // running for 41.1 s. In the last row the total is 200 - 22.9 = 177.1 s, shown as 2:57.10. A
    // row without a start leaves the car out of the table altogether.
    const struct {
        const char* name;
        std::optional<float> start;
        Laps laps;
        const char* text;
    } rows[] = {
        {"not timed yet", std::nullopt, {}, "Lap 1/3  0:00.00  Best -"},
        {"running the first lap", now - 41.27f, {{now - 30.0f}}, "Lap 1/3  0:41.27  Best -"},
        {"the second lap after a best", now - 100.0f, {{now - 90.0f, now - 80.0f, now - 41.1f}}, "Lap 2/3  0:41.10  Best 0:58.90"},
        {"finished", now - 200.0f, {{now - 190.0f, now - 180.0f, now - 141.1f}, {now - 130.0f, now - 120.0f, now - 80.0f},
                                     {now - 70.0f, now - 60.0f, now - 22.9f}},
         "Finished 2:57.10"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m->info.clear();
        if (row.start) m->info[car->GetInstanceID()] = {car, row.start, row.laps};
        EXPECT_EQ(LapTimesText(*m, car), row.text);
    }
    // In another language the words change; right to left the runs come in reverse.
    m->info.clear();
    m->info[car->GetInstanceID()] = {car, rows[2].start, rows[2].laps};
    LapTimesWords words{"Vuelta", "Mejor", "Terminado", false};
    EXPECT_EQ(LapTimesText(*m, car, words), "Vuelta 2/3  0:41.10  Mejor 0:58.90");
    words.rightToLeft = true;
    EXPECT_EQ(LapTimesText(*m, car, words), "0:58.90 Mejor  0:41.10  2/3 Vuelta");
}

// Hundredths are cut off, not rounded: 600.999 gives 10:00.99 and not 10:01.00. A negative time
// shows as zero.
TEST(LapClock, FormatsMinutesSecondsAndHundredths) {
    const std::pair<float, const char*> rows[] = {
        {0.0f, "0:00.00"}, {41.27f, "0:41.27"}, {177.1f, "2:57.10"}, {-3.0f, "0:00.00"}, {600.999f, "10:00.99"}};
    for (const auto& [seconds, text] : rows) EXPECT_EQ(FormatLapClock(seconds), text) << seconds;
}

} // namespace
