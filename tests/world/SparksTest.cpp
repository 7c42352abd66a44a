/*
 * Drives sparkEffect and sparkMesh on a real engine scene, frame by frame. The effect follows its
 * parent, looks for ground below and turns the distance moved into calls that fill the mesh
 * component's list of parts; the mesh component ages, moves and draws them. Most tests share one
 * scene of ground, car and spark child, then either move the car and run a frame, or call Emit
 * directly to leave the ray and the travel out of it. A frame has to run after each move, because
 * emission, ageing and drawing happen during frames and not in the setters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"
#include "world/sparkEffect.h"
#include "world/sparkMesh.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A ground box whose top is at height 0 and a "car" 0.3 m above it with a spark child.
class SparksTest : public EngineFixture {
protected:
    // The base fixture comes first, since the objects are created in the engine state it prepares.
    // The fixed seed makes the drawn spark factors repeat from run to run. The two closing frames
    // let the new components start and take the car's present place as their point of departure,
    // so a test's first move is measured from x = 0.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Random::InitState(45);
        ground = GameObject::Create("Ground");
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(100, 1, 100));
        car = GameObject::Create("Car");
        car->transform()->SetPosition(Vector3(0, 0.3f, 0));
        GameObject* child = GameObject::Create("Sparks");
        child->transform()->SetParent(car->transform(), false);
        effect = child->AddComponent<sparkEffect>();
        sparks = child->AddComponent<sparkMesh>();
        // Long enough that sparks emitted in a test's few frames are still there to be counted.
        sparks->life = 100.0f;
        sparks->mat = std::make_shared<engine::Material>(engine::Shader::Find("Particles/Additive"));
        RunFrames(2);
    }
    GameObject* ground = nullptr;
    GameObject* car = nullptr;
    sparkEffect* effect = nullptr;
    sparkMesh* sparks = nullptr;
};

TEST_F(SparksTest, EmitsAHundredPerMetreMovedWhileScraping) {
    RunFrames(5);
    EXPECT_TRUE(sparks->parts.empty()) << "standing still";
    // A move of 0.3 m at 100 sparks per metre gives the 30 expected below; the height stays at 0.3
    // m, within the ray's reach.
    car->transform()->SetPosition(Vector3(0.3f, 0.3f, 0));
    RunFrames(1);
    EXPECT_EQ(sparks->parts.size(), 30u);
    for (const auto& p : sparks->parts) {
        EXPECT_FLOAT_EQ(p.pos.y, 0.0f);     // at the hit point
        EXPECT_EQ(p.aowner, sparks);
    }
    // Lifted off the ground: out of the ray's reach.
    sparks->parts.clear();
    // The car again travels at least 0.3 m, which would give sparks on the ground, so the empty
    // list can come from the height alone.
    car->transform()->SetPosition(Vector3(0.6f, 0.6f, 0));
    RunFrames(1);
    EXPECT_TRUE(sparks->parts.empty());
}

TEST_F(SparksTest, TheCapLetsTheBulkEmitReach101AndRefusesASingleAt100) {
    // The bulk call stops by itself: after 95 sparks a request for 30 adds 6 and ends at 101, not
    // 125. The overload for a single spark tests the limit differently and adds nothing once 100
    // are alive.
    sparks->Emit(Vector3::zero(), 95);
    sparks->Emit(Vector3::zero(), 30);
    EXPECT_EQ(sparks->parts.size(), 101u);
    sparks->parts.resize(100);
    sparks->Emit(Vector3::zero(), engine::Quaternion::identity(), Vector3::one(), 1.0f, 1.0f);
    EXPECT_EQ(sparks->parts.size(), 100u);
    // One below the limit, so the single spark is accepted and fills the list to exactly 100.
    sparks->parts.resize(99);
    sparks->Emit(Vector3::zero(), engine::Quaternion::identity(), Vector3::one(), 1.0f, 1.0f);
    EXPECT_EQ(sparks->parts.size(), 100u);
    // Zero, negative: nothing.
    sparks->parts.clear();
    sparks->Emit(Vector3::zero(), -5);
    EXPECT_TRUE(sparks->parts.empty());
}

TEST_F(SparksTest, SizeLifeAndSpeedTakeTheirDrawnFactors) {
    sparks->size = 0.5f;
    sparks->life = 2.0f;
    sparks->speed = 3.0f;
    sparks->Emit(Vector3::zero(), 200);
    for (const auto& p : sparks->parts) {
        // Undoes the arithmetic to recover the drawn factors. Size is divided by a whole number
        // from 1 to 9, so a spark of size 0.125 gives 0.5 / 0.125 = 4. Life and speed are
        // multiplied: a speed of 3 must come out between 15 and 27.
        const float a = 0.5f / p.size.x, b = p.life / 2.0f, c = p.speed / 3.0f;
        // The quotient must lie next to a whole number; the tolerance absorbs the float rounding
        // of the two divisions.
        EXPECT_NEAR(a, std::round(a), 1e-4f);
        EXPECT_GE(std::round(a), 1.0f);
        EXPECT_LE(std::round(a), 9.0f);
        EXPECT_GE(b, 1.0f);
        EXPECT_LE(b, 9.0f);
        EXPECT_GE(c, 5.0f);
        EXPECT_LE(c, 9.0f);
    }
}

TEST_F(SparksTest, AHitOnTheComputerDriversCarEmitsNothing) {
    // The component goes on the ground because that is the object the ray hits. The move below is
    // the one that yields 30 sparks in the scraping test, so the component is the only difference.
    ground->AddComponent<AI4UlvekVehiclePhysics>();
    RunFrames(1);
    car->transform()->SetPosition(Vector3(0.3f, 0.3f, 0));
    RunFrames(1);
    EXPECT_TRUE(sparks->parts.empty());
    // The predicate refuses an object carrying that component and also a null object, so a ray
    // without a hit can be passed to it.
    EXPECT_FALSE(sparkEffect::notTheCar(ground));
    EXPECT_TRUE(sparkEffect::notTheCar(car));
    EXPECT_FALSE(sparkEffect::notTheCar(nullptr));
}

TEST_F(SparksTest, WithoutAParentNothingHappens) {
    GameObject* loose = GameObject::Create("Loose");
    // At 0.1 m the ray would reach the ground, and the later move of 1 m would be enough to emit;
    // the lack of a parent is what keeps the list empty. The position must also stay where the
    // test put it.
    loose->transform()->SetPosition(Vector3(0, 0.1f, 0));
    loose->AddComponent<sparkEffect>();
    auto* own = loose->AddComponent<sparkMesh>();
    RunFrames(1);
    loose->transform()->SetPosition(Vector3(1, 0.1f, 0));
    RunFrames(1);
    EXPECT_TRUE(own->parts.empty());
    EXPECT_EQ(loose->transform()->position(), Vector3(1, 0.1f, 0));
}

TEST_F(SparksTest, SparksFlyAndDieOnTheRealClockWhilePaused) {
    // With game time stopped, movement and ageing can come from unscaled time alone.
    engine::Time::SetTimeScale(0.0f);
    // Flies along +z at 2 × 4 = 8 units per real second and lives 1 × 3 / 8 s.
    const float life = 3.0f, speed = 8.0f;
    sparks->Emit(Vector3(0, 0, 0), engine::Quaternion::identity(), Vector3::one(), life, speed);
    // Life falls by speed times time, like the distance flown: 8 × 0.125 = 1 per frame. It goes 3,
    // 2, 1, 0 over three frames, and the fourth takes it below zero, which removes the spark.
    RunFrames(1, 0.125);
    ASSERT_EQ(sparks->parts.size(), 1u);
    EXPECT_NEAR(sparks->parts[0].pos.z, 1.0f, 1e-5f);
    EXPECT_NEAR(sparks->parts[0].life, 2.0f, 1e-5f);
    RunFrames(2, 0.125);
    ASSERT_EQ(sparks->parts.size(), 1u);     // life exactly 0: still alive
    EXPECT_NEAR(sparks->parts[0].life, 0.0f, 1e-5f);
    RunFrames(1, 0.125);
    EXPECT_TRUE(sparks->parts.empty());
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SparksTest, EachLiveSparkIsOneQueuedDrawSeenByLayerZeroCamerasOnly) {
    engine::RenderTexture seen(32, 32, 24), blind(32, 32, 24);
    // Starting at -1 tells a camera that never rendered from one that found an empty queue.
    int counted[2] = {-1, -1};
    // The camera hangs 10 above the origin and is pitched 90 degrees to look straight down. An
    // orthographic size of 4 shows 4 units to each side of the centre in the square target, so the
    // sparks at (0, 0) and (1, 1) are in view. The black background makes each lit pixel count as
    // something drawn.
    auto camera = [](engine::RenderTexture& target, int mask) {
        GameObject* go = GameObject::Create("Cam");
        go->transform()->SetPosition(Vector3(0, 10, 0));
        go->transform()->SetRotation(engine::Quaternion::Euler(Vector3(90, 0, 0)));
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 4.0f;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = engine::Color::black();
        cam->targetTexture = &target;
        cam->cullingMask = mask;
        return cam;
    };
    // Mask 1 has just the bit of layer 0 set, and ~1 has each bit but that one.
    engine::Camera* a = camera(seen, 1);
    engine::Camera* b = camera(blind, ~1);
    auto token = engine::RenderSystem::Passes().Subscribe([&](engine::Camera& cam, engine::Texture&, const engine::Rect&) {
        // Both cameras find the same two entries: the queue is filled before culling masks apply,
        // and the spark with life -1 is gone before it could be queued.
        counted[&cam == a ? 0 : 1] = static_cast<int>(engine::Graphics::QueuedMeshes().size());
    });
    sparks->Emit(Vector3(0, 0, 0), engine::Quaternion::identity(), Vector3::one(), 10.0f, 0.0f);
    sparks->Emit(Vector3(1, 0, 1), engine::Quaternion::identity(), Vector3::one(), 10.0f, 0.0f);
    sparks->Emit(Vector3(2, 0, 2), engine::Quaternion::identity(), Vector3::one(), -1.0f, 0.0f);   // dies first
    RunFrames(1);
    EXPECT_EQ(counted[0], 2);
    EXPECT_EQ(counted[1], 2);
    EXPECT_TRUE(engine::Graphics::QueuedMeshes().empty()) << "forgotten after the frame";
    auto lit = [](const engine::RenderTexture& t) {
        int n = 0;
        for (const auto& p : t.pixels()) n += p.r > 0 || p.g > 0 || p.b > 0;
        return n;
    };
    EXPECT_GT(lit(seen), 0);
    EXPECT_EQ(lit(blind), 0);
    (void)b;
}

TEST_F(SparksTest, TheQuadIsBuiltFromTheEffectsSize) {
    // The size acts as half extents: (2, 3) gives corners from -2 to 2 and -3 to 3, a quad of 4 by
    // 6. Reset has to follow the change, since it is what rebuilds the mesh.
    effect->size = engine::Vector2(2.0f, 3.0f);
    sparks->Reset();
    ASSERT_TRUE(sparks->mesh);
    EXPECT_EQ(sparks->mesh->name(), "Scripted_Plane_New_Mesh");
    ASSERT_EQ(sparks->mesh->vertices.size(), 4u);
    EXPECT_EQ(sparks->mesh->vertices[0], Vector3(-2, 0.01f, -3));
    EXPECT_EQ(sparks->mesh->vertices[2], Vector3(2, 0.01f, 3));
    EXPECT_EQ(sparks->mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(sparks->mesh->normals.size(), 4u);
    // The absolute value accepts a normal pointing up or down, as long as the quad lies flat.
    EXPECT_NEAR(std::fabs(sparks->mesh->normals[0].y), 1.0f, 1e-5f);
}

} // namespace
