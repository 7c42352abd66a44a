#pragma once
// A fresh engine per test, on a manual clock, with the log captured.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Time.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each frame advances the real clock by dt first.
    void RunFrames(int frames, double dt = 1.0 / 60.0);
    void RunSeconds(double seconds, double dt = 1.0 / 60.0);
    // Game-time seconds at the current time scale (which must be above 0).
    void RunGameSeconds(double seconds, double dt = 1.0 / 60.0);
    // Frames are drawn when the screen is read after them (ScreenBuffer::Get), not as they
    // end; tests of drawing itself (render textures, geometry built while drawing, a screen
    // reference kept across frames) have each frame drawn as it ends, as in the game.
    static void DrawEveryFrame();

    std::shared_ptr<engine::ManualClock> clock;
    LogCapture log;
    std::unique_ptr<TempDir> data;     // the persistent data folder of this test
};
