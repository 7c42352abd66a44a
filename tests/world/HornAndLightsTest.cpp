/*
 * Drives a car's horn and start-up lights through the flags of CarControl and checks the sound,
 * the shown objects and the animations that follow. A test builds a bare car, hangs the named
 * children on it, adds Horn or Lights, and then advances the engine frame by frame. The children
 * are in place before the component is added, so its start-up can find them. After that the flags
 * are the input, and their effect is read back after a further frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "car/vehicle/CarControl.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "startup/SceneParameters.h"
#include "support/EngineFixture.h"
#include "world/Horn.h"
#include "world/Lights.h"

using engine::GameObject;

namespace {

// A power of two, so frame times add up without rounding: 128 frames are exactly 2 s, which lets
// the tests count frames around a deadline.
constexpr double kFrame = 1.0 / 64.0;

// The control flags only.
class FlagsControl : public CarControl {
public:
    // The empty bodies keep these calls from touching a body, a camera or other parts that the
    // bare test car does not have.
    void FixCenterOfMass() override {}
    void DisableCar() override {}
    void SelectCar() override {}
};

class HornAndLightsTest : public EngineFixture {
protected:
    // FlagsControl is added first because Horn and Lights are driven by the CarControl on the same
    // object.
    GameObject* Car() {
        GameObject* car = GameObject::Create("Car");
        car->AddComponent<FlagsControl>();
        return car;
    }
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // "Startupobjects" with a light, "Startuplights" with both clips.
    engine::Animation* LightRig(GameObject* car) {
        Child(Child(car, "Startupobjects"), "Headlight");
        auto* animation = Child(car, "Startuplights")->AddComponent<engine::Animation>();
        for (const char* name : {"lightsUp", "lightsDown"}) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->SetName(name);
            clip->SetLength(0.5f);
            animation->AddClip(clip, name);
        }
        return animation;
    }
    DebugLogCapture debugLog;
};

TEST_F(HornAndLightsTest, TheHornLoopsWhileHonkingAndIsSilentWithoutItsChild) {
    GameObject* silent = Car();
    silent->AddComponent<Horn>();
    RunFrames(1, kFrame);
    // The flag goes up on a car with no "Horn" child; the run must get through it without a single
    // log entry.
    silent->GetComponent<CarControl>()->honkHorn = true;
    RunFrames(2, kFrame);
    EXPECT_EQ(debugLog.Total(), 0);

    GameObject* car = Car();
    auto* source = Child(car, "Horn")->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Tone("horn", 440.0f, 0.25f);
    auto* horn = car->AddComponent<Horn>();
    RunFrames(1, kFrame);
    EXPECT_EQ(horn->aSource.get(), source);
    // The test never sets loop itself, so a true value here comes from Horn's start-up.
    EXPECT_TRUE(source->loop);
    EXPECT_FALSE(source->isPlaying());
    auto* control = car->GetComponent<CarControl>();
    control->honkHorn = true;
    RunFrames(1, kFrame);
    EXPECT_TRUE(source->isPlaying());
    control->honkHorn = false;
    RunFrames(1, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(HornAndLightsTest, WithoutSunTheLightsComeOnTwoSecondsAfterStart) {
    GameObject* car = Car();
    engine::Animation* animation = LightRig(car);
    auto* lights = car->AddComponent<Lights>();
    auto* control = car->GetComponent<CarControl>();
    // 127 frames are 1.984 s, just short of the two seconds; the two frames further down bring the
    // time to 2.016 s.
    RunFrames(127, kFrame);
    EXPECT_FALSE(control->_lightOn);
    EXPECT_FALSE(lights->startupObject);
    RunFrames(2, kFrame);
    // Fatal on failure, because the lines below dereference startupObject.
    ASSERT_TRUE(lights->startupObject);
    EXPECT_TRUE(control->_lightOn);
    EXPECT_TRUE(lights->startupObject->gameObject()->activeSelf());
    EXPECT_TRUE(animation->IsPlaying("lightsUp"));
    EXPECT_FALSE(lights->isLightOn) << "left to the frame step";
    RunFrames(1, kFrame);
    EXPECT_TRUE(lights->isLightOn);
    // One second, twice the 0.5 s length of the clips, passes before the lights are switched off.
    RunFrames(64, kFrame);
    // Switched off during play: hidden in the same frame, cross-fading down.
    control->_lightOn = false;
    RunFrames(1, kFrame);
    EXPECT_FALSE(lights->startupObject->gameObject()->activeSelf());
    EXPECT_FALSE(lights->isLightOn);
    EXPECT_TRUE(animation->IsPlaying("lightsDown"));
}

TEST_F(HornAndLightsTest, InASunnySceneTheLightsStartHiddenAndResetDecidesAgain) {
    auto* params = GameObject::Create("Scene Parameters")->AddComponent<SceneParameters>();
    // The entry is in place before the first frame, so the lights' start-up already sees a sunny
    // scene.
    params->parameters.push_back({"Sun", "1"});
    GameObject* car = Car();
    engine::Animation* animation = LightRig(car);
    auto* lights = car->AddComponent<Lights>();
    RunFrames(130, kFrame);
    ASSERT_TRUE(lights->startupObject);
    EXPECT_FALSE(lights->startupObject->gameObject()->activeSelf());
    EXPECT_FALSE(car->GetComponent<CarControl>()->_lightOn);
    EXPECT_FALSE(animation->IsPlaying("lightsUp"));
    // Night falls: the reset's start-up switches them on after its own two seconds.
    params->parameters.clear();
    lights->Reset();
    // 100 frames are 1.56 s after the reset, too early for the lights; the next 30 make it 2.03 s.
    // The wait is therefore counted from Reset and not from the first start.
    RunFrames(100, kFrame);
    EXPECT_FALSE(lights->startupObject->gameObject()->activeSelf());
    RunFrames(30, kFrame);
    EXPECT_TRUE(lights->startupObject->gameObject()->activeSelf());
    EXPECT_TRUE(lights->isLightOn);
}

} // namespace
