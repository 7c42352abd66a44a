// The world poses and boxes of a body's colliders that ray queries keep between queries: after
// every kind of change (the body stepped, teleported or turned, a collider moved, resized or
// re-centred, the centre of mass moved, colliders added and removed) they are the bits a fresh
// computation gives, and rays find the nearest collider an exact test over every box finds.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

using engine::BodyProxy;
using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Vector3;

namespace {

bool SameChildPoseBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0; }

constexpr int kPartLayer = 8;

// Where a ray meets a box of half size h round the collider's centre in its transform's space
// (scale included), grown by `grow` world units on every side, or -1.
float ChildBoxEntry(const engine::Transform* t, Vector3 from, Vector3 dir, float length, float h, float grow = 0.0f) {
    const Vector3 o = t->InverseTransformPoint(from) - t->gameObject()->GetComponent<BoxCollider>()->center();
    const Vector3 d = t->InverseTransformVector(dir);
    const Vector3 scale = t->lossyScale();
    float t0 = 0.0f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        const float half = h + grow / scale[i];
        if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(o[i]) > half) return -1.0f;
            continue;
        }
        float a = (-half - o[i]) / d[i], e = (half - o[i]) / d[i];
        if (a > e) std::swap(a, e);
        t0 = std::max(t0, a);
        t1 = std::min(t1, e);
        if (t0 > t1) return -1.0f;
    }
    return t0 > 0.0f ? t0 : -1.0f;
}

// How far a point is from the collider's box, in world units.
float BoxDistance(const engine::Transform* t, Vector3 p) {
    const Vector3 o = t->InverseTransformPoint(p) - t->gameObject()->GetComponent<BoxCollider>()->center();
    const Vector3 c(std::clamp(o.x, -0.5f, 0.5f), std::clamp(o.y, -0.5f, 0.5f), std::clamp(o.z, -0.5f, 0.5f));
    return t->TransformVector(o - c).magnitude();
}

