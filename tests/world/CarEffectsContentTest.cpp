/*
 * Checks that the effect parts built by the content code are present, linked correctly and working
 * on a car. SetUp registers the templates, then the tests either copy one by name with Instantiate
 * or build a test car with effects switched on. Some tests inspect the resulting component tree,
 * others run frames and watch sparks or burst particles. The ramp of the test arena is measured
 * with downward rays.
 */
#include <gtest/gtest.h>

#include "car/vehicle/CarWheel.h"
#include "content/CarEffects.h"
#include "content/ParticleEffects.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/ui/UILabel.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"
#include "world/BackedSkinnedFlame.h"
#include "world/CarLOD.h"
#include "world/CarSmoke.h"
#include "world/FlameCreator.h"
#include "world/Horn.h"
#include "world/Jumper.h"
#include "world/Lights.h"
#include "world/ObjectFlameCreator.h"
#include "world/particles/EllipsoidParticleEmitter.h"
#include "world/puncherTyre.h"
#include "world/sparkEffect.h"
#include "world/sparkMesh.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class CarEffectsContentTest : public EngineFixture {
protected:
    // Registration comes before any test body because the tests fetch their templates by name from
    // Resources.
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterParticleEffects();
        content::RegisterCarEffects();
        content::RegisterSessionContent();
        content::RegisterTestCarTemplate();
    }
};

TEST_F(CarEffectsContentTest, TheSessionCarCarriesTheEffectsAndThePlainTestCarNone) {
    // The arena gives the car a plain track to stand on; on such a track CarLOD drops the dirt
    // projector, as checked further down.
    content::BuildTestArena();
    GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
    ASSERT_NE(car, nullptr);
    car->transform()->SetPosition(Vector3(0, 0.5f, 0));
    RunFrames(3);
    EXPECT_NE(car->GetComponentInChildren<sparkMesh>(), nullptr);
    EXPECT_NE(car->GetComponent<FlameCreator>(), nullptr);
    EXPECT_EQ(car->GetComponentsInChildren<ObjectFlameCreator>().size(), 4u);
    EXPECT_EQ(car->GetComponentsInChildren<puncherTyre>().size(), 4u);
    // Passing true widens the search to inactive objects, so a second, hidden Jumper would be
    // counted as well.
    EXPECT_EQ(car->GetComponentsInChildren<Jumper>(true).size(), 1u);
    auto* jumper = car->GetComponentInChildren<Jumper>(true);
    ASSERT_TRUE(jumper->heatwave);
    // The heat wave object is linked but starts switched off.
    EXPECT_FALSE(jumper->heatwave->activeSelf());
    auto* horn = car->GetComponent<Horn>();
    ASSERT_NE(horn, nullptr);
    ASSERT_TRUE(horn->aSource);
    EXPECT_TRUE(horn->aSource->loop);
    EXPECT_NE(car->GetComponent<Lights>(), nullptr);
    auto* lod = car->GetComponent<CarLOD>();
    ASSERT_NE(lod, nullptr);
    EXPECT_TRUE(lod->projectors.empty()) << "the dirt projector leaves the list on a plain track";
    EXPECT_TRUE(lod->playerName);
    EXPECT_TRUE(lod->playerTeam);
    EXPECT_EQ(car->GetComponent<CarSmoke>(), nullptr) << "online creation adds it";
    // Every copied link points into the copy.
    for (auto* flames : car->GetComponentsInChildren<ObjectFlameCreator>()) {
        // A link that still pointed into the template would pass the null check, so the parent
        // chain is tested too. Such a flame would follow the template's wheel and not the one on
        // this car.
        ASSERT_TRUE(flames->carWheel);
        EXPECT_TRUE(flames->carWheel->transform()->IsChildOf(car->transform()));
    }
    EXPECT_TRUE(lod->playerName->transform()->IsChildOf(car->transform()));

    GameObject* plain = engine::Instantiate(engine::Resources::LoadTemplate("Cars/TestCar"));
    // Inactive children are included here, so a part that was merely hidden on the plain car would
    // still fail the test.
    EXPECT_EQ(plain->GetComponentInChildren<sparkMesh>(true), nullptr);
    EXPECT_EQ(plain->GetComponent<CarLOD>(), nullptr);
    EXPECT_EQ(plain->GetComponentInChildren<Jumper>(true), nullptr);
}

