// The boost camera on the chase rig: the field of view and the radial blur through a nitro
// boost and after it, by camera type and device score; the shake's rumble.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "car/input/RelayGUIInput.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "race_view/cameras/BoostCamera.h"
#include "race_view/cameras/EffectsManager.h"
#include "race_view/cameras/SoccerCamera.h"
#include "startup/QualityManager.h"

namespace {

// Counts the rumble messages by their registered names, so the tests see what the camera sends
// without any input device.
class RumbleCounter : public RelayGUIInput {
public:
    int starts = 0, stops = 0;
    void Start() { ++starts; }
    void Stop() { ++stops; }

protected:
    void OnCreate() override {
        RelayGUIInput::OnCreate();
        RegisterMessage("FFB_StartRumble", &RumbleCounter::Start);
        RegisterMessage("FFB_StopRumble", &RumbleCounter::Stop);
    }
};

class BoostCameraTest : public CameraFixture {
protected:
    void Begin(int deviceScore) {
        QualityManager::calculated = true;
        QualityManager::maxDeviceQuality = 100;
        QualityManager::SetDeviceQuality(deviceScore);
        boost = rig->cam->GetComponent<BoostCamera>();
        view = rig->cam->GetComponent<engine::Camera>();
        RunFrames(1);   // the boost camera starts
        blur = dynamic_cast<engine::RadialBlur*>(EffectsManager::instance()->Filter(EffectsManager::kRadialBlur));
    }
    void TearDown() override {
        // The quality values are static and outlive the fixture; left at 80, they would decide the
        // blur in later tests.
        QualityManager::calculated = false;
        QualityManager::maxDeviceQuality = 0;
        QualityManager::SetDeviceQuality(0);
        CameraFixture::TearDown();
    }
    BoostCamera* boost = nullptr;
    engine::Camera* view = nullptr;
    engine::RadialBlur* blur = nullptr;
};

// In the front view the field widens by one degree a second up to five above its 50: 2.5 s gives
// 52.5, 5 s gives 55, and 7 s still 55. The dash view goes to 60 and stays there after the boost,
// while the fixed view does not move.
TEST_F(BoostCameraTest, TheFieldOfViewFollowsTheBoostByCameraType) {
    Begin(80);
    struct Case {
        CamType type;
        double seconds;
        float during;   // the field of view after that long boosting
    };
    for (const Case& c : {Case{CamType::FrontCam, 2.5, 52.5f}, Case{CamType::FrontCam, 5.0, 55.0f}, Case{CamType::FrontCam, 7.0, 55.0f},
                          Case{CamType::DashCam, 2.0, 60.0f}, Case{CamType::FixedCam, 2.0, 50.0f}}) {
        rig->current = c.type;
        view->fieldOfView = 50.0f;
        boost->_BoostCamera(true);
        RunSeconds(c.seconds, 0.01);
        EXPECT_NEAR(view->fieldOfView, c.during, 0.05f) << static_cast<int>(c.type) << " after " << c.seconds;
        boost->_BoostCamera(false);
        // Narrowing the full five degrees takes five seconds, so eight are enough for every case
        // to settle.
        RunSeconds(8.0, 0.01);
        EXPECT_FLOAT_EQ(view->fieldOfView, c.type == CamType::DashCam ? 60.0f : 50.0f) << static_cast<int>(c.type);
    }
    // After a boost in the front view the view narrows at one degree a second, then stays pinned.
    rig->current = CamType::FrontCam;
    boost->_BoostCamera(true);
    // Six seconds reach the limit of 55. Two seconds after the boost the view is at 53, and 3.5
    // more cover the last three degrees.
    RunSeconds(6.0, 0.01);
    boost->_BoostCamera(false);
    RunSeconds(2.0, 0.01);
    EXPECT_NEAR(view->fieldOfView, 53.0f, 0.05f);
    RunSeconds(3.5, 0.01);
    EXPECT_FLOAT_EQ(view->fieldOfView, 50.0f);
    // A view pushed below 50 from elsewhere is back at 50 after a single frame, not at one degree
    // a second.
    view->fieldOfView = 49.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(view->fieldOfView, 50.0f);
}

TEST_F(BoostCameraTest, TheRadialBlurRisesToItsLimitAndIsSwitchedOffAfterOnlyOnAGoodDevice) {
    Begin(80);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(boost->blur.get(), blur);
    boost->_BoostCamera(true);
    RunSeconds(0.2, 0.01);
    EXPECT_TRUE(blur->enabled());
    // The strength rises evenly: 0.02 in 0.4 s is 0.05 a second, so 0.2 s gives 0.01.
    EXPECT_NEAR(blur->blurStrength, 0.01f, 0.001f);
    RunSeconds(0.3, 0.01);
    EXPECT_FLOAT_EQ(blur->blurStrength, boost->MaxValue);   // 0.02, reached after 0.4 s
    boost->_BoostCamera(false);
    RunSeconds(0.2, 0.01);
    EXPECT_TRUE(blur->enabled());
    EXPECT_LT(blur->blurStrength, 0.015f);
    RunSeconds(0.5, 0.01);
    // Off means both the switch and the strength: 0.7 s after the boost the filter is disabled and
    // its value exactly 0, so nothing is left over for the next boost.
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(blur->blurStrength, 0.0f);
}

TEST_F(BoostCameraTest, ADeviceScoreOfFiftyLeavesTheBlurAlone) {
    Begin(50);
    ASSERT_NE(blur, nullptr);
    // The filter itself exists; the boost camera just does not take hold of it at this score,
    // while 80 is enough.
    EXPECT_EQ(boost->blur.get(), nullptr);
    // An odd value set by hand shows any write to the filter, a reset to 0 included.
    blur->blurStrength = 0.3f;
    boost->_BoostCamera(true);
    RunSeconds(1.0, 0.01);
    EXPECT_FALSE(blur->enabled());
    EXPECT_FLOAT_EQ(blur->blurStrength, 0.3f);
    // The device score limits only the blur; the field of view still widens.
    EXPECT_GT(view->fieldOfView, 50.5f);
}

TEST_F(BoostCameraTest, TheShakeRumblesAndStopsOneSecondLater) {
    Begin(80);
    engine::GameObject* main = engine::GameObject::Create("MAIN");
    auto* relay = main->AddComponent<RumbleCounter>();
    boost->_ShakeCam(true);
    EXPECT_EQ(relay->starts, 1);
    EXPECT_TRUE(boost->shouldCamShake);
    RunGameSeconds(0.9);
    EXPECT_EQ(relay->stops, 0);
    // The stop moves from 1.0 s to 1.9 s. At 1.8 s there is still none, and at 2.0 s there is one
    // stop for two starts, so the first shake's stop was replaced and not merely followed by
    // another.
    boost->_ShakeCam(true);   // a second shake restarts the second
    RunGameSeconds(0.9);
    EXPECT_EQ(relay->stops, 0);
    RunGameSeconds(0.2);
    EXPECT_EQ(relay->starts, 2);
    EXPECT_EQ(relay->stops, 1);
    EXPECT_FALSE(boost->shouldCamShake);
}

} // namespace