class PhysicsChildPoseTest : public EngineFixture {
protected:
    std::mt19937 random{5917};
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    std::vector<GameObject*> parts;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }

    GameObject* AddPart(Vector3 local, Vector3 size, Vector3 euler) {
        GameObject* part = GameObject::Create("part");
        part->transform()->SetParent(car->transform(), false);
        part->transform()->SetLocalPosition(local);
        part->transform()->SetLocalRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
        part->transform()->SetLocalScale(size);
        part->SetLayer(kPartLayer);
        part->AddComponent<BoxCollider>()->SetSize(Vector3::one());
        parts.push_back(part);
        return part;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        auto* ground = GameObject::Create("ground")->AddComponent<BoxCollider>();
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->SetSize(Vector3(200, 1, 200));
        car = GameObject::Create("car");
        car->transform()->SetPosition(Vector3(3, 4, -2));
        car->transform()->SetRotation(Quaternion::Euler(5, 30, -3));
        body = car->AddComponent<Rigidbody>();
        AddPart(Vector3(0, 0.3f, 0), Vector3(2, 0.6f, 4), Vector3(0, 0, 0));
        AddPart(Vector3(0, 0.9f, -0.4f), Vector3(1.6f, 0.6f, 2), Vector3(0, 10, 0));
        AddPart(Vector3(0.8f, 0.2f, 1.6f), Vector3(0.4f, 0.7f, 0.7f), Vector3(20, 0, 35));
        RunFrames(1, 0.02);
    }

    // The kept children, asked for twice (the second answer comes from what the first kept),
    // against a fresh computation, bit for bit.
    void ExpectFresh(const char* what, bool rays = true) {
        BodyProxy* bp = engine::PhysicsWorld::ProxyOf(body);
        ASSERT_NE(bp, nullptr) << what;
        ASSERT_NE(bp->compound, nullptr) << what;
        const btTransform& pose = bp->body->getWorldTransform();
        const int n = bp->compound->getNumChildShapes();
        for (int pass = 0; pass < 2; ++pass) {
            const BodyProxy::QueryChild* kept = bp->QueryChildren(pose, n);
            for (int i = 0; i < n; ++i) {
                const btTransform fresh = pose * bp->compound->getChildTransform(i);
                btVector3 lo, hi;
                bp->compound->getChildShape(i)->getAabb(fresh, lo, hi);
                for (int r = 0; r < 3; ++r)
                    EXPECT_TRUE(SameChildPoseBits(kept[i].pose.getBasis()[r], fresh.getBasis()[r])) << what << " child " << i;
                EXPECT_TRUE(SameChildPoseBits(kept[i].pose.getOrigin(), fresh.getOrigin())) << what << " child " << i;
                EXPECT_TRUE(SameChildPoseBits(kept[i].lo, lo) && SameChildPoseBits(kept[i].hi, hi)) << what << " child " << i;
            }
        }
        if (rays) CheckRays(what);
    }

    // Rays aimed near the parts (many graze their boxes) find the nearest part an exact test
    // over the parts' boxes finds.
    void CheckRays(const char* what) {
        int hits = 0;
        for (int i = 0; i < 80; ++i) {
            const GameObject* target = parts[random() % parts.size()];
            const Vector3 size = target->transform()->lossyScale();
            const Vector3 aim = target->transform()->TransformPoint(
                Vector3(Uniform(-0.55f, 0.55f), Uniform(-0.55f, 0.55f), Uniform(-0.55f, 0.55f)));
            const Vector3 from =
                aim + Vector3(Uniform(-1, 1), Uniform(0.05f, 1), Uniform(-1, 1)).normalized() * (3.0f + size.magnitude());
            const Vector3 dir = (aim - from).normalized();
            const float length = (aim - from).magnitude() + (i % 3 == 0 ? 0.0f : 2.0f);
            // Rays within rounding of a box (met by the box grown a little, missed by it
            // shrunk a little) may go either way.
            const GameObject* expected = nullptr;
            float nearest = length;
            bool nearMiss = false;
            for (const GameObject* part : parts) {
                const float t = ChildBoxEntry(part->transform(), from, dir, length, 0.5f);
                if (t >= 0.0f && (!expected || t < nearest)) {
                    expected = part;
                    nearest = t;
                }
                if ((ChildBoxEntry(part->transform(), from, dir, length, 0.5f + 1e-3f) >= 0.0f) !=
                    (ChildBoxEntry(part->transform(), from, dir, length, 0.5f - 1e-3f) >= 0.0f))
                    nearMiss = true;
            }
            RaycastHit hit;
            const bool found = Physics::Raycast(from, dir, hit, length, 1 << kPartLayer);
            if (nearMiss) continue;
            EXPECT_EQ(found, expected != nullptr) << what << " ray " << i;
            if (!found || !expected) continue;
            ++hits;
            EXPECT_NEAR(hit.distance, nearest, 2e-3f) << what << " ray " << i;
            if (std::fabs(hit.distance - nearest) > 2e-3f) continue;
            const float theirs = ChildBoxEntry(hit.collider->transform(), from, dir, length, 0.5f);
            EXPECT_NEAR(theirs, nearest, 2e-3f) << what << " ray " << i;
        }
        // Sphere sweeps that pass close by, against the nearest approach of the sweep's
        // centre to each part's box, sampled every centimetre.
        const float radius = 0.3f;
        int sweeps = 0, sweepHits = 0;
        for (int i = 0; i < 40; ++i) {
            const GameObject* target = parts[random() % parts.size()];
            const Vector3 aim = target->transform()->TransformPoint(Vector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
            // Every other one almost straight down: its box is thin, so the radius matters.
            const float spread = i % 2 == 0 ? 0.02f : 1.0f;
            const Vector3 from =
                aim + Vector3(Uniform(-spread, spread), Uniform(0.05f, 1), Uniform(-spread, spread)).normalized() * 6.0f;
            const Vector3 dir = (aim - from).normalized();
            const float length = 8.0f;
            constexpr int kSamples = 800;
            float nearest = 1e9f, touch = -1.0f;
            for (int k = 0; k <= kSamples; ++k) {
                const float t = length * static_cast<float>(k) / kSamples;
                for (const GameObject* part : parts) {
                    const float d = BoxDistance(part->transform(), from + dir * t);
                    nearest = std::min(nearest, d);
                    if (touch < 0.0f && d <= radius) touch = t;
                }
            }
            if (touch == 0.0f) continue;   // a sphere that starts touching a part is not asked about
            ++sweeps;
            RaycastHit hit;
            const bool found = Physics::SphereCast(from, radius, dir, hit, length, 1 << kPartLayer);
            if (nearest < radius - 0.01f) {
                ++sweepHits;
                EXPECT_TRUE(found) << what << " sweep " << i;
                if (found) {
                    EXPECT_NEAR(hit.distance, touch, 0.02f) << what << " sweep " << i;
                }
            } else if (nearest > radius + 0.01f) {
                EXPECT_FALSE(found) << what << " sweep " << i;
            }
        }
        EXPECT_GT(hits, 20) << what;
        EXPECT_GT(sweeps, 20) << what;
        EXPECT_GT(sweepHits, 5) << what;
    }
};

