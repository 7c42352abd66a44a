// The session car's dial under changing values: once past its first frames, showing speeds
// and revs it has not shown before allocates nothing.
#include <gtest/gtest.h>

#include "content/DrivingScene.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "race_view/hud/speedMeterGUI.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

namespace {

using DialFrameAllocationTest = EngineFixture;

TEST_F(DialFrameAllocationTest, NewDigitsAllocateNothingOnceWarm) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    content::AddRaceCarDial(holder);
    auto* dial = holder->GetComponentInChildren<speedMeterGUI>(true);
    ASSERT_NE(dial, nullptr);
    // Drawing off: the dial's own work is what is counted.
    holder->GetComponentInChildren<engine::Camera>(true)->SetEnabled(false);
    dial->rpmValue = 0;
    dial->speedValue = 0;
    RunFrames(30);   // warm-up at rest: every digit still shows 0

    const long long allocations = AllocationProbe::TotalAllocations();
    for (int frame = 0; frame < 300; ++frame) {
        dial->rpmValue = (frame * 37) % 100;
        dial->speedValue = (frame * 7) % 300;
        RunFrames(1);
    }
    EXPECT_EQ(AllocationProbe::TotalAllocations() - allocations, 0);
}

} // namespace
