/*
 * Tests the step that ages, moves, colours and removes particles. Most tests fill the emitter's
 * store by hand and call UpdateAnimator on it with a chosen time step, without running a frame, so
 * no emission gets in the way. The animator changes the store in place and writes the bounds and
 * the largest possible size into the emitter's privateInfo. Random forces come from a scripted
 * stream, which makes both the number and the order of the draws testable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineFixture.h"
#include "world/ParticleTestKit.h"

using engine::Color32;
using engine::Vector3;
using Halvori4::ParticleAnimator;
using Halvori4::ParticleEmitter;
using Particle = ParticleEmitter::Particle;

namespace {

class ParticleAnimatorTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        emitter = MakeEmitter("Animated", Vector3::zero(), true);
        animator = emitter->GetComponent<ParticleAnimator>();
        emitter->privateInfo.useWorldSpace = true;
        // This size and the life of 3 s below are the inputs for the largest size a particle can
        // grow to, checked in GrowthDampingAndForce.
        emitter->privateInfo.maxEmitterParticleSize = 2.0f;
        emitter->privateInfo.maxEnergy = 3.0f;
    }
    void Update(float dt) { animator->UpdateAnimator(emitter->particles, emitter->privateInfo, dt); }
    ParticleEmitter* emitter = nullptr;
    ParticleAnimator* animator = nullptr;
};

// A particle lives on only if its energy is above zero after the step, so exactly 0 dies, and so
// does NaN, for which the comparison is false. The last particle fills the gap and the same slot
// is then checked again. With energies 0.25, 1 and 0.1, particle 1 dies, 3 moves into its slot and
// dies too, then 2 moves in and survives.
TEST_F(ParticleAnimatorTest, KillsAtZeroEnergyBySwappingWithTheLast) {
    struct Case {
        const char* name;
        std::vector<float> energies;     // sizes name the particles 1, 2, 3 ...
        std::vector<float> survivors;    // their sizes afterwards, in store order
    };
    const Case cases[] = {
        {"exactly zero left", {0.25f}, {}},
        {"just above zero", {0.2500001f}, {1}},
        {"first dies: last takes its slot", {0.25f, 1, 1}, {3, 2}},
        {"last dies without a swap", {1, 1, 0.25f}, {1, 2}},
        {"the swapped-in one is checked too", {0.25f, 1, 0.1f}, {2}},
        {"all die", {0.1f, 0.2f, 0.25f}, {}},
        {"NaN energy dies", {std::nanf("")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emitter->particles.clear();
        for (std::size_t i = 0; i < c.energies.size(); ++i)
            emitter->particles.push_back(MakeParticle(Vector3::zero(), static_cast<float>(i + 1), c.energies[i]));
        Update(0.25f);
        std::vector<float> sizes;
        for (auto& p : emitter->particles) sizes.push_back(p.size);
        EXPECT_EQ(sizes, c.survivors);
    }
}

// Growth and damping are powers of the time, so the step length does not change the result: four
// steps of 1.5 to the power 0.25 give 1.5. Damping 0.0625 to the power 0.25 is 0.5, which turns
// speed 4 into 2. The largest size is 2 x 1.5 cubed = 6.75 over the 3 s life; when particles
// shrink it stays at 2.
TEST_F(ParticleAnimatorTest, GrowthDampingAndForce) {
    struct Case {
        const char* name;
        float sizeGrow, damping;
        Vector3 force;
        float size;                // after one second in four steps
        Vector3 velocity;          // after the first step
        float maxParticleSize;
    };
    const Case cases[] = {
        {"shrinks by half a second", -0.5f, 1.0f, {}, 0.5f, {4, 0, 0}, 2.0f},
        {"grows by half a second", 0.5f, 1.0f, {}, 1.5f, {4, 0, 0}, 2.0f * std::pow(1.5f, 3.0f)},
        {"no damping keeps only the frame's force", 0.0f, 0.0f, {0, -8, 0}, 1.0f, {0, -2, 0}, 2.0f},
        {"half damping per second", 0.0f, 0.0625f, {}, 1.0f, {2, 0, 0}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->sizeGrow = c.sizeGrow;
        animator->damping = c.damping;
        animator->force = c.force;
        emitter->particles.assign(1, MakeParticle(Vector3::zero(), 1.0f));
        emitter->particles[0].velocity = Vector3(4, 0, 0);
        Update(0.25f);
        const Particle& p = emitter->particles[0];
        // Damping comes before the force: with damping 0 the old speed is gone, yet -8 x 0.25 = -2
        // remains.
        EXPECT_NEAR((p.velocity - c.velocity).magnitude(), 0.0f, 1e-5f);
        // The particle already moves with the new velocity in this step.
        EXPECT_NEAR((p.position - c.velocity * 0.25f).magnitude(), 0.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) Update(0.25f);
        EXPECT_NEAR(emitter->particles[0].size, c.size, 1e-5f);
        EXPECT_FLOAT_EQ(emitter->privateInfo.maxParticleSize, c.maxParticleSize);
    }
}

// Colours jump from key to key and are not blended. The share of life used, times four, picks the
// key: with 0.6 left it is 0.4 x 4 = 1.6, so key 1, red 20. The next key already appears when less
// than about 1/255 of a quarter is missing, which the two cases around the middle pin down.
TEST_F(ParticleAnimatorTest, ColourStepsThroughTheKeysByAge) {
    animator->doesAnimateColor = true;
    animator->colorAnimation0 = Color32(10, 0, 0, 255);
    animator->colorAnimation1 = Color32(20, 0, 0, 255);
    animator->colorAnimation2 = Color32(30, 0, 0, 255);
    animator->colorAnimation3 = Color32(40, 0, 0, 255);
    animator->colorAnimation4 = Color32(50, 0, 0, 0);
    struct Case {
        const char* name;
        float left;          // share of the life left after the step
        int red;
    };
    const float quarter = 0.25f;
    const Case cases[] = {
        {"newborn", -1.0f, 10},
        {"second quarter", 0.6f, 20},
        {"just after the middle", 0.5f + quarter * 2.0f / 255.0f, 20},
        {"just before the middle shows the next key early", 0.5f + quarter * 0.5f / 255.0f, 30},
        {"10 % left", 0.10f, 40},
        {"0.05 % left", 0.0005f, 50},
    };
    const float life = 4.0f, dt = 1.0f / 64.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A newborn particle has its life plus the frame time and 0.001 s.
        const float energy = c.left < 0.0f ? life + dt + 0.001f : life * c.left + dt;
        emitter->particles.assign(1, MakeParticle(Vector3::zero(), 1.0f, energy, life));
        Update(dt);
        ASSERT_EQ(emitter->particles.size(), 1u);
        EXPECT_EQ(Color32(emitter->particles[0].color).r, c.red);
    }
    // A negative start energy gives a key index below 0: logged, colour left.
    DebugLogCapture debug;
    emitter->particles.assign(1, MakeParticle(Vector3::zero(), 1.0f, 2.0f, -1.0f));
    emitter->particles[0].color = engine::Color(0, 1, 0, 1);
    Update(dt);
    EXPECT_TRUE(debug.Has("out of range"));
    EXPECT_EQ(emitter->particles[0].color, engine::Color(0, 1, 0, 1));
}

TEST_F(ParticleAnimatorTest, RotationUsesTheVelocityFromBeforeTheStep) {
    animator->worldRotationAxis = Vector3(0, 0, 1);
    emitter->particles.assign(1, MakeParticle(Vector3::zero(), 1.0f));
    emitter->particles[0].velocity = Vector3(1, 1, 0);
    emitter->particles[0].angularVelocity = 2.0f;
    Update(1.0f);
    // (0, 0, 1) x (1, 1, 0) = (-1, 1, 0), all from the old velocity.
    EXPECT_EQ(emitter->particles[0].velocity, Vector3(0, 2, 0));
    EXPECT_EQ(emitter->particles[0].rotation, 2.0f);
    // A local axis is turned by the object's rotation in world space.
    animator->worldRotationAxis = Vector3::zero();
    animator->localRotationAxis = Vector3(1, 0, 0);
    emitter->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));   // local x is world -z
    // (0, 0, -1) x (1, 0, 0) = (0, -1, 0).
    emitter->particles[0].velocity = Vector3(1, 0, 0);
    Update(1.0f);
    // The old velocity (1, 0, 0) plus the turn (0, -1, 0).
    EXPECT_NEAR((emitter->particles[0].velocity - Vector3(1, -1, 0)).magnitude(), 0.0f, 1e-5f);
}

// The three draws happen even with a force of zero, so setting rndForce does not shift the random
// numbers that later particles receive.
TEST_F(ParticleAnimatorTest, RandomForceDrawsThreeValuesPerParticleEvenWhenZero) {
    ScriptedStream stream({});
    animator->SetRandomStream(&stream);
    emitter->particles.assign(5, MakeParticle(Vector3::zero(), 1.0f));
    Update(0.1f);
    EXPECT_EQ(stream.drawn, 15);
    EXPECT_EQ(emitter->particles[0].velocity, Vector3::zero());
    // Scripted ends of the cube: -x, +y, -z of rndForce x dt.
    ScriptedStream ends({ScriptedStream::kZero, ScriptedStream::kOne, ScriptedStream::kZero});
    animator->SetRandomStream(&ends);
    animator->rndForce = Vector3(10, 20, 40);
    emitter->particles.assign(1, MakeParticle(Vector3::zero(), 1.0f));
    Update(0.5f);
    // Force times 0.5 s, with the lowest draw giving the negative end and the highest the
    // positive: -10, 20 and -40 become -5, 10 and -20.
    EXPECT_EQ(emitter->particles[0].velocity, Vector3(-5, 10, -20));
}

// The box is rebuilt from the origin on each update and does not grow from the old one. With only
// positive coordinates the minimum therefore stays at 0, and the maximum is taken per axis: 6, 7
// and 8.
TEST_F(ParticleAnimatorTest, BoundsHoldTheOriginAndEveryParticle) {
    emitter->particles = {MakeParticle(Vector3(5, 5, 5), 1.0f), MakeParticle(Vector3(6, 7, 8), 1.0f),
                          MakeParticle(Vector3(5.5f, 6, 2), 1.0f)};
    emitter->privateInfo.aabb = engine::Bounds(Vector3(100, 100, 100), Vector3(1, 1, 1));   // stale
    Update(0.25f);
    EXPECT_EQ(emitter->privateInfo.aabb.min(), Vector3(0, 0, 0));
    EXPECT_EQ(emitter->privateInfo.aabb.max(), Vector3(6, 7, 8));
}

TEST_F(ParticleAnimatorTest, StopSimulationFreezesAndAutodestructOnlyArms) {
    animator->stopSimulation = true;
    animator->autodestruct = 1;
    // An energy of 0.01 would be used up by the step of one second, so its survival proves that
    // ageing stops as well as movement.
    Particle p = MakeParticle(Vector3(1, 2, 3), 1.0f, 0.01f);
    p.velocity = Vector3(1, 0, 0);
    emitter->particles.assign(1, p);
    Update(1.0f);
    // Meeting a particle moves autodestruct from 1 to 2, even while the simulation is stopped.
    EXPECT_EQ(animator->autodestruct, 2);
    ASSERT_EQ(emitter->particles.size(), 1u);
    EXPECT_EQ(emitter->particles[0].position, Vector3(1, 2, 3));
    EXPECT_EQ(emitter->particles[0].energy, 0.01f);
    // Nothing destroys the object once the store empties.
    animator->stopSimulation = false;
    // Whole frames are run here, so that the object's own update has the chance to destroy it.
    RunFrames(3);
    EXPECT_TRUE(emitter->particles.empty());
    EXPECT_FALSE(animator->WillAutoDestructIfNoParticles(emitter->privateInfo));
    EXPECT_NE(engine::GameObject::Find("Animated"), nullptr);
    EXPECT_EQ(animator->autodestruct, 2);
}

} // namespace
