/*
 * Checks how SettingsApply switches a camera's motion blur and replay effect from the device
 * quality and the player's blur setting. Both inputs are static state, so each case writes them
 * before the component is made and lets one frame run before reading the effects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/render/ImageEffects.h"
#include "menus/MobileSettings.h"
#include "startup/QualityManager.h"
#include "support/EngineFixture.h"
#include "ui/SettingsApply.h"

namespace {

class SettingsApplyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefsWrapper::ResetForTests();
        QualityManager::ResetForTests();
        QualityManager::calculated = true;
        QualityManager::maxDeviceQuality = 150;
    }
    // Quality and preferences outlive a single test, so they are reset here as well, or later
    // tests would inherit them.
    void TearDown() override {
        QualityManager::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(SettingsApplyTest, TheCameraEffectsFollowTheQualityAndTheBlurSwitch) {
    struct Case {
        int quality;
        bool blurOn;
        bool blur, replay;
    };
    // At 30 both effects are off. At 60 the motion blur follows the switch and the replay effect
    // stays off. At 120 the blur still follows the switch, while the replay effect is on either
    // way.
    for (const Case& c : std::vector<Case>{{30, true, false, false},
                                           {30, false, false, false},
                                           {60, true, true, false},
                                           {60, false, false, false},
                                           {120, true, true, true},
                                           {120, false, false, true}}) {
        QualityManager::deviceQuality = c.quality;
        MobileSettings::SetisMotionBlur(c.blurOn);
        auto* camera = engine::GameObject::Create("Camera");
        auto* blur = camera->AddComponent<engine::MotionBlur>();
        auto* replay = camera->AddComponent<engine::RadialBlur>();
        // Each effect starts in the opposite of its expected state, so a pass proves that
        // SettingsApply wrote it.
        blur->SetEnabled(!c.blur);
        replay->SetEnabled(!c.replay);
        auto* apply = camera->AddComponent<SettingsApply>();
        apply->motionBlur = blur;
        apply->ReplayCameraEffect = replay;
        RunFrames(1);
        EXPECT_EQ(blur->enabled(), c.blur) << c.quality << " blur " << c.blurOn;
        EXPECT_EQ(replay->enabled(), c.replay) << c.quality << " blur " << c.blurOn;
        engine::DestroyImmediate(camera);
    }
    // Without effects set it starts quietly.
    engine::GameObject::Create("Bare")->AddComponent<SettingsApply>();
    RunFrames(1);
    EXPECT_EQ(log.Errors(), 0);
}

} // namespace
