// Session cars circling on the arena through grass and toggle volumes, drawing off: once warm,
// their steps allocate nothing while the volumes keep reporting entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "support/AllocationProbe.h"
#include "support/DrivingScenes.h"
#include "support/EngineFixture.h"
#include "world/LevelTriggers.h"

namespace {

// Sits on the same object as a trigger volume and counts what enters, which proves that the
// volumes were at work during the measured frames.
class EntryTally : public engine::Behaviour {
public:
    int entries = 0;

protected:
    void OnZoneEnter(engine::Collider*) override { ++entries; }
};

class LevelFrameAllocationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        session = BuildLevelGround(false);
    }
    // Restores the replay flag and drawing, both of which are global and would carry over into
    // other tests.
    void TearDown() override {
        GameManager::IsFullReplay = false;
        engine::RenderSystem::SetEnabled(true);
        EngineFixture::TearDown();
    }
    NetworkRigidbody* MakeCar(int carId, engine::Vector3 at) {
        auto action = session->CreateCar(1, carId, false, "Dodge_Challenger", at, engine::Quaternion::identity(), false, "");
        return action ? action->rigid.get() : nullptr;
    }
    // Makes a trigger box of 6 x 3 x 6 at the given place. Odd numbers become grass and even ones
    // toggle volumes, which also get the renderer they switch.
    EntryTally* Volume(int i, engine::Vector3 at) {
        engine::GameObject* g = engine::GameObject::Create("Volume" + std::to_string(i));
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(6.0f, 3.0f, 6.0f));
        box->SetIsTrigger(true);
        if (i % 2) {
            g->AddComponent<GrassTrigger>();
        } else {
            g->AddComponent<engine::MeshRenderer>();
            g->AddComponent<ToggleObjectTrigger>();
        }
        return g->AddComponent<EntryTally>();
    }

    GameSession* session = nullptr;
};

TEST_F(LevelFrameAllocationTest, CarsCrossingVolumesStepWithoutAllocatingOnceWarm) {
    std::vector<EntryTally*> tallies;
    // Lays the volumes out in two rows of ten, 13 apart in x and 30 in z. Number 13, for instance,
    // has 13 % 10 = 3 and 13 / 10 = 1, so it lands at x = -21, z = -15.
    for (int i = 0; i < 20; ++i)
        tallies.push_back(Volume(i, engine::Vector3(-60.0f + 13.0f * static_cast<float>(i % 10), 1.5f,
                                                    -45.0f + 30.0f * static_cast<float>(i / 10))));
    std::vector<CarControl*> cars;
    for (int i = 0; i < 4; ++i) {
        // The cars start 30 apart along the first row, at x = -45, -15, 15 and 45.
        NetworkRigidbody* car = MakeCar(-1 - i, engine::Vector3(-45.0f + 30.0f * static_cast<float>(i), 0.5f, -45.0f));
        ASSERT_NE(car, nullptr);
        cars.push_back(car->GetComponent<CarControl>());
        ASSERT_NE(cars.back(), nullptr);
    }
    // Sets the inputs anew before every frame, so a constant throttle and steering angle keep the
    // cars circling back through the volumes whatever else writes to the controls.
    const auto drive = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            for (CarControl* car : cars) {
                car->motorInput = 0.6f;
                car->steerInput = 0.4f;
            }
            RunFrames(1, 0.02);
        }
    };
    drive(600);   // warm-up: starts, first lookups and contacts, every volume met at least once

    int entriesBefore = 0;
    for (EntryTally* t : tallies) entriesBefore += t->entries;
    // Read after the tally, directly before the measured frames, so that the test's own work stays
    // out of the difference.
    const long long allocations = AllocationProbe::TotalAllocations();
    // 300 frames are 6 s, half the length of the warm-up.
    drive(300);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - allocations, 0);
    int entries = 0;
    for (EntryTally* t : tallies) entries += t->entries;
    EXPECT_GT(entries, entriesBefore);   // the cars really cross the volumes
}

} // namespace
