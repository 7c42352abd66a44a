/*
 * Drives the time trial on the test track and reads its lap label before and after the start line.
 * The checkpoint manager's start time for the car marks the moment the clock runs; two readings
 * half a second apart must then grow. Text and drawn ink are checked separately, since a label can
 * hold the right words without being drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "GarageStartFixture.h"
#include "ai/BaseCheckpointManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/ui/UILabel.h"
#include "race_view/hud/LapTimesLabel.h"

namespace {

using engine::KeyCode;

class LapTimesPlaythrough : public GarageStartFixture {
protected:
    static engine::UILabel* Label() {
        engine::GameObject* go = Live("LapTimesLabel");
        return go ? go->GetComponent<engine::UILabel>() : nullptr;
    }
    // The label's rectangle on screen, a little grown so its whole ink is inside.
    static PixelRect LabelRect() {
        const PixelRect r = RectOf(Live("LapTimesLabel"));
        // A label at 10, 20 of size 100 by 16 gives 8, 18 and 104 by 20: two pixels more on each
        // side.
        return {r.x - 2, r.y - 2, r.w + 4, r.h + 4};
    }
};

TEST_F(LapTimesPlaythrough, TheTimeTrialOnTheTestTrackShowsTheLapAndItsRunningTime) {
    StartTimeTrialOnTestTrack();
    ASSERT_FALSE(HasFatalFailure());
    Step(2);
    engine::UILabel* label = Label();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Lap 1/3  0:00.00  Best -") << "before the start line";
    EXPECT_NE(label->text().find("Best -"), std::string::npos);
    const PixelRect r = LabelRect();
    ASSERT_GT(r.w, 100) << "on screen";
    EXPECT_LT(r.y + r.h, kHeight / 4) << "at the top, under the clock";
    EXPECT_TRUE(RectHasInk(Frame(), r, kTextInk)) << "the text is drawn";
    KeepShot(Frame(), "BRIMHALT_LAPTIMES_SHOT", "laptimes_before.png");

    Hold(KeyCode::UpArrow);
    auto* manager = engine::FindObjectOfType<BaseCheckpointManager>();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->vehicles->size(), 1u) << "the player's car is timed";
    const engine::Rigidbody* car = manager->vehicles->front().get();
    ASSERT_TRUE(StepUntil([&] { return manager->GetStartTime(car).has_value(); }, 10.0)) << "the car crosses the start volume";
    RunSeconds(0.5);
    const std::string first = label->text();
    RunSeconds(0.5);
    const std::string second = label->text();
    Release(KeyCode::UpArrow);
    // Read half a second after the start, so the seconds must still be 00.
    EXPECT_EQ(first.rfind("Lap 1/3  0:00.", 0), 0u) << first;
    EXPECT_NE(first, second) << "the running time grows";
    // Comparing the strings compares the times, because the digits stand in fixed places:
    // "0:00.50" sorts before "0:01.00".
    EXPECT_LT(first, second);
    EXPECT_TRUE(RectHasInk(Frame(), LabelRect(), kTextInk));
    KeepShot(Frame(), "BRIMHALT_LAPTIMES_SHOT", "laptimes_running.png");
}

} // namespace
