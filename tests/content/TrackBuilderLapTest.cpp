// Computer drivers race the catalogue's tracks: three racing-AI cars from the grid, each
// lapping within twice the time the racing line's own speeds give.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/BaseRacingLine.h"
#include "ai/ProRacingAI.h"
#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "content/TestCarAI.h"
#include "content/tracks/CatalogueTracks.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Vector3.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;

// The lap at the line's node speeds: each stretch at the slower of its two ends.
float LineLapTime(BaseRacingLine& line) {
    const auto& nodes = line.nodes();
    float seconds = 0.0f;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const RacingLineNode& a = nodes[i];
        const RacingLineNode& b = nodes[(i + 1) % nodes.size()];
        seconds += Vector3::Distance(a.position, b.position) / std::max(1.0f, std::min(a.maxSpeed, b.maxSpeed));
    }
    return seconds;
}

class TrackBuilderLapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(kStep);
        engine::RenderSystem::SetEnabled(false);   // nothing here looks at the picture
    }
    void TearDown() override {
        engine::RenderSystem::SetEnabled(true);
        EngineFixture::TearDown();
    }
};

TEST_F(TrackBuilderLapTest, ThreeComputerDriversEachLapWithinTwiceTheLinesTime) {
    content::RegisterTestCarAITemplate();
    for (const auto& track : content::tracks::CatalogueTracks()) {
        SCOPED_TRACE(track.spec.name);
        content::tracks::RegisterTrackScene(track.spec, track.scenery);
        engine::SceneManager::LoadScene(track.spec.name);
        RunFrames(1, kStep);
        auto* line = engine::GameObject::Find("RacingLine")->GetComponent<BaseRacingLine>();
        ASSERT_TRUE(line);
        const float lineLap = LineLapTime(*line);
        const auto spawns = content::tracks::TrackSpawns(track.spec);
        std::vector<AI4UlvekVehiclePhysics*> drivers;
        for (int i = 1; i <= 3; ++i)
            drivers.push_back(content::BuildTestCarAI(spawns[static_cast<std::size_t>(i)].position, spawns[static_cast<std::size_t>(i)].rotation, {false})
                                  ->GetComponent<AI4UlvekVehiclePhysics>());
        // A lap is timed from a car's first crossing of the start line to its next.
        std::vector<int> firstCrossing(drivers.size(), -1), lapSteps(drivers.size(), -1);
        const int limit = static_cast<int>(3.0f * 2.0f * lineLap / kStep) + 1500;
        for (int step = 0; step < limit; ++step) {
            RunFrames(1, kStep);
            bool all = true;
            for (std::size_t c = 0; c < drivers.size(); ++c) {
                const int lap = drivers[c]->AI.lapNumber();
                if (lap >= 1 && firstCrossing[c] < 0) firstCrossing[c] = step;
                if (lap >= 2 && lapSteps[c] < 0) lapSteps[c] = step - firstCrossing[c];
                all = all && lapSteps[c] >= 0;
            }
            if (all) break;
        }
        for (std::size_t c = 0; c < drivers.size(); ++c) {
            ASSERT_GE(lapSteps[c], 0) << "car " << c << " did not lap";
            const float seconds = static_cast<float>(lapSteps[c]) * kStep;
            EXPECT_LT(seconds, 2.0f * lineLap) << "car " << c;
        }
    }
}

} // namespace
