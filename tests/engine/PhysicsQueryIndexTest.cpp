// Ray queries over a world of many static boxes (enough for the broadphase's query index),
// some of them triggers, and kinematic bodies, while boxes move, leave and arrive between
// steps: every nearest hit is the one an exact test over all boxes finds.
#include <cmath>
#include <random>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using engine::BoxCollider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

namespace {

struct PlacedBox {
    BoxCollider* collider = nullptr;
    Vector3 centre, half;
    bool trigger = false;
};

// Where the ray enters the box, or a negative number for a miss (a ray starting inside a box
// does not hit it).
float Entry(const PlacedBox& b, Vector3 from, Vector3 dir, float length) {
    bool inside = true;
    for (int i = 0; i < 3; ++i) inside = inside && std::fabs(from[i] - b.centre[i]) <= b.half[i];
    if (inside) return -1.0f;
    float t0 = 0.0f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        const float lo = b.centre[i] - b.half[i], hi = b.centre[i] + b.half[i];
        if (std::fabs(dir[i]) < 1e-9f) {
            if (from[i] < lo || from[i] > hi) return -1.0f;
            continue;
        }
        float a = (lo - from[i]) / dir[i], c = (hi - from[i]) / dir[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return -1.0f;
    }
    return t0;
}

class PhysicsQueryIndexTest : public EngineFixture {
protected:
    std::mt19937 random{59};
    std::vector<PlacedBox> boxes;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    void Place(PlacedBox& b) {
        b.centre = Vector3(Uniform(-60, 60), Uniform(0, 4), Uniform(-60, 60));
        b.collider->transform()->SetPosition(b.centre);
    }
    void Add(bool trigger, bool body) {
        PlacedBox b;
        b.collider = engine::GameObject::Create("box")->AddComponent<BoxCollider>();
        b.trigger = trigger;
        b.half = Vector3(Uniform(0.3f, 4), Uniform(0.2f, 2), Uniform(0.3f, 4));
        Place(b);
        b.collider->SetSize(b.half * 2.0f);
        b.collider->SetIsTrigger(trigger);
        if (body) b.collider->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        boxes.push_back(b);
    }

    // Each ray's nearest hit against the exact answer; how many rays hit something.
    int CheckRays(int count, bool triggers) {
        int hits = 0;
        for (int i = 0; i < count; ++i) {
            const bool shortRay = i % 2 == 0;
            const Vector3 from(Uniform(-65, 65), shortRay ? Uniform(0, 6) : 8.0f, Uniform(-65, 65));
            const Vector3 dir = shortRay ? Vector3(Uniform(-0.1f, 0.1f), -1, Uniform(-0.1f, 0.1f)).normalized()
                                         : Vector3(Uniform(-1, 1), Uniform(-0.3f, -0.05f), Uniform(-1, 1)).normalized();
            const float length = shortRay ? 1.5f : 80.0f;
            const PlacedBox* expected = nullptr;
            float nearest = length;
            for (const PlacedBox& b : boxes) {
                if (b.trigger && !triggers) continue;
                const float t = Entry(b, from, dir, length);
                if (t >= 0.0f && (!expected || t < nearest)) {
                    expected = &b;
                    nearest = t;
                }
            }
            RaycastHit hit;
            const QueryTriggerInteraction q = triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
            const bool found = Physics::Raycast(from, dir, hit, length, Physics::AllLayers, q);
            EXPECT_EQ(found, expected != nullptr) << "ray " << i;
            if (!found || !expected) continue;
            ++hits;
            EXPECT_EQ(hit.collider.get(), expected->collider) << "ray " << i;
            EXPECT_NEAR(hit.distance, nearest, 1e-3f) << "ray " << i;
        }
        return hits;
    }
};

TEST_F(PhysicsQueryIndexTest, NearestHitsStayExactWhileBoxesMoveLeaveAndArrive) {
    PlacedBox ground;   // larger than any tree node should be
    ground.collider = engine::GameObject::Create("ground")->AddComponent<BoxCollider>();
    ground.centre = Vector3(0, -0.5f, 0);
    ground.half = Vector3(100, 0.5f, 100);
    ground.collider->transform()->SetPosition(ground.centre);
    ground.collider->SetSize(ground.half * 2.0f);
    boxes.push_back(ground);
    for (int i = 0; i < 160; ++i) Add(i % 5 == 0, false);
    for (int i = 0; i < 12; ++i) Add(false, true);
    RunFrames(1, 0.02);
    int hits = CheckRays(300, false) + CheckRays(300, true);
    for (int round = 0; round < 12; ++round) {
        for (int k = 0; k < 6; ++k) Place(boxes[1 + random() % (boxes.size() - 1)]);   // statics and bodies moved
        for (int k = 0; k < 3; ++k) {                                           // some leave
            const std::size_t i = 1 + random() % (boxes.size() - 1);
            engine::DestroyImmediate(boxes[i].collider->gameObject());
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (int k = 0; k < 4; ++k) Add(k == 0, k == 1);                        // and others arrive
        RunFrames(1, 0.02);
        hits += CheckRays(100, round % 2 == 0);
    }
    EXPECT_GT(hits, 300);   // the rays really meet boxes
}

} // namespace
