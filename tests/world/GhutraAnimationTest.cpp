/*
 * Checks how a cloth on a car turns the car's speed into animation weights and pace. The component
 * takes its speed from the distance covered between frames, so the fixture moves the car a little
 * before each frame instead of setting a velocity. It needs a network body on the car above it, an
 * idle clip and a wave clip, and it switches itself off with an error when one of the tested parts
 * is absent. The pure speed formula is tested first, then the whole component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "multiplayer/NetworkRigidbody.h"
#include "support/EngineFixture.h"
#include "world/GhutraAnimation.h"

using engine::GameObject;
using engine::Vector3;

namespace ghutra_tests {

constexpr double kClothFrame = 0.02;

class GhutraAnimationTest : public EngineFixture {
protected:
    // A car (with its network body when asked) carrying a cloth with the named clips.
    GhutraAnimation* Cloth(const std::string& carName, bool rigid, std::vector<std::string> clips) {
        car = GameObject::Create(carName);
        if (rigid) car->AddComponent<NetworkRigidbody>();
        GameObject* cloth = GameObject::Create("Ghutra");
        cloth->transform()->SetParent(car->transform(), false);
        auto* animation = cloth->AddComponent<engine::Animation>();
        // The clips do not start by themselves, so playing them is left to the component.
        animation->playAutomatically = false;
        for (const std::string& name : clips) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->SetName(name);
            clip->wrapMode = engine::WrapMode::Loop;
            // The curve runs from 0 to 10 degrees over one second, which also gives the looping
            // clip its length.
            clip->SetCurve("", "localEulerAngles.z", engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
            animation->AddClip(clip, name);
        }
        // Added last, so the clips and the car above are in place when the component looks for
        // them.
        return cloth->AddComponent<GhutraAnimation>();
    }
    // Drives the car at that speed (units per second along x) for frames.
    void Drive(float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            // At speed 30 this is 0.6 units in a frame of 0.02 s.
            car->transform()->SetPosition(car->transform()->position() + Vector3(speed * static_cast<float>(kClothFrame), 0, 0));
            RunFrames(1, kClothFrame);
        }
    }
    GameObject* car = nullptr;
    DebugLogCapture debugLog;
};

// For 0.6 in 0.02 s the speed is 30 and the result 3. A distance of 5 gives a speed of 250, and
// its tenth, 25, is cut to 10. Frame times under 0.001 keep the previous value, which also avoids
// dividing by zero, while 0.001 itself is still used.
TEST_F(GhutraAnimationTest, TheWaveFollowsATenthOfTheSpeedWithinZeroToTen) {
    struct Case { float distance, frameTime, previous, expected; };
    for (const Case c : {Case{0.0f, 0.02f, 3.0f, 0.0f}, Case{0.1f, 0.02f, 0.0f, 0.5f}, Case{0.2f, 0.02f, 0.0f, 1.0f},
                         Case{0.6f, 0.02f, 0.0f, 3.0f}, Case{2.0f, 0.02f, 0.0f, 10.0f}, Case{5.0f, 0.02f, 0.0f, 10.0f},
                         Case{1.0f, 0.0009f, 4.0f, 4.0f}, Case{1.0f, 0.0f, 4.0f, 4.0f}, Case{0.001f, 0.001f, 0.0f, 0.1f}})
        EXPECT_FLOAT_EQ(GhutraAnimation::SpeedFor(c.distance, c.frameTime, c.previous), c.expected)
            << c.distance << " in " << c.frameTime;
}

TEST_F(GhutraAnimationTest, ACarsSpeedSetsTheWeightsAndTheWavingPace) {
    GhutraAnimation* cloth = Cloth("Dodge_Challenger", true, {"GhuthraIdle", "Animated"});
    RunFrames(1, kClothFrame);
    ASSERT_TRUE(cloth->enabled());
    ASSERT_TRUE(cloth->idle && cloth->wave);
    EXPECT_EQ(cloth->wave->name, "Animated");
    struct Case { float speed, animSpeed; };
    // Speed 150 meets the upper limit of 10, and -20 gives 2 because the distance covered carries
    // no sign.
    for (const Case c : {Case{0.0f, 0.0f}, Case{5.0f, 0.5f}, Case{10.0f, 1.0f}, Case{30.0f, 3.0f}, Case{150.0f, 10.0f},
                         Case{-20.0f, 2.0f}}) {
        Drive(c.speed, 3);
        EXPECT_NEAR(cloth->animSpeed, c.animSpeed, 1e-3f) << c.speed;
        EXPECT_NEAR(cloth->wave->weight, c.animSpeed, 1e-3f) << c.speed;
        EXPECT_NEAR(cloth->wave->speed, c.animSpeed, 1e-3f) << c.speed;
        // The idle weight is not held at zero: at speed 30 it is 1 - 3 = -2.
        EXPECT_NEAR(cloth->idle->weight, 1.0f - c.animSpeed, 1e-3f) << c.speed << ": the idle weight may go below 0";
        EXPECT_FLOAT_EQ(cloth->idle->speed, 1.0f);
    }
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(GhutraAnimationTest, SpecialCarsWaveTheirOwnClipAndMissingPartsDisableTheCloth) {
    struct Case { const char* car; bool rigid; std::vector<std::string> clips; std::vector<std::string> special;
                  const char* error; const char* wave; };
    // The special names match in any letter case and as part of the car's name, so ROYAL also
    // finds Royal_GT(Clone). A special car that lacks its own clip gets an error and does not fall
    // back on the ordinary wave.
    const Case cases[] = {
        {"Dodge_Challenger", true, {"GhuthraIdle", "Animated", "Animated01"}, {}, nullptr, "Animated"},
        {"Royal_GT(Clone)", true, {"GhuthraIdle", "Animated", "Animated01"}, {"ROYAL"}, nullptr, "Animated01"},
        {"Royal_GT", true, {"GhuthraIdle", "Animated"}, {"royal"}, "wave animation not found", nullptr},
        {"Dodge_Challenger", true, {"GhuthraIdle"}, {}, "wave animation not found", nullptr},
        {"Dodge_Challenger", false, {"GhuthraIdle", "Animated"}, {}, "rigid is null", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or an error from one row would count against the next.
        debugLog.Clear();
        GhutraAnimation* cloth = Cloth(c.car, c.rigid, c.clips);
        // The list is filled before the first frame, in time for the component's choice of clip.
        cloth->specialCars = c.special;
        RunFrames(1, kClothFrame);
        EXPECT_EQ(cloth->enabled(), c.error == nullptr) << c.car;
        if (c.error) {
            EXPECT_TRUE(debugLog.Has(c.error)) << c.car << ": " << debugLog.Last();
        } else {
            ASSERT_TRUE(cloth->wave) << c.car;
            EXPECT_EQ(cloth->wave->name, c.wave);
            EXPECT_EQ(debugLog.Errors(), 0) << debugLog.Last();
        }
        // The cloth is a child of the car and goes with it.
        engine::DestroyImmediate(car);
    }
}

} // namespace ghutra_tests
