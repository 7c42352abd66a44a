/*
 * Checks the effects scene as a running whole rather than part by part. The fixture registers the
 * content, loads the scene and runs two frames, so each test finds objects by name in a scene
 * whose components have already started. One test runs it for a second and moves the camera under
 * water, one draws the combined props into a small target, and one activates the night switches
 * and follows the change into materials and lightmaps. Quality level is shared global state, so it
 * is reset on both sides of a test.
 */
#include <gtest/gtest.h>

#include "content/EffectsTestScene.h"
#include "content/ParticleEffects.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "startup/SceneParameters.h"
#include "support/EngineFixture.h"
#include "world/CombineSkinnedMeshes.h"
#include "world/MotionBlurEdge.h"
#include "world/SceneLighting.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class EffectsTestSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::QualitySettings::ResetForTests();
        engine::Screen::SetSize(160, 90);
        // Both registrations come before the load, which asks for the scene by name.
        content::RegisterParticleEffects();
        content::RegisterEffectsTestScene();
        engine::SceneManager::LoadScene("EffectsTestScene");
        RunFrames(2, 1.0 / 64.0);
    }
    void TearDown() override {
        engine::QualitySettings::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(EffectsTestSceneTest, RunsWithEveryEffectAndNoErrors) {
    engine::QualitySettings::SetQualityLevel(3);
    // 64 frames of 1/64 s make one full second at the raised quality level.
    RunFrames(64, 1.0 / 64.0);
    EXPECT_EQ(log.Errors(), 0) << log.Last();
    GameObject* camera = GameObject::Find("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->GetComponent<MotionBlurEdge>()->enabled());
    ASSERT_NE(camera->GetComponent<MotionBlurEdge>()->material(), nullptr);

    // Under the water plane the fog and shafts switch on.
    camera->transform()->SetPosition(Vector3(0, -1, -12));
    RunFrames(1, 1.0 / 64.0);
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogMode, engine::FogMode::Exponential);
    EXPECT_TRUE(camera->GetComponent<engine::SunShafts>()->enabled());
    EXPECT_EQ(log.Errors(), 0) << log.Last();
}

TEST_F(EffectsTestSceneTest, TheCombinedPropsDrawAsOneSkinnedMesh) {
    GameObject* props = GameObject::Find("CombinedProps");
    ASSERT_NE(props, nullptr);
    auto* r = props->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bones.size(), 12u);
    // 288 vertices in all, which is 24 for each of the 12 bones.
    EXPECT_EQ(props->GetComponent<CombineSkinnedMeshes>()->mesh->vertexCount(), 12 * 24);

    engine::RenderTexture target(64, 64, 24);
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition(Vector3(0, 1.5f, 12));
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->targetTexture = &target;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color::black();
    cam->cullingMask = -1;
    // The camera stays disabled because the picture is asked for once, by the direct Render call.
    cam->SetEnabled(false);
    cam->Render();
    int lit = 0;
    // The background is black, so a pixel with red above 100 must come from drawn geometry. More
    // than 50 of the 4096 pixels have to be lit.
    for (const auto& p : target.pixels()) lit += p.r > 100 ? 1 : 0;
    EXPECT_GT(lit, 50);
}

TEST_F(EffectsTestSceneTest, TheNightSwitchSwapsTheCubemap) {
    GameObject* body = GameObject::Find("ReflectiveBody");
    auto* renderer = body->GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(renderer->sharedMaterial()->GetTexture("_Cube"), SceneParameters::Instance()->cubmap);
    // The search includes inactive objects, since activating them is what sets off the swap.
    for (auto* change : engine::FindObjectsOfType<ChangeLightmap>(true)) change->gameObject()->SetActive(true);
    EXPECT_EQ(SceneParameters::Instance()->cubmap->name(), "Effects/NightCube");
    // This repeats the comparison made before the switch, now against the new cubemap, so a
    // material left on the day texture would fail.
    EXPECT_EQ(renderer->sharedMaterial()->GetTexture("_Cube"), SceneParameters::Instance()->cubmap);
    EXPECT_EQ(engine::LightmapSettings::lightmaps[0].lightmapColor->name(), "Effects/NightLightmap");
    EXPECT_TRUE(GameObject::Find("grass_night")->activeSelf());
    EXPECT_EQ(log.Errors(), 0) << log.Last();
}

} // namespace
