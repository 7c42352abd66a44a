/*
 * Clicks from the main menu through to a running time trial. A failed ASSERT leaves only this
 * function, so a caller that must stop has to check for a fatal failure.
 */
#include "support/PlaythroughFixture.h"

void PlaythroughFixture::StartTimeTrialOnTestTrack() {
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("time"); }, 5.0));
    RunSeconds(0.5);
    // One click need not bring the track up, so it is repeated, with a pause, until the track
    // shows.
    for (int i = 0; i < 4 && !Shown("TestTrack"); ++i) {
        ASSERT_TRUE(ClickObject("time"));
        RunSeconds(0.6);
    }
    for (int click = 0; click < 3 && Shown("TestTrack"); ++click) {
        ASSERT_TRUE(ClickObject("TestTrack"));
        RunSeconds(0.5);
    }
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0)) << ActiveScene();
    RunSeconds(0.7);   // the shutter opens
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
}
