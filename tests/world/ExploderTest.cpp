/*
 * Sets off exploders above a floor and checks what they push, when they start and what their
 * add-ons do. Time advances in steps of 0.02 s, so a test picks an explosion time and then counts
 * steps to stand just before or after it. Rays are also tested without a world, by handing
 * CastProbe its own cast, bounce and push functions. The light and particle add-ons sit on the
 * exploder's object and work on copies of inactive templates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "support/EngineFixture.h"
#include "world/Exploder.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/particles/ParticleAnimator.h"

using engine::GameObject;
using engine::Vector3;

namespace scenery_tests {

using Bomb = ::Exploder;

// Named after the component it tests.
class Exploder : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fixed seed makes the random draws, and so the pushes and start times, repeat from run
        // to run.
        engine::Random::InitState(7);
        GameObject* floor = GameObject::Create("Floor");
        // The floor box is 1 high, so a centre at -0.5 puts its top at y 0.
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 1, 200));
    }
    void Step(int frames = 1) { RunFrames(frames, 0.02); }
    // A crate is 2 on each side, so one placed at y 1 rests on the floor without falling or
    // overlapping it.
    static engine::Rigidbody* Crate(Vector3 at) {
        GameObject* g = GameObject::Create("Crate");
        g->transform()->SetPosition(at);
        g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 2, 2));
        return g->AddComponent<engine::Rigidbody>();
    }
    static Bomb* MakeExploder(float at, bool solid) {
        GameObject* g = GameObject::Create("Exploder");
        g->transform()->SetPosition(Vector3(0, 1, 0));
        if (solid) g->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 1, 1));
        auto* e = g->AddComponent<Bomb>();
        // The time is set before the first step runs, so the component starts with this value.
        e->explosionTime = at;
        return e;
    }
};

TEST_F(Exploder, ABoxInsideTheRadiusIsPushedAwayAndOneBeyondIsNot) {
    engine::Rigidbody* near = Crate(Vector3(5, 1, 0));
    engine::Rigidbody* far = Crate(Vector3(-25, 1, 0));
    Bomb* exploder = MakeExploder(0.2f, true);
    // Five steps reach 0.1 s, half of the 0.2 s wait, so nothing may have moved yet. The 30 steps
    // further down lead well past it.
    Step(5);
    EXPECT_FALSE(exploder->exploded);
    EXPECT_LT(near->velocity().magnitude(), 0.01f);
    Step(30);
    EXPECT_TRUE(exploder->exploded);
    // The near crate began at x 5, so it has to move at least half a unit away from the exploder
    // at x 0.
    EXPECT_GT(near->transform()->position().x, 5.5f) << "not pushed away";
    EXPECT_LT(far->velocity().magnitude(), 0.01f);
    EXPECT_NEAR(far->transform()->position().x, -25.0f, 0.01f);
    // The probing left the exploder's own collider as it was.
    EXPECT_FALSE(exploder->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(Exploder, TheStartWaitsForItsTimeUnlessRandomised) {
    struct Case { float randomize; bool startsAtTime; };
    for (const Case c : {Case{0.0f, true}, Case{0.01f, true}, Case{5.0f, false}}) {
        Bomb* e = MakeExploder(engine::Time::time() + 0.5f, false);
        e->randomizeExplosionTime = c.randomize;
        Step(1);
        const float planned = e->explosionTime;
        // The step moved the clock on by 0.02, so taking that off gives back the time at which the
        // exploder was made, and adding 0.5 gives the planned start. A spread of 0.01 stays within
        // the 0.03 tolerance; a spread of 5 is expected to leave it, which the fixed seed makes
        // repeatable.
        EXPECT_EQ(std::fabs(planned - (engine::Time::time() - 0.02f + 0.5f)) < 0.03f, c.startsAtTime) << c.randomize;
        EXPECT_NEAR(e->power, 500000.0f, 1.0f);
        engine::Destroy(e->gameObject());
        Step(1);
    }
}

// Rays from just above a floor bounce on it again and again; every bounce leaves the surface
// and the whole ray stops within its radius, so 150 probes a step end.
TEST_F(Exploder, ProbesOnAFloorEndInBoundedCasts) {
    int casts = 0;
    const auto cast = [&](Vector3, Vector3, float, ProbeHit& hit) {
        hit.point = Vector3::zero();
        hit.normal = Vector3::up();
        hit.distance = 0.0f;   // starting on the surface, hit again at once
        return true;
    };
    const auto bounce = [] { return Vector3(0, -1, 0); };
    // Any push fails the test, because these hits fill in only a point, a normal and a distance.
    const auto push = [](const ProbeHit&, Vector3) { FAIL(); };
    // A hit at distance 0 uses up none of the reach, so a loop that waited for the reach to run
    // out would never end. A total of 150 means one cast for each probe.
    for (int i = 0; i < 150; ++i) casts += CastProbe(Vector3::zero(), Vector3::down(), 15.0f, cast, bounce, push);
    EXPECT_EQ(casts, 150);

    // A bounce turned out of the floor; the distances add up to the radius at most.
    float travelled = 0.0f;
    int call = 0;
    const auto stepCast = [&](Vector3 from, Vector3 dir, float reach, ProbeHit& hit) {
        EXPECT_GE(from.y, 0.0f);
        // The first call is the original downward ray, so only the later ones are held to the rule
        // about direction.
        if (call++ > 0) {
            EXPECT_GE(dir.y, 0.0f) << "a bounce into the floor";
        }
        // Each cast covers at most 2 and reports a miss when less is left. From a reach of 15,
        // seven hits use 14 and the last 1 comes back as a miss.
        hit.distance = std::fmin(reach, 2.0f);
        travelled += hit.distance;
        hit.point = Vector3(from.x, 0, from.z);
        hit.normal = Vector3::up();
        return hit.distance >= 2.0f;
    };
    CastProbe(Vector3(0, 1, 0), Vector3::down(), 15.0f, stepCast, bounce, push);
    EXPECT_LE(travelled, 15.0f + 1e-4f);

    // In the world: 150 probes a step from a point on the floor finish.
    MakeExploder(0.0f, false)->transform()->SetPosition(Vector3(0, 0.0001f, 0));
    Step(30);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(Exploder, NoProbesWithoutACountAndTheAddOnsStartWithTheExplosion) {
    engine::Rigidbody* near = Crate(Vector3(3, 1, 0));
    Bomb* e = MakeExploder(0.1f, false);
    // With no probes nothing can push the crate, though it stands only 3 away.
    e->probeCount = 0;
    GameObject* lightTemplate = GameObject::Create("Flash");
    lightTemplate->AddComponent<engine::Light>()->intensity = 8.0f;
    // The template is inactive, so the light that is measured below is the copy's.
    lightTemplate->SetActive(false);
    auto* flash = e->gameObject()->AddComponent<LightComponent>();
    flash->lightning = lightTemplate;
    // Eight steps reach 0.16 s, shortly after the start at 0.1 s, so the flash has begun to fade
    // from 8 but is not yet out.
    Step(8);
    ASSERT_TRUE(e->exploded);
    EXPECT_LT(near->velocity().magnitude(), 0.01f);
    engine::Transform* copy = e->transform()->Find("Flash(Clone)");
    ASSERT_TRUE(copy);
    auto* light = copy->gameObject()->GetComponent<engine::Light>();
    EXPECT_FLOAT_EQ(light->range, 15.0f);
    EXPECT_LT(light->intensity, 8.0f);
    EXPECT_GT(light->intensity, 0.0f);
    Step(30);
    EXPECT_FALSE(e->transform()->Find("Flash(Clone)")) << "the flash outlived the explosion";
}

// The burst's copy is scaled and runs at the add-on's playback speed: its particles age twice
// as fast at 2.
TEST_F(Exploder, TheParticleBurstIsScaledAndPlaysAtItsSpeed) {
    GameObject* effect = GameObject::Create("Burst");
    auto* e = effect->AddComponent<Halvori4::EllipsoidParticleEmitter>();
    e->minSize = 1.0f;
    e->maxSize = 2.0f;
    // Equal limits give the particles the same energy of 10, far more than the test uses up, so
    // the one measured stays alive.
    e->minEnergy = e->maxEnergy = 10.0f;
    e->minEmission = e->maxEmission = 50.0f;
    e->rndVelocity = Vector3(1, 2, 3);
    e->oneShot = true;
    e->emit = true;
    effect->AddComponent<Halvori4::ParticleAnimator>();
    effect->SetActive(false);
    Bomb* bomb = MakeExploder(0.05f, false);
    auto* burst = bomb->gameObject()->AddComponent<ParticleComponent>();
    burst->explosionEffectsContainer = effect;
    burst->scale = 3.0f;
    burst->playbackSpeed = 2.0f;
    Step(5);
    ASSERT_TRUE(burst->container);
    auto* copy = burst->container->GetComponent<Halvori4::EllipsoidParticleEmitter>();
    EXPECT_FLOAT_EQ(copy->minSize, 3.0f);
    EXPECT_FLOAT_EQ(copy->maxSize, 6.0f);
    EXPECT_EQ(copy->rndVelocity, Vector3(3, 6, 9));
    EXPECT_EQ(burst->container->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_FLOAT_EQ(copy->playbackSpeed, 2.0f);
    EXPECT_FLOAT_EQ(burst->container->GetComponent<Halvori4::ParticleAnimator>()->playbackSpeed, 2.0f);
    ASSERT_FALSE(copy->particles.empty());
    const float before = copy->particles[0].energy;
    Step(10);
    // Ten steps of 0.02 s at speed 2 take 0.4 off the energy. At normal speed it would be 0.2,
    // well outside the tolerance.
    EXPECT_NEAR(before - copy->particles[0].energy, 2.0f * 10 * 0.02f, 0.05f) << "aged at the playback speed";
    // The copy goes with its add-on.
    engine::Ref<GameObject> held(burst->container.get());
    engine::Destroy(bomb->gameObject());
    Step(2);
    EXPECT_FALSE(held);
}

} // namespace scenery_tests
