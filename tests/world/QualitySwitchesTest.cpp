/*
 * Checks components that switch scenery and image effects on or off by quality score, platform,
 * visibility, quality level or a random timer. The fixture resets QualityManager and
 * QualitySettings around each test, because both hold static state. A test usually sets the
 * condition, runs some frames and reads enabled or active flags, so how many frames pass is part
 * of what is checked. Two helpers build a main camera and boxes for the tests that depend on a
 * view.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "startup/QualityManager.h"
#include "support/EngineFixture.h"
#include "world/MotionBlurEdge.h"
#include "world/QualitySwitches.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class QualitySwitchesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        QualityManager::ResetForTests();
        engine::QualitySettings::ResetForTests();
    }
    void TearDown() override {
        QualityManager::ResetForTests();
        engine::QualitySettings::ResetForTests();
        EngineFixture::TearDown();
    }
    // Both keys have to be 1 before DestroyWhenQualityLessThan makes its decision; until then it
    // keeps waiting.
    static void OfflineReady() {
        engine::PlayerPrefs::SetInt("QualityManager", 1);
        engine::PlayerPrefs::SetInt("GetConfigVariables", 1);
    }
    // Carries both the name and the tag of a main camera and looks along +z from z = -10. The
    // caller owns the target and has to keep it alive while frames are drawn.
    engine::Camera* Camera(engine::RenderTexture& target) {
        GameObject* g = GameObject::Create("MainCamera");
        g->SetTag("MainCamera");
        g->transform()->SetPosition(Vector3(0, 0, -10));
        auto* cam = g->AddComponent<engine::Camera>();
        cam->targetTexture = &target;
        return cam;
    }
    engine::MeshRenderer* Box(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color")));
        return r;
    }
};

TEST_F(QualitySwitchesTest, DestroyWhenQualityLessThanWaitsForOfflinePlay) {
    struct Case {
        const char* name;
        int required, score;
        bool destroyed;
    };
    // Only a score strictly below the requirement destroys: 0 against 0 and 100 against 100 both
    // stay, 99 against 100 goes.
    const Case cases[] = {
        {"quality 0", 0, 0, false},
        {"score reaches it", 100, 100, false},
        {"score below it", 100, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the two ready keys that the previous case stored; without this the next object
        // would not have to wait.
        engine::PlayerPrefs::DeleteAll();
        QualityManager::SetMeasuredForTests(c.score);
        GameObject* g = GameObject::Create("Detail");
        g->AddComponent<DestroyWhenQualityLessThan>()->quality = c.required;
        engine::Ref<GameObject> ref(g);
        // Stops half way between two of the once-a-second checks. Another 0.3 s reaches 3.8 s,
        // still short of the check at 4 s, and 0.8 s more reaches 4.6 s, safely past it.
        RunSeconds(3.5);
        EXPECT_TRUE(ref) << "kept before offline play is ready";
        OfflineReady();
        RunSeconds(0.3);
        EXPECT_TRUE(ref) << "checked once a second";
        RunSeconds(0.8);
        EXPECT_EQ(!ref, c.destroyed);
        // The Ref tells whether g still points to something; a survivor is removed so that it does
        // not run on into the next case.
        if (ref) engine::DestroyImmediate(g);
    }
}

TEST_F(QualitySwitchesTest, HideForPlatformHidesOnListedPlatforms) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    GameObject* phone = GameObject::Create("PhoneOnly");
    // Added to an inactive object so that the platform list is filled before the component starts;
    // the activation below is what sets it off.
    phone->SetActive(false);
    phone->AddComponent<HideForPlatform>()->platforms = {engine::RuntimePlatform::Android};
    GameObject* desk = GameObject::Create("DeskOnly");
    desk->SetActive(false);
    desk->AddComponent<HideForPlatform>()->platforms = {engine::RuntimePlatform::WindowsPlayer};
    phone->SetActive(true);
    desk->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(phone->activeSelf());
    EXPECT_TRUE(desk->activeSelf());
}

TEST_F(QualitySwitchesTest, LODGroupExFollowsVisibility) {
    engine::RenderTexture target(32, 32, 24);
    Camera(target);
    engine::MeshRenderer* seen = Box("Seen", Vector3(0, 0, 0));
    // The camera sits at z = -10 and looks along +z, so z = -30 is behind it. Later the two boxes
    // change sides, and the detail objects have to follow.
    engine::MeshRenderer* behind = Box("Behind", Vector3(0, 0, -30));
    GameObject* detailA = GameObject::Create("DetailA");
    GameObject* detailB = GameObject::Create("DetailB");
    auto* lod = GameObject::Create("Lod")->AddComponent<LODGroupEx>();
    // The last group has neither a renderer nor a detail object, and both the frame update and
    // EnableGroup must pass over it.
    lod->groups = {{seen, detailA}, {behind, detailB}, {nullptr, nullptr}};
    RunFrames(2);
    EXPECT_TRUE(detailA->activeSelf());
    EXPECT_FALSE(detailB->activeSelf());
    behind->transform()->SetPosition(Vector3(0, 0, 5));
    seen->transform()->SetPosition(Vector3(0, 0, -30));
    RunFrames(2);
    EXPECT_FALSE(detailA->activeSelf());
    EXPECT_TRUE(detailB->activeSelf());

    // Switched off so that the visibility check no longer decides and the direct calls do.
    // EnableGroup(0) shows the first detail and hides the second, although it is now the second
    // box that is in view.
    lod->SetEnabled(false);
    lod->EnableGroup(0);
    EXPECT_TRUE(detailA->activeSelf());
    EXPECT_FALSE(detailB->activeSelf());
    // There are three groups, so 5 matches none of them; the call then hides every detail object.
    lod->EnableGroup(5);
    EXPECT_FALSE(detailA->activeSelf());
    EXPECT_FALSE(detailB->activeSelf());
}

TEST_F(QualitySwitchesTest, EffectControllerNeedsTheTopQualityLevel) {
    GameObject* cam = GameObject::Create("Cam");
    auto* glow = cam->AddComponent<engine::Glow>();
    auto* edge = cam->AddComponent<MotionBlurEdge>();
    auto* grading = cam->AddComponent<engine::ColorCorrection>();
    auto* controller = cam->AddComponent<EffectController>();
    controller->glowEffect = glow;
    controller->motionBlur = edge;
    controller->colorCorrection = grading;     // no 2D reflection: skipped
    // Level 2 is just under the limit and level 3 just reaches it. Raising the level on a running
    // controller also shows that it looks again in later frames and can switch the effects back
    // on.
    engine::QualitySettings::SetQualityLevel(2);
    RunFrames(1);
    EXPECT_FALSE(glow->enabled());
    EXPECT_FALSE(edge->enabled());
    EXPECT_FALSE(grading->enabled());
    engine::QualitySettings::SetQualityLevel(3);
    RunFrames(1);
    EXPECT_TRUE(glow->enabled());
    EXPECT_TRUE(edge->enabled());
    EXPECT_TRUE(grading->enabled());
}

TEST_F(QualitySwitchesTest, DepthTexturesFollowTheComponents) {
    engine::RenderTexture target(8, 8);
    engine::Camera* main = Camera(target);
    // Sits on an object without a camera, so it has to find the main one itself, and it is given a
    // frame to do so.
    GameObject::Create("Setter")->AddComponent<SetDepthCamera>();
    RunFrames(1);
    EXPECT_EQ(main->depthTextureMode, engine::DepthTextureMode::Depth);

    GameObject* other = GameObject::Create("Other");
    auto* cam = other->AddComponent<engine::Camera>();
    // Acts on the camera of its own object, which therefore has to be added first. The mode is
    // already set when AddComponent returns and follows SetEnabled at once, so no frames are run
    // here.
    auto* depth = other->AddComponent<EnableDepthTexture>();
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::Depth);
    depth->SetEnabled(false);
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::None);
    depth->SetEnabled(true);
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::Depth);
}

TEST_F(QualitySwitchesTest, CameraFlashRandomToggleTimes) {
    // A fixed seed makes the random waits the same in every run.
    engine::Random::InitState(7);
    GameObject* g = GameObject::Create("Flash");
    auto* light = g->AddComponent<engine::Light>();
    auto* flash = g->AddComponent<CameraFlashRandom>();
    // 1/64 s is an exact binary fraction, so adding up many frames brings no rounding error into
    // the times compared below.
    RunFrames(1, 1.0 / 64.0);
    EXPECT_FALSE(light->enabled());     // toggled in its first frame (now off)
    float lastToggle = engine::Time::time();
    // nextSoundChange is a point in time, not a duration, so the wait is its distance from the
    // moment of the toggle.
    float wait = flash->nextSoundChange - lastToggle;
    EXPECT_GE(wait, 10.0f);
    EXPECT_LE(wait, 20.0f);
    bool on = false;
    for (int toggles = 0; toggles < 6; ++toggles) {
        // Copied before the frames run, because the toggle replaces the field with the following
        // time. The loop stops at the first frame that reaches the old value, which is the frame
        // of the toggle.
        const float next = flash->nextSoundChange;
        while (engine::Time::time() < next) RunFrames(1, 1.0 / 64.0);
        on = !on;
        EXPECT_EQ(light->enabled(), on);
        wait = flash->nextSoundChange - engine::Time::time();
        // The light is on for 1 to 2 seconds and off for 10 to 20. Starting from off, six toggles
        // check each range three times.
        if (on) {
            EXPECT_GE(wait, 1.0f);
            EXPECT_LE(wait, 2.0f);
        } else {
            EXPECT_GE(wait, 10.0f);
            EXPECT_LE(wait, 20.0f);
        }
    }
}

TEST_F(QualitySwitchesTest, CameraFlashRandomPrefersTheFlare) {
    GameObject* g = GameObject::Create("Flash");
    auto* light = g->AddComponent<engine::Light>();
    auto* flare = g->AddComponent<engine::LensFlare>();
    g->AddComponent<CameraFlashRandom>();
    RunFrames(1);
    // With both present the flare alone is toggled; the light keeps the enabled state it was
    // created with.
    EXPECT_FALSE(flare->enabled());
    EXPECT_TRUE(light->enabled());

    auto* bare = GameObject::Create("Bare")->AddComponent<CameraFlashRandom>();
    RunFrames(3);
    // Still at its initial 0, so no toggle time was ever drawn.
    EXPECT_EQ(bare->nextSoundChange, 0.0f);     // neither: nothing happens
}

} // namespace
