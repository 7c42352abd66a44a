// Contacts and trigger overlaps that grow after warm-up (bodies landing one after another, a
// zone they fall through) are collected and sent without a heap allocation.
#include "engine/Behaviour.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

using engine::Vector3;

namespace {

// Counts what reaches its object, allocating nothing.
class EventTally : public engine::Behaviour {
public:
    int hits = 0, stays = 0, zones = 0, contacts = 0;

protected:
    void OnHit(const engine::Collision& c) override {
        ++hits;
        contacts += c.contactCount();
    }
    void OnHitStay(const engine::Collision& c) override {
        ++stays;
        contacts += c.contactCount();
    }
    void OnZoneEnter(engine::Collider*) override { ++zones; }
};

class PhysicsEventAllocationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
    }
    engine::GameObject* Box(const char* name, Vector3 at, Vector3 size) {
        auto* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }
};

TEST_F(PhysicsEventAllocationTest, GrowingContactsAndZonesAllocateNothingOnceWarm) {
    auto* ground = Box("ground", Vector3(0, -0.5f, 0), Vector3(60, 1, 60))->AddComponent<EventTally>();
    auto* zone = Box("zone", Vector3(0, 3, 0), Vector3(50, 2, 50));
    zone->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* zoneTally = zone->AddComponent<EventTally>();
    // Forty boxes over the ground, each higher than the last: they land over about four
    // seconds, so the contacts of a step keep growing well after the first lands.
    for (int i = 0; i < 40; ++i) {
        const float x = -18.0f + 6.0f * static_cast<float>(i % 7);
        const float z = -18.0f + 6.0f * static_cast<float>(i / 7);
        auto* body = Box("crate", Vector3(x, 5.0f + 2.0f * static_cast<float>(i), z), Vector3(1, 1, 1));
        body->AddComponent<engine::Rigidbody>();
    }
    RunFrames(80, 0.02);   // warm-up: the first crates through the zone and on the ground
    ASSERT_GT(ground->hits, 0);
    const int landedBefore = ground->hits;

    const long long before = AllocationProbe::TotalAllocations();
    RunFrames(300, 0.02);
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_GE(ground->hits - landedBefore, 30);   // most crates land in the counted frames
    EXPECT_GE(zoneTally->zones, 40);
    EXPECT_GT(ground->contacts, 40 * 4);
}

} // namespace
