/*
 * Checks how activating a water object equips the main camera with sun shafts and a fog switch,
 * and how both react as the camera crosses the surface. Each test starts from a camera at height 5
 * and water at height 2, then moves the camera or toggles the water and reads the camera's
 * components and the global RenderSettings. Those settings are static, so SetUp first gives the
 * fog known values, which are also the ones expected back above water.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "support/EngineFixture.h"
#include "world/Underwater.h"

using engine::Color;
using engine::FogMode;
using engine::GameObject;
using engine::RenderSettings;
using engine::Vector3;

namespace {

class UnderwaterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Shader::Register("Hidden/SunShaftsComposite", {});
        engine::Shader::Register("Hidden/SimpleClear", {});
        // These values differ from the underwater ones (density 0.002 against 0.05, Linear against
        // Exponential), so a test can tell which set is in force.
        RenderSettings::fog = false;
        RenderSettings::fogColor = Color(0.9f, 0.8f, 0.7f, 1.0f);
        RenderSettings::fogDensity = 0.002f;
        RenderSettings::fogMode = FogMode::Linear;
        camera = GameObject::Create("MainCamera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition(Vector3(0, 5, 0));
        camera->AddComponent<engine::Camera>();
        water = GameObject::Create("Water");
        water->transform()->SetPosition(Vector3(0, 2, 0));
        // The water stays inactive while the component is added, so the blend mode set below is in
        // place before activation copies it to the camera's shafts.
        water->SetActive(false);
        effects = water->AddComponent<UnderwaterPostEffects>();
        effects->SunShuftsScreenBlendMode = engine::SunShafts::SunShaftsScreenBlendMode::Add;
        water->SetActive(true);
    }
    // Runs one frame after the move, so that per-frame code has seen the new height before a test
    // reads the settings.
    void CameraAt(float y) {
        camera->transform()->SetPosition(Vector3(0, y, 0));
        RunFrames(1);
    }
    GameObject* camera = nullptr;
    GameObject* water = nullptr;
    UnderwaterPostEffects* effects = nullptr;
};

TEST_F(UnderwaterTest, EquipsTheCameraWithShaftsAndAFogSwitch) {
    auto* shafts = camera->GetComponent<engine::SunShafts>();
    ASSERT_NE(shafts, nullptr);
    EXPECT_EQ(effects->SunShafts.get(), shafts);
    EXPECT_FLOAT_EQ(shafts->sunShaftIntensity, 1.5f);
    EXPECT_EQ(shafts->screenBlendMode, engine::SunShafts::SunShaftsScreenBlendMode::Add);
    ASSERT_TRUE(shafts->sunShaftsShader && shafts->simpleClearShader);
    EXPECT_EQ(shafts->sunShaftsShader->name(), "Hidden/SunShaftsComposite");
    EXPECT_EQ(shafts->simpleClearShader->name(), "Hidden/SimpleClear");
    ASSERT_TRUE(shafts->sunTransform);
    EXPECT_EQ(shafts->sunTransform->gameObject()->name(), "SunShaftTarget");
    EXPECT_EQ(shafts->sunTransform->parent(), camera->transform());
    EXPECT_EQ(shafts->sunTransform->localPosition(), Vector3(0, 7, 10));
    auto* under = camera->GetComponent<Underwater>();
    ASSERT_NE(under, nullptr);
    // The level is the water object's own height, 2 from SetUp.
    EXPECT_FLOAT_EQ(under->UnderwaterLevel, 2.0f);
    EXPECT_EQ(under->FogColor, effects->FogColor);
    EXPECT_FLOAT_EQ(under->FogDensity, 0.05f);
    EXPECT_EQ(under->FogMode, FogMode::Exponential);
}

TEST_F(UnderwaterTest, CrossingTheSurfaceSwitchesFogAndShaftsInOneFrame) {
    CameraAt(5.0f);
    auto* shafts = camera->GetComponent<engine::SunShafts>();
    EXPECT_FALSE(shafts->enabled());
    EXPECT_FALSE(RenderSettings::fog);
    CameraAt(1.0f);
    EXPECT_TRUE(shafts->enabled());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, effects->FogColor);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.05f);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Exponential);
    // At the surface: above water, the captured fog back, start distance -300.
    CameraAt(2.0f);
    EXPECT_FALSE(shafts->enabled());
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, Color(0.9f, 0.8f, 0.7f, 1.0f));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.002f);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, -300.0f);
}

TEST_F(UnderwaterTest, ReactivationReusesWhatTheSurfaceAdded) {
    // Height and density change while the water is off, so the checks below show that activating
    // it again carries both into the component already on the camera.
    water->SetActive(false);
    water->transform()->SetPosition(Vector3(0, 3, 0));
    effects->FogDensity = 0.08f;
    water->SetActive(true);
    EXPECT_EQ(camera->GetComponents<engine::SunShafts>().size(), 1u);
    EXPECT_EQ(camera->GetComponents<Underwater>().size(), 1u);
    // The single child is the shafts' target; a second one would mean that activation had built it
    // again.
    EXPECT_EQ(camera->transform()->children().size(), 1u);
    auto* under = camera->GetComponent<Underwater>();
    EXPECT_FLOAT_EQ(under->UnderwaterLevel, 3.0f);
    EXPECT_FLOAT_EQ(under->FogDensity, 0.08f);
    // 2.5 is above the old level of 2 but below the new one of 3, so enabled shafts prove that the
    // moved surface counts.
    CameraAt(2.5f);
    EXPECT_TRUE(camera->GetComponent<engine::SunShafts>()->enabled());
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.08f);
}

} // namespace