TEST_F(CarEffectsContentTest, SparksFlyOnlyWhenTheBodyDropsToTheGround) {
    content::BuildTestArena();
    // The plain test car has no effects, so they are requested explicitly for this one.
    GameObject* car = content::BuildTestCar(Vector3(0, 0.5f, 0), engine::Quaternion::identity(), {.effects = true});
    auto* sparks = car->GetComponentInChildren<sparkMesh>();
    ASSERT_NE(sparks, nullptr);
    RunSeconds(1.0);
    // Sparks thrown while the car settles during the first second are discarded, so the next check
    // counts only what the push produces.
    sparks->parts.clear();
    // Resting on its wheels and pushed along: the ray stays short of the ground.
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 0.05 move the car 1.5 units, so it is motion without ground contact that
        // must stay free of sparks.
        car->transform()->SetPosition(car->transform()->position() + Vector3(0.05f, 0, 0));
        RunFrames(1);
    }
    EXPECT_TRUE(sparks->parts.empty());
    // Dropped to the ground: the underside scrapes.
    car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    car->transform()->SetPosition(Vector3(car->transform()->position().x, 0.1f, 0));
    // One frame at the new height separates the drop from the sideways step that follows, so that
    // the car scrapes along the ground while moving by 0.1.
    RunFrames(1);
    car->transform()->SetPosition(car->transform()->position() + Vector3(0.1f, 0, 0));
    RunFrames(1);
    EXPECT_GT(sparks->parts.size(), 0u);
}

TEST_F(CarEffectsContentTest, TheFlameAndBlastTemplatesAndTheRamp) {
    GameObject* flames = engine::Resources::LoadTemplate("CarFlames");
    ASSERT_NE(flames, nullptr);
    auto* chain = flames->GetComponent<BackedSkinnedFlame>();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->children.size(), static_cast<std::size_t>(content::kCarFlamePieces));
    for (auto& piece : chain->children) {
        auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->sharedMaterial());
        EXPECT_EQ(renderer->sharedMaterial()->name(), "Effects/FlameAdditive");
    }
    BackedSkinnedFlame* copy = BackedSkinnedFlame::CreateInstance();
    ASSERT_NE(copy, nullptr);
    for (auto& piece : copy->children) {
        // Each piece of the chain must hang below the new instance. A reference left on the
        // template would make several flames share the same pieces.
        EXPECT_TRUE(piece->IsChildOf(copy->transform()));
        // A new flame starts with its pieces at zero size, so nothing is visible until it is
        // driven.
        EXPECT_EQ(piece->localScale(), Vector3::zero());
    }
    GameObject* blast = engine::Resources::LoadTemplate("AirBlast");
    ASSERT_NE(blast, nullptr);
    auto* emitter = blast->GetComponent<Halvori4::EllipsoidParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    // The blast relies on this flag to emit a single burst, which the last test of the file
    // observes on a real jump.
    EXPECT_TRUE(emitter->oneShot);

    GameObject* arena = content::BuildTestArena({.ramp = true});
    ASSERT_NE(arena->transform()->Find("Ramp"), nullptr);
    RunFrames(1);
    engine::RaycastHit hit;
    // The ray starts at height 5 and reaches down to -5. The ramp begins at z = 20 and climbs 1.2
    // over 8 units, so at z = 27.9 the expected height is 1.2 * 7.9 / 8 = 1.185.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 5, 27.9f), Vector3(0, -1, 0), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 1.2f * 7.9f / 8.0f, 0.05f);
    // One unit before the foot of the ramp the ray must find flat ground at height 0.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 5, 19.0f), Vector3(0, -1, 0), hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

TEST_F(CarEffectsContentTest, AJumpOfTheSessionCarShowsTheBurstOnce) {
    GameObject* car = engine::Instantiate(engine::Resources::LoadTemplate("Dodge_Challenger"));
    RunFrames(1);
    auto* jumper = car->GetComponentInChildren<Jumper>(true);
    jumper->JumpOn();
    // The blast object is looked at only after a few frames, which give the jump time to create it
    // and the emitter time to fill.
    RunFrames(3);
    ASSERT_TRUE(jumper->airBlastObj);
    auto* emitter = jumper->airBlastObj->GetComponent<Halvori4::EllipsoidParticleEmitter>();
    ASSERT_NE(emitter, nullptr);
    const std::size_t burst = emitter->particles.size();
    EXPECT_GE(burst, 16u);
    RunFrames(3);
    // The count may fall as particles die, hence no test for equality. An emitter that kept
    // running would push it above the first burst.
    EXPECT_LE(emitter->particles.size(), burst) << "one shot";
}

} // namespace
