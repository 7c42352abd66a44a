/*
 * Tests how emitters decide how many particles to create, where they start and what values they
 * carry. Frames drive the streams and one-shot bursts, while the Emit calls add particles
 * directly, and both paths share one store with its capacity. Most emitters here have no animator,
 * so nothing ages or dies and the store shows exactly what was emitted. A scripted random stream
 * fixes the draws of one ellipsoid particle, and the last test covers companion components that
 * leave the particles alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Time.h"
#include "world/particles/ParticleCompanions.h"
#include "support/EngineFixture.h"
#include "world/ParticleTestKit.h"

using engine::Vector3;
using Halvori4::EllipsoidParticleEmitter;
using Halvori4::ParticleEmitter;

namespace {

class ParticleEmitterTest : public EngineFixture {};

// Sizes serve as names for the particles, listed in store order, so that a reordering can be seen.
std::vector<float> Sizes(const ParticleEmitter& e) {
    std::vector<float> out;
    for (auto& p : e.particles) out.push_back(p.size);
    return out;
}

// Gives the particles sizes 1 to count and adds them one by one, so the capacity grows on the way
// when it has to.
void Fill(ParticleEmitter& e, int count) {
    for (int i = 1; i <= count; ++i)
        e.Emit(Vector3::zero(), Vector3::zero(), static_cast<float>(i), 1.0f, engine::Color(), 0.0f, 0.0f);
}

// The budget rounds halves to the even number, so 2.5 gives 2 and 3.5 gives 4, yet the burst for
// 3.5 creates only 3. A store above the budget loses nothing, but its first particles, as many as
// the budget, change order: 5 particles over a budget of 2 become 2, 1, 3, 4, 5. A stream without
// life has budget 0 and leaves the order alone.
TEST_F(ParticleEmitterTest, BudgetsOfStreamAndOneShotEmitters) {
    struct Case {
        const char* name;
        bool oneShot;
        float maxEmission, maxEnergy;
        int firstBurst;                    // particles after the first frame
        std::vector<float> reversedHead;   // sizes after a frame over a store of 5
    };
    const Case cases[] = {
        {"stream without life", false, 100.0f, 0.0f, 0, {1, 2, 3, 4, 5}},
        {"one-shot 2.5 rounds to 2", true, 2.5f, 1.0f, 2, {2, 1, 3, 4, 5}},
        {"one-shot 3.5 rounds to 4", true, 3.5f, 1.0f, 3, {4, 3, 2, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* e = MakeEmitter();
        e->oneShot = c.oneShot;
        e->minEmission = e->maxEmission = c.maxEmission;
        e->maxEnergy = c.maxEnergy;
        e->emit = true;
        RunFrames(1);
        EXPECT_EQ(static_cast<int>(e->particles.size()), c.firstBurst);
        RunFrames(5);
        EXPECT_EQ(static_cast<int>(e->particles.size()), c.firstBurst);   // no animator: nothing dies
        if (c.oneShot) {
            e->particles.clear();     // an empty store bursts again
            RunFrames(1);
            EXPECT_EQ(static_cast<int>(e->particles.size()), c.firstBurst);
        }
        e->particles.clear();
        Fill(*e, 5);
        RunFrames(1);
        EXPECT_EQ(Sizes(*e), c.reversedHead);
        engine::DestroyImmediate(e->gameObject());
    }
}

// A rate of 100 per second comes to between one and two particles a frame. The fraction is carried
// over, so the count per frame varies instead of being cut to one. Eleven frames end before the
// cap of 20 would reduce it.
TEST_F(ParticleEmitterTest, StreamCarriesFractionsAndHoldsAtMostItsCapacity) {
    auto* e = MakeEmitter();
    e->minEmission = e->maxEmission = 100.0f;
    e->maxEnergy = 1.0f;
    e->emit = true;
    std::size_t before = 0;
    for (int frame = 0; frame < 11; ++frame) {
        RunFrames(1);
        const std::size_t added = e->particles.size() - before;
        EXPECT_TRUE(added == 1 || added == 2) << "frame " << frame << " added " << added;
        before = e->particles.size();
    }
    RunFrames(30);
    // Rate times life would allow 100 particles, but the capacity of 20 is the lower limit, and a
    // stream does not raise it.
    EXPECT_EQ(e->particles.size(), 20u);
    EXPECT_EQ(e->capacity(), 20);

    // With an animator and a long life the stream stays at its cap of 20.
    auto* living = MakeEmitter<EllipsoidParticleEmitter>("Living", Vector3::zero(), true);
    living->minEmission = living->maxEmission = 100.0f;
    living->minEnergy = living->maxEnergy = 1.0f;
    living->emit = true;
    std::size_t most = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // The peak over many frames is what counts here, as particles now also die and make room
        // for new ones.
        RunFrames(1);
        most = std::max(most, living->particles.size());
    }
    EXPECT_EQ(most, 20u);
}

// Single emissions may raise the capacity: 25 particles do not fit into the first 20, and it ends
// at 40. The stream then fills the 40 but goes no further, although its budget of 1000 x 100 is
// far larger.
TEST_F(ParticleEmitterTest, SingleEmissionsGrowTheCapacityThatCapsTheStream) {
    auto* e = MakeEmitter();
    Fill(*e, 25);
    EXPECT_EQ(e->capacity(), 40);
    EXPECT_EQ(e->particles.size(), 25u);
    e->minEmission = e->maxEmission = 1000.0f;
    e->maxEnergy = 100.0f;
    e->emit = true;
    RunFrames(10);
    EXPECT_EQ(e->particles.size(), 40u);
    EXPECT_EQ(e->capacity(), 40);
}

TEST_F(ParticleEmitterTest, TheHardCapRefusesSingleAndClipsBulkEmission) {
    auto* single = MakeEmitter();
    Fill(*single, ParticleEmitter::kMaxParticleCount + 1);
    EXPECT_EQ(single->particles.size(), 16250u);
    // The last particle is number 16250, so the one too many was refused and did not replace an
    // earlier one.
    EXPECT_EQ(single->particles.back().size, 16250.0f);

    auto* bulk = MakeEmitter("Bulk");
    bulk->Emit(1000, 60.0f);
    EXPECT_EQ(bulk->particles.size(), 1000u);
    EXPECT_GE(bulk->capacity(), 1000);
    // Only 15250 of the 20000 fit beside the 1000 already there; a bulk call creates what fits and
    // drops the rest.
    bulk->Emit(20000, 60.0f);
    EXPECT_EQ(bulk->particles.size(), 16250u);
    bulk->Emit(5, 60.0f);
    EXPECT_EQ(bulk->particles.size(), 16250u);
    bulk->Emit(0, 60.0f);
    bulk->Emit(-3, 60.0f);
    EXPECT_EQ(bulk->particles.size(), 16250u);
}

// Angles are passed in degrees and stored in radians, with 0.017453292 as pi / 180. The bounds
// also hold the origin, so a single particle at (2, -4, 6) gives a box from (0, -4, 0) to (2, 0,
// 6).
TEST_F(ParticleEmitterTest, SingleEmissionSetsEveryFieldAndGrowsTheBounds) {
    auto* e = MakeEmitter();
    e->Emit(Vector3(2, -4, 6), Vector3(1, 2, 3), 0.5f, 2.0f, engine::Color(0.1f, 0.2f, 0.3f, 0.4f), 90.0f, 180.0f);
    ASSERT_EQ(e->particles.size(), 1u);
    const auto& p = e->particles[0];
    EXPECT_EQ(p.position, Vector3(2, -4, 6));
    EXPECT_EQ(p.velocity, Vector3(1, 2, 3));
    EXPECT_EQ(p.size, 0.5f);
    EXPECT_EQ(p.energy, 2.0f);
    EXPECT_EQ(p.startEnergy, 2.0f);
    EXPECT_FLOAT_EQ(p.rotation, 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(p.angularVelocity, 180.0f * 0.017453292f);
    EXPECT_EQ(e->privateInfo.aabb.min(), Vector3(0, -4, 0));
    EXPECT_EQ(e->privateInfo.aabb.max(), Vector3(2, 0, 6));
}

// The draws of one ellipsoid particle, in order, against values worked by hand.
TEST_F(ParticleEmitterTest, EllipsoidParticleDrawsInOrder) {
    using S = ScriptedStream;
    ScriptedStream stream({
        S::kZero,            // emission (min = max)
        S::kOne,             // life: 3
        S::kOne, S::kOne,    // along the velocity: dt; along the path: 1
        S::kOne, S::kZero,   // spawn direction: z 1, angle 0
        S::kOne,             // spawn radius 1
        S::kZero, S::kZero,  // velocity spread direction: z -1, angle 0
        S::kOne,             // spread radius 1
        S::kOne,             // rotation 2 pi
        S::kZero,            // angular spread: -10
        S::kZero,            // size 0.5
    });
    auto* e = MakeEmitter<EllipsoidParticleEmitter>("Ellipsoid", Vector3(1, 2, 3));
    e->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    e->SetRandomStream(&stream);
    e->oneShot = true;
    e->minEmission = e->maxEmission = 1.0f;
    e->minEnergy = 1.0f;
    e->maxEnergy = 3.0f;
    e->minSize = 0.5f;
    e->maxSize = 1.5f;
    e->worldVelocity = Vector3(0, 0, 6);
    e->rndVelocity = Vector3(1, 1, 5);
    // The 7 goes along the second tangent, which is zero for a point on the z axis, so it must
    // leave no trace in the velocity.
    e->tangentVelocity = Vector3(2, 7, 3);
    e->angularVelocity = 40.0f;
    e->rndAngularVelocity = 10.0f;
    e->useWorldSpace = true;
    e->m_Ellipsoid = Vector3(2, 3, 4);
    e->m_MinEmitterRange = 0.2f;
    e->rndInitialRotations = true;
    e->emit = true;
    RunFrames(1);
    // Read after the frame, so that it is the step the particle was made with.
    const float dt = engine::Time::deltaTime();
    ASSERT_EQ(e->particles.size(), 1u);
    EXPECT_EQ(stream.drawn, 13);
    const auto& p = e->particles[0];
    // Turned 90 degrees about y: (x, y, z) -> (z, y, -x).
    auto near = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; };
    // The spawn point is (0, 0, 1) scaled by the ellipsoid to (0, 0, 4), and the turn makes it (4,
    // 0, 0). The 6 x dt in z is the world velocity over the whole frame, as the draw for it is at
    // its upper end.
    EXPECT_TRUE(near(p.position, Vector3(1 + 4, 2, 3 + 6 * dt))) << p.position.x << " " << p.position.z;
    // (0, 0, 6) + turned (0, 0, -5) + turned first tangent (1, 0, 0) x 2 + turned normal (0, 0, 1) x 3.
    EXPECT_TRUE(near(p.velocity, Vector3(-5 + 3, 0, 6 - 2))) << p.velocity.x << " " << p.velocity.z;
    EXPECT_FLOAT_EQ(p.rotation, 6.28318530718f);
    // 40 - 10 = 30 degrees per second, in radians.
    EXPECT_FLOAT_EQ(p.angularVelocity, 30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(p.startEnergy, 3.0f);
    // The frame time and 0.001 s are added to the energy but not to startEnergy, so the animator's
    // first step does not shorten the life.
    EXPECT_FLOAT_EQ(p.energy, 3.0f + dt + 0.001f);
    EXPECT_EQ(p.size, 0.5f);
    EXPECT_EQ(p.color, engine::Color(1, 1, 1, 1));
    // A one-shot emitter with a full store still draws its emission every frame.
    RunFrames(1);
    EXPECT_EQ(stream.drawn, 14);
    EXPECT_EQ(e->particles.size(), 1u);
}

// For (3, 0, 4) the third direction is the point divided by its length 5, and the first is the up
// axis crossed with it: (0.8, 0, -0.6). On the y axis that cross product has no length, and
// normalizing it by division would give NaN. Such a direction is returned as zero, as is the
// second on the z axis; the origin gets three zeros.
TEST_F(ParticleEmitterTest, TangentDirectionsOfPointsOnTheAxesAreZeroNotNaN) {
    struct Case {
        Vector3 point, first, second, third;
    };
    const Case cases[] = {
        {{0, 2, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 0, 3}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}},
        {{4, 0, 0}, {0, 0, -1}, {1, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{3, 0, 4}, {0.8f, 0, -0.6f}, {1, 0, 0}, {0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        Vector3 a, b, n;
        EllipsoidParticleEmitter::TangentDirections(c.point, a, b, n);
        EXPECT_TRUE((a - c.first).magnitude() < 1e-6f && (b - c.second).magnitude() < 1e-6f &&
                    (n - c.third).magnitude() < 1e-6f)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

// In world space, particles are spread over the path since the last frame. The first emission has
// no such path: without that exception the jump from the origin to x = 10 would leave a trail of
// particles behind.
TEST_F(ParticleEmitterTest, FirstEmissionStartsWhereTheObjectIsThenSpreadsAlongItsPath) {
    auto* e = MakeEmitter<EllipsoidParticleEmitter>("Moved");
    e->minEmission = e->maxEmission = 600.0f;
    e->minEnergy = e->maxEnergy = 10.0f;
    e->useWorldSpace = true;
    e->emit = true;
    e->transform()->SetPosition(Vector3(10, 0, 0));
    RunFrames(1);
    ASSERT_FALSE(e->particles.empty());
    for (auto& p : e->particles) EXPECT_EQ(p.position, Vector3(10, 0, 0));
    const std::size_t first = e->particles.size();
    e->transform()->SetPosition(Vector3(20, 0, 0));
    RunFrames(1);
    ASSERT_GT(e->particles.size(), first);
    // Nothing dies without an animator and new particles go to the end, so those of the second
    // frame begin at index first.
    for (std::size_t i = first; i < e->particles.size(); ++i) {
        EXPECT_GE(e->particles[i].position.x, 10.0f);
        EXPECT_LE(e->particles[i].position.x, 20.0f);
    }
}

// The plain emitter gives its particles no life, so the animator removes them in the frame they
// appear. Since the store is empty afterwards, autodestruct having moved from 1 to 2 is the sign
// that they existed.
TEST_F(ParticleEmitterTest, BaseEmitterParticlesAreZeroAndDieInTheirFrame) {
    auto* e = MakeEmitter("Base", Vector3(5, 5, 5), true);
    auto* animator = e->GetComponent<Halvori4::ParticleAnimator>();
    animator->autodestruct = 1;
    e->minEmission = e->maxEmission = 120.0f;
    e->maxEnergy = 1.0f;
    e->emit = true;
    RunFrames(3);
    EXPECT_TRUE(e->particles.empty());
    EXPECT_EQ(animator->autodestruct, 2);     // it saw particles
    EXPECT_TRUE(e->privateInfo.hadEverEmitOn);
    e->emit = false;
    RunFrames(1);
    EXPECT_FALSE(e->privateInfo.isEmitOn);
    // isEmitOn follows the emit switch, while hadEverEmitOn stays set once emission has been on.
    EXPECT_TRUE(e->privateInfo.hadEverEmitOn);
}

TEST_F(ParticleEmitterTest, FrameBookkeepingCopiesTheEmitterValues) {
    auto* e = MakeEmitter();
    e->maxSize = 2.5f;
    e->maxEnergy = -3.0f;
    e->useWorldSpace = true;
    RunFrames(1);
    EXPECT_EQ(e->privateInfo.maxEmitterParticleSize, 2.5f);
    EXPECT_EQ(e->privateInfo.maxParticleSize, 2.5f);
    // A negative life is held at 0 here, while the emitter's own field may stay at -3.
    EXPECT_EQ(e->privateInfo.maxEnergy, 0.0f);
    EXPECT_TRUE(e->privateInfo.useWorldSpace);
    EXPECT_EQ(ParticleEmitter::CalcInvDeltaTime(0.5f), 2.0f);
    // The reciprocal would be 100000; for very short frames and for zero the result is 1, so
    // nothing scaled by it explodes or divides by zero.
    EXPECT_EQ(ParticleEmitter::CalcInvDeltaTime(0.00001f), 1.0f);
    EXPECT_EQ(ParticleEmitter::CalcInvDeltaTime(0.0f), 1.0f);
}

// NaN and numbers like 1e30 have no int value, and C++ leaves such a conversion undefined. Rates
// and lives must therefore be limited before they become particle counts.
TEST_F(ParticleEmitterTest, ContentValuesOutOfRangeEmitNothingAndStaySane) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        bool oneShot;
        float minEmission, maxEmission, maxEnergy;
    };
    const Case cases[] = {
        {"NaN rate", false, nan, nan, 1.0f},
        {"NaN one-shot", true, nan, nan, 1.0f},
        {"negative rate", false, -50.0f, -10.0f, 1.0f},
        {"negative one-shot", true, -5.0f, -5.0f, 1.0f},
        {"huge negative life", false, 100.0f, 100.0f, -1e30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* e = MakeEmitter<EllipsoidParticleEmitter>(c.name);
        e->oneShot = c.oneShot;
        e->minEmission = c.minEmission;
        e->maxEmission = c.maxEmission;
        e->maxEnergy = c.maxEnergy;
        e->emit = true;
        RunFrames(3);
        EXPECT_TRUE(e->particles.empty());
        engine::DestroyImmediate(e->gameObject());
    }
    // Enormous rates are clipped to the budget and the capacity.
    auto* wild = MakeEmitter<EllipsoidParticleEmitter>("Enormous");
    wild->minEmission = wild->maxEmission = 1e30f;
    wild->maxEnergy = 1.0f;
    wild->emit = true;
    RunFrames(2);
    // Even at this rate the stream stops at the first capacity of 20.
    EXPECT_EQ(wild->particles.size(), 20u);
}

} // namespace

namespace {

// These components exist so that content using them can load. HitTest logs one error and returns
// false, and the collider's update leaves the particles as they were. The emitter still picks the
// collider up during its frame, although it was added later.
TEST_F(ParticleEmitterTest, CompanionsAreInert) {
    DebugLogCapture debug;
    auto* go = engine::GameObject::Create("Legacy");
    auto* texture = go->AddComponent<Halvori4::GUITexture>();
    EXPECT_FALSE(texture->HitTest(Vector3(10, 10, 0)));
    EXPECT_TRUE(debug.Has("Fix this"));
    EXPECT_EQ(debug.Errors(), 1);
    auto* e = MakeEmitter("WithCollider");
    auto* collider = e->gameObject()->AddComponent<Halvori4::WorldParticleCollider>();
    go->AddComponent<Halvori4::GUIText>();
    Fill(*e, 3);
    const auto before = e->particles;
    collider->UpdateParticleCollider(e->particles, e->privateInfo, 0.5f);
    EXPECT_EQ(Sizes(*e), (std::vector<float>{1, 2, 3}));
    // The emitter has no animator, so a change in the number of particles during this frame could
    // not come from ageing.
    RunFrames(1);
    EXPECT_EQ(e->collider.get(), collider);
    EXPECT_EQ(e->particles.size(), before.size());
}

} // namespace