TEST_F(PhysicsChildPoseTest, KeptChildPosesFollowEveryChangeOfBodyAndColliders) {
    ExpectFresh("at first");
    RunFrames(1, 0.02);
    ExpectFresh("after a falling step");
    car->transform()->SetPosition(car->transform()->position() + Vector3(0.25f, 0, 0));
    Physics::SyncTransforms();
    ExpectFresh("teleported, synced");
    body->SetRotation(Quaternion::Euler(0, 75, 8));
    RunFrames(1, 0.02);
    ExpectFresh("turned");
    parts[0]->GetComponent<BoxCollider>()->SetCenter(Vector3(0, 0.05f, 0.1f));
    RunFrames(1, 0.02);
    ExpectFresh("re-centred");
    body->SetCenterOfMass(Vector3(0.1f, -0.2f, 0.3f));
    ExpectFresh("centre of mass moved");
    parts[2]->transform()->SetLocalScale(Vector3(0.5f, 0.9f, 0.6f));
    RunFrames(1, 0.02);
    ExpectFresh("a part resized");
    AddPart(Vector3(-0.8f, 0.2f, -1.6f), Vector3(0.5f, 0.5f, 0.9f), Vector3(0, 45, 0));
    RunFrames(1, 0.02);
    ExpectFresh("a part added");
    engine::DestroyImmediate(parts[1]);
    parts.erase(parts.begin() + 1);
    RunFrames(1, 0.02);
    ExpectFresh("a part removed");
    for (int frame = 0; frame < 40; ++frame) RunFrames(1, 0.02);
    ExpectFresh("come to rest");
    // A still body whose colliders change: only the compound tells the kept poses are stale.
    body->SetIsKinematic(true);
    RunFrames(2, 0.02);
    ExpectFresh("kinematic, still");
    body->SetRotation(Quaternion::identity());   // boxes lined up with the axes: thin sweeps graze them
    RunFrames(1, 0.02);
    ExpectFresh("kinematic, square");
    const btTransform still = engine::PhysicsWorld::ProxyOf(body)->body->getWorldTransform();
    parts[0]->GetComponent<BoxCollider>()->SetCenter(Vector3(0.1f, -0.05f, 0.0f));
    RunFrames(1, 0.02);
    ExpectFresh("re-centred on a still body");
    parts[1]->transform()->SetLocalScale(Vector3(0.6f, 0.4f, 1.1f));
    RunFrames(1, 0.02);
    ExpectFresh("resized on a still body");
    const btTransform& now = engine::PhysicsWorld::ProxyOf(body)->body->getWorldTransform();
    EXPECT_TRUE(SameChildPoseBits(now.getOrigin(), still.getOrigin()) &&
                SameChildPoseBits(now.getBasis()[0], still.getBasis()[0]));
    // A part moved on its body (rays are not checked from here on: the body keeps the poses
    // its colliders had when it was built).
    parts[1]->transform()->SetLocalPosition(Vector3(0.2f, 1.0f, -0.2f));
    RunFrames(1, 0.02);
    ExpectFresh("a part moved on the body", false);
    parts[2]->transform()->SetLocalRotation(Quaternion::Euler(-15, 40, 5));
    RunFrames(1, 0.02);
    ExpectFresh("a part turned on the body", false);
}

} // namespace
