// A session frame with four cars and the ball, drawn by the CPU rasteriser:
// once warm, frames allocate nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "SessionFixture.h"
#include "engine/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "replay/GameSessionPlayer.h"
#include "support/AllocationProbe.h"

namespace {

using SessionFrameAllocationTest = SessionFixture;

TEST_F(SessionFrameAllocationTest, DrawnFramesOfFourCarsAndTheBallAllocateNothingOnceWarm) {
    engine::Screen::SetSize(320, 180);
    engine::RenderBackend::SetCurrent(nullptr);
    engine::RenderSystem::SetEnabled(true);
    for (int i = 0; i < 4; ++i)
        session->CreateCar(0, -1 - i, i == 0, "Dodge_Challenger", {30.0f * static_cast<float>(i), 0.5f, 0.0f}, {},
                           false, "");
    session->CreateBall(0, 0, true);
    session->logicStarted = true;
    Step(300);   // warm-up: starts, the cars settled, their lights on, pools grown

    const long long before = AllocationProbe::TotalAllocations();
    Step(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    // Really drawn: the arena and the cars, not one cleared colour.
    const auto& pixels = engine::ScreenBuffer::Get().pixels();
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](const auto& p) { return !(p == pixels.front()); }));
}

} // namespace
