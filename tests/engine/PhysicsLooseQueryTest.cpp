// Ray queries against many moving bodies (the objects the broadphase's query index keeps
// apart from its tree of static ones): bodies moved between steps, moved and pushed with
// Physics::SyncTransforms between queries of one step, added, removed, falling and coming to
// rest. Every nearest hit is the one an exact test over all boxes finds.
#include <algorithm>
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
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Vector3;

namespace {

struct MovingBox {
    BoxCollider* collider = nullptr;
    Rigidbody* body = nullptr;   // null for a static box
    Vector3 half;
    Vector3 Centre() const { return collider->transform()->position(); }
};

// Where the ray enters the box, or a negative number for a miss (a ray starting inside a box
// does not hit it).
float LooseEntry(const MovingBox& b, Vector3 from, Vector3 dir, float length) {
    const Vector3 c = b.Centre();
    bool inside = true;
    for (int i = 0; i < 3; ++i) inside = inside && std::fabs(from[i] - c[i]) <= b.half[i];
    if (inside) return -1.0f;
    float t0 = 0.0f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        const float lo = c[i] - b.half[i], hi = c[i] + b.half[i];
        if (std::fabs(dir[i]) < 1e-9f) {
            if (from[i] < lo || from[i] > hi) return -1.0f;
            continue;
        }
        float a = (lo - from[i]) / dir[i], e = (hi - from[i]) / dir[i];
        if (a > e) std::swap(a, e);
        t0 = std::max(t0, a);
        t1 = std::min(t1, e);
        if (t0 > t1) return -1.0f;
    }
    return t0;
}

class PhysicsLooseQueryTest : public EngineFixture {
protected:
    std::mt19937 random{591};
    std::vector<MovingBox> boxes;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    Vector3 Somewhere(float lowest) { return Vector3(Uniform(-25, 25), Uniform(lowest, 5), Uniform(-25, 25)); }

    // kinematic: moved by game code; otherwise falling (rotation held, so its box stays square).
    MovingBox& Add(bool hasBody, bool kinematic) {
        MovingBox b;
        b.collider = engine::GameObject::Create("box")->AddComponent<BoxCollider>();
        b.half = Vector3(Uniform(0.3f, 2), Uniform(0.2f, 1), Uniform(0.3f, 2));
        b.collider->transform()->SetPosition(Somewhere(b.half.y + 0.2f));
        b.collider->SetSize(b.half * 2.0f);
        if (hasBody) {
            b.body = b.collider->gameObject()->AddComponent<Rigidbody>();
            b.body->SetIsKinematic(kinematic);
            if (!kinematic) b.body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        }
        boxes.push_back(b);
        return boxes.back();
    }
    void MoveKinematic(int count) {
        for (int k = 0; k < count; ++k) {
            MovingBox& b = boxes[random() % boxes.size()];
            if (b.body && b.body->isKinematic()) b.collider->transform()->SetPosition(Somewhere(b.half.y + 0.2f));
        }
    }

    int CheckLooseRays(int count) {
        int hits = 0;
        for (int i = 0; i < count; ++i) {
            const bool shortRay = i % 2 == 0;
            const Vector3 from(Uniform(-28, 28), shortRay ? Uniform(0, 7) : 9.0f, Uniform(-28, 28));
            const Vector3 dir = shortRay ? Vector3(Uniform(-0.1f, 0.1f), -1, Uniform(-0.1f, 0.1f)).normalized()
                                         : Vector3(Uniform(-1, 1), Uniform(-0.4f, -0.05f), Uniform(-1, 1)).normalized();
            const float length = shortRay ? 1.8f : 60.0f;
            const MovingBox* expected = nullptr;
            float nearest = length;
            for (const MovingBox& b : boxes) {
                const float t = LooseEntry(b, from, dir, length);
                if (t >= 0.0f && (!expected || t < nearest)) {
                    expected = &b;
                    nearest = t;
                }
            }
            RaycastHit hit;
            const bool found = Physics::Raycast(from, dir, hit, length);
            EXPECT_EQ(found, expected != nullptr) << "ray " << i;
            if (!found || !expected) continue;
            ++hits;
            EXPECT_EQ(hit.collider.get(), expected->collider) << "ray " << i;
            EXPECT_NEAR(hit.distance, nearest, 2e-3f) << "ray " << i;
        }
        return hits;
    }
};

