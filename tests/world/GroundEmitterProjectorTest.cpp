/*
 * Checks a projector that drops a particle effect onto the ground plane at y 0 along its own
 * forward axis and switches the emitters by distance. It reads NosUsed from the car above it and
 * compares the distance along the axis with DisableDistance. Tests set the car's flag and the
 * projector's pose, run a frame, then read the emitters and the effect's position. Emitters are
 * written when the state changes, not in every frame. The last test looks at the projector on the
 * real session car.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/SessionContent.h"
#include "engine/Resources.h"
#include "multiplayer/NetworkRigidbody.h"
#include "support/EngineFixture.h"
#include "world/GroundEmitterProjector.h"
#include "world/ParticleTestKit.h"

using engine::GameObject;
using engine::Vector3;
using Halvori4::ParticleEmitter;

namespace {

// A car with a projector child and an effect of two emitters, one of them inactive.
class GroundEmitterProjectorTest : public EngineFixture {
protected:
    void Build(bool withCar = true) {
        GameObject* root = GameObject::Create("Car");
        if (withCar) car = root->AddComponent<NetworkRigidbody>();
        GameObject* mount = GameObject::Create("Mount");
        mount->transform()->SetParent(root->transform(), false);
        effect = GameObject::Create("Effect");
        first = effect->AddComponent<ParticleEmitter>();
        GameObject* child = GameObject::Create("Hidden");
        child->transform()->SetParent(effect->transform(), false);
        second = child->AddComponent<ParticleEmitter>();
        child->SetActive(false);
        // Both start switched on, so that switching them off at the start can be seen.
        first->emit = second->emit = true;
        // The projector comes after the car body and the effect's emitters, so the hierarchy it
        // searches is complete.
        projector = mount->AddComponent<GroundEmitterProjector>();
        projector->ProjectedObject = effect;
    }
    void Aim(float height, Vector3 forward) {
        projector->transform()->SetPosition(Vector3(3, height, 1));
        projector->transform()->SetRotation(engine::Quaternion::LookRotation(forward, Vector3::up()));
    }
    NetworkRigidbody* car = nullptr;
    GameObject* effect = nullptr;
    ParticleEmitter* first = nullptr;
    ParticleEmitter* second = nullptr;
    GroundEmitterProjector* projector = nullptr;
};

TEST_F(GroundEmitterProjectorTest, SwitchesWithNosAndTheGroundsDistance) {
    const float nan = std::nanf("");
    // A unit vector, since 0.25 + 0.75 = 1, that points 30 degrees below the horizon. From height
    // 2 it meets the ground after 2 / 0.5 = 4 units.
    const Vector3 down(0, -0.5f, std::sqrt(0.75f));
    struct Case {
        const char* name;
        bool nos;
        float height;
        Vector3 forward;
        float disableDistance;     // negative: exactly the distance to the ground
        bool on;
    };
    // Without NOS the distance counts as 100, so only a limit above that switches it on. The
    // nearly level axis would reach the ground after about 22, within the limit of 25, and still
    // stays off. Below the plane the distance comes out negative, and a NaN on either side also
    // has to end in off.
    const Case cases[] = {
        {"no NOS: distance 100", false, 2.0f, down, 25.0f, false},
        {"no NOS, far limit", false, 2.0f, down, 101.0f, true},
        {"NOS aimed down", true, 2.0f, down, 25.0f, true},
        {"nearly level axis", true, 2.0f, Vector3(0, -0.09f, 0.9959f), 25.0f, false},
        {"axis up", true, 2.0f, Vector3(0, 0.5f, std::sqrt(0.75f)), 25.0f, false},
        {"below the plane aimed down", true, -1.0f, down, 25.0f, false},
        {"exactly the disable distance", true, 2.0f, down, -1.0f, false},
        {"NaN height", true, nan, down, 25.0f, false},
        {"NaN disable distance", true, 2.0f, down, nan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        car->NosUsed = c.nos;
        Aim(c.height, c.forward);
        // A negative entry asks for the exact distance, here -2 / -0.5 = 4. The row expects off,
        // so the distance has to be strictly less than the limit. A NaN entry is not negative and
        // passes through unchanged.
        projector->DisableDistance =
            c.disableDistance < 0.0f ? -c.height / projector->transform()->forward().y : c.disableDistance;
        RunFrames(1);
        EXPECT_EQ(projector->isOn, c.on);
        EXPECT_EQ(first->emit, c.on);
        EXPECT_EQ(second->emit, c.on);   // inactive emitters are switched too
        if (c.on && c.nos) {
            const Vector3 f = projector->transform()->forward();
            // From (3, 2, 1) the four units along the axis end near (3, 0, 4.46).
            const Vector3 expected = Vector3(3, c.height, 1) + f * (-c.height / f.y);
            EXPECT_LT((effect->transform()->position() - expected).magnitude(), 1e-4f);
            EXPECT_NEAR(effect->transform()->position().y, 0.0f, 1e-4f);
        }
        engine::DestroyImmediate(car->gameObject());
        // The effect is a root object of its own, so destroying the car does not remove it.
        engine::DestroyImmediate(effect);
    }
}

TEST_F(GroundEmitterProjectorTest, EmittersAreWrittenOnlyOnAChange) {
    Build();
    EXPECT_TRUE(first->emit);
    RunFrames(1);
    EXPECT_FALSE(first->emit);       // switched off at start
    car->NosUsed = true;
    Aim(2.0f, Vector3(0, -0.5f, std::sqrt(0.75f)));
    RunFrames(1);
    EXPECT_TRUE(first->emit);
    first->emit = false;             // someone else's change stays while the state holds
    RunFrames(2);
    EXPECT_FALSE(first->emit);
    EXPECT_TRUE(second->emit);
    car->NosUsed = false;
    RunFrames(1);
    EXPECT_FALSE(second->emit);
    // The same rule holds in the off state: an emitter switched on by hand stays on while nothing
    // changes.
    first->emit = true;
    RunFrames(1);
    EXPECT_TRUE(first->emit);
}

TEST_F(GroundEmitterProjectorTest, WithoutACarAboveItDisablesItself) {
    // The car pointer stays null here and must not be used in this test.
    Build(false);
    RunFrames(1);
    EXPECT_FALSE(projector->enabled());
    // The emitters are still gathered and switched off before the component gives up. The count of
    // 2 includes the one on the inactive child.
    EXPECT_FALSE(first->emit);
    EXPECT_EQ(projector->emitters.size(), 2u);
}

} // namespace

namespace {

TEST_F(GroundEmitterProjectorTest, TheSessionCarCarriesARearProjector) {
    // The content has to be registered before its template can be loaded by name.
    content::RegisterSessionContent();
    engine::GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
    ASSERT_NE(car, nullptr);
    auto* p = car->GetComponentInChildren<GroundEmitterProjector>();
    ASSERT_NE(p, nullptr);
    const Vector3 f = p->transform()->forward();
    EXPECT_NEAR(f.y, -0.5f, 1e-4f);      // 30 degrees down
    EXPECT_NEAR(f.z, -std::sqrt(0.75f), 1e-4f);   // backwards
    ASSERT_NE(p->ProjectedObject.get(), nullptr);
    // The effect belongs to this copy of the car, so the reference was carried over to the copy
    // and does not point back into the template.
    EXPECT_TRUE(p->ProjectedObject->transform()->IsChildOf(car->transform()));
    EXPECT_EQ(p->ProjectedObject->GetComponentsInChildren<ParticleEmitter>().size(), 2u);
    RunFrames(1);
    EXPECT_TRUE(p->enabled());
    // It finds its car and stays enabled, but one frame alone does not switch it on.
    EXPECT_FALSE(p->isOn);
}

} // namespace