TEST_F(PhysicsLooseQueryTest, NearestHitsStayExactAsBodiesMoveArriveLeaveAndSettle) {
    MovingBox ground;
    ground.collider = engine::GameObject::Create("ground")->AddComponent<BoxCollider>();
    ground.half = Vector3(60, 0.5f, 60);
    ground.collider->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground.collider->SetSize(ground.half * 2.0f);
    boxes.push_back(ground);
    for (int i = 0; i < 24; ++i) Add(false, false);
    for (int i = 0; i < 30; ++i) Add(true, true);
    for (int i = 0; i < 10; ++i) Add(true, false);
    RunFrames(1, 0.02);
    int hits = CheckLooseRays(200);
    for (int frame = 0; frame < 60; ++frame) {
        MoveKinematic(8);   // seen at the next step
        RunFrames(1, 0.02);
        hits += CheckLooseRays(40);
        MoveKinematic(6);   // seen at once
        Physics::SyncTransforms();
        hits += CheckLooseRays(40);
        if (frame % 10 == 3) {   // one leaves, two arrive
            const std::size_t i = 25 + random() % (boxes.size() - 25);
            engine::DestroyImmediate(boxes[i].collider->gameObject());
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            Add(true, true);
            Add(true, false);
        }
        if (frame % 10 == 7) Add(true, true);   // one arrives
    }
    // The falling boxes have come to rest on the ground or on each other by now.
    RunFrames(200, 0.02);
    int resting = 0;
    for (const MovingBox& b : boxes)
        if (b.body && !b.body->isKinematic() && b.body->IsSleeping()) ++resting;
    EXPECT_GT(resting, 0);
    hits += CheckLooseRays(300);
    EXPECT_GT(hits, 500);   // the rays really meet the boxes
}

// Where a ray meets a unit box in its transform's space (scale included), or -1.
float UnitBoxEntry(const engine::Transform* t, Vector3 from, Vector3 dir, float length) {
    const Vector3 o = t->InverseTransformPoint(from);
    const Vector3 d = t->InverseTransformVector(dir);
    float t0 = 0.0f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(o[i]) > 0.5f) return -1.0f;
            continue;
        }
        float a = (-0.5f - o[i]) / d[i], e = (0.5f - o[i]) / d[i];
        if (a > e) std::swap(a, e);
        t0 = std::max(t0, a);
        t1 = std::min(t1, e);
        if (t0 > t1) return -1.0f;
    }
    return t0 > 0.0f ? t0 : -1.0f;
}

// A static box under a parent: each number of either local pose set on its own (and set
// back) moves the box for queries after the next step.
TEST_F(PhysicsLooseQueryTest, EveryNumberOfAStaticBoxsPoseChainMovesIt) {
    auto* parent = engine::GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(1.0f, 2.0f, -1.0f));
    auto* child = engine::GameObject::Create("box");
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition(Vector3(0.5f, 0.25f, 0.0f));
    child->AddComponent<BoxCollider>()->SetSize(Vector3::one());
    const auto check = [&](const char* what) {
        int hits = 0;
        for (int i = 0; i < 60; ++i) {
            const Vector3 aim = child->transform()->position() + Vector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
            const Vector3 from = aim + Vector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)).normalized() * 4.0f;
            const Vector3 dir = (aim - from).normalized();
            const float expected = UnitBoxEntry(child->transform(), from, dir, 8.0f);
            RaycastHit hit;
            const bool found = Physics::Raycast(from, dir, hit, 8.0f);
            EXPECT_EQ(found, expected >= 0.0f) << what << " ray " << i;
            if (!found || expected < 0.0f) continue;
            ++hits;
            EXPECT_NEAR(hit.distance, expected, 2e-3f) << what << " ray " << i;
        }
        EXPECT_GT(hits, 10) << what;
    };
    RunFrames(1, 0.02);
    check("at first");
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // One change a step from a pose the step before has read, then back.
    const auto step = [&](const char* what) {
        RunFrames(1, 0.02);
        check(what);
    };
    for (engine::Transform* t : {child->transform(), parent->transform()}) {
        for (int axis = 0; axis < 3; ++axis) {
            const Vector3 p = t->localPosition(), s = t->localScale();
            const engine::Quaternion q = t->localRotation();
            t->SetLocalPosition(p + axes[axis] * 0.7f);
            step("moved");
            t->SetLocalPosition(p);
            step("moved back");
            t->SetLocalRotation(engine::Quaternion::AngleAxis(30.0f, axes[axis]) * q);
            step("turned");
            t->SetLocalRotation(q);
            step("turned back");
            Vector3 scaled = s;
            scaled[axis] *= 1.8f;
            t->SetLocalScale(scaled);
            step("scaled");
            t->SetLocalScale(s);
            step("scaled back");
            step("still");
        }
    }
}

} // namespace
