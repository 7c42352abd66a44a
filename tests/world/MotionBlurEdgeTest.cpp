/*
 * Checks a full-screen blur that strengthens towards the picture's edges with the camera's forward
 * speed, a second blur that follows the car's speed, and a bloom pulse with a heartbeat sound. The
 * edge blur is tested in two ways: one test moves the camera through whole frames and reads
 * speedFactor, the others set speedFactor by hand and call OnImageEffect directly. That pass mixes
 * the source with accumTexture, which lives on from one call to the next, so the order of the
 * calls decides the expected pixels. The pulse tests run frames of 1/64 s, so a period of one
 * second is 64 frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Bloom.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "race_view/challenges/RacingSystem.h"
#include "support/EngineFixture.h"
#include "world/CarMotionBlur.h"
#include "world/HeartBeat.h"
#include "world/MotionBlurEdge.h"

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::RenderTexture;
using engine::Vector3;
using engine::Vector4;

namespace {

class MotionBlurEdgeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MotionBlurEdge::RegisterShader();
        // Matches the frame length Move uses, so a frame holds one physics step. 1/64 is exact in
        // binary, so repeated steps add up without a rounding drift that could give a frame no
        // step or two.
        engine::Time::SetFixedDeltaTime(1.0f / 64.0f);
        camera = GameObject::Create("Camera");
        blur = camera->AddComponent<MotionBlurEdge>();
    }
    // One frame of 1/64 s with one physics step, moving the camera by velocity first.
    void Move(Vector3 velocity, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // A speed of 35 moves the camera 35 / 64 = 0.546875 units in a frame of 1/64 s, which
            // the component sees as 35 units per second again.
            camera->transform()->SetPosition(camera->transform()->position() + velocity / 64.0f);
            RunFrames(1, 1.0 / 64.0);
        }
    }
    static void Fill(RenderTexture& t, Color32 c) {
        for (auto& p : t.mutablePixels()) p = c;
    }
    GameObject* camera = nullptr;
    MotionBlurEdge* blur = nullptr;
};

// The factor is the forward speed's place between minSpeed and maxSpeed, held to 0..1: 35 between
// 10 and 60 gives (35 - 10) / 50 = 0.5. Reversing at 35 gives the same 0.5, while sideways speed
// counts for nothing. A minimum above the maximum is written back as the maximum (70 becomes 60),
// and that empty range yields 0 even at speed 100.
TEST_F(MotionBlurEdgeTest, SpeedFactorFollowsForwardSpeedOnly) {
    struct Case {
        const char* name;
        float minSpeed, maxSpeed;
        Vector3 velocity;
        float factor;
        float minAfter;
    };
    const Case cases[] = {
        {"min above max is lowered", 70, 60, Vector3(0, 0, 100), 0.0f, 60},
        {"sideways", 10, 60, Vector3(100, 0, 0), 0.0f, 10},
        {"forward 10", 10, 60, Vector3(0, 0, 10), 0.0f, 10},
        {"forward 35", 10, 60, Vector3(0, 0, 35), 0.5f, 10},
        {"forward 60", 10, 60, Vector3(0, 0, 60), 1.0f, 10},
        {"forward 100", 10, 60, Vector3(0, 0, 100), 1.0f, 10},
        {"backwards 35", 10, 60, Vector3(0, 0, -35), 0.5f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        blur->minSpeed = c.minSpeed;
        blur->maxSpeed = c.maxSpeed;
        // The cases share one camera and one component, so these three frames must also replace
        // the factor left by the case before.
        Move(c.velocity, 3);
        EXPECT_NEAR(blur->speedFactor, c.factor, 1e-3f);
        EXPECT_FLOAT_EQ(blur->minSpeed, c.minAfter);
    }
}

TEST_F(MotionBlurEdgeTest, WritesTheShaderInputs) {
    RenderTexture src(640, 360), dst(640, 360);
    // No frame runs in this test, so the pass works with this value and not with one measured from
    // the camera's movement.
    blur->speedFactor = 0.5f;
    blur->OnImageEffect(&src, &dst);
    engine::Material* m = blur->material();
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->GetFloat("_AccumOrig"), 0.6f, 1e-6f);
    const Vector4 c = m->GetVector("_CenterPos");
    // The centre is given in pixels, half of 640 x 360.
    EXPECT_FLOAT_EQ(c.x, 320.0f);
    EXPECT_FLOAT_EQ(c.y, 180.0f);
    // The reciprocal of the 54 pixel wide band between the two radii. With equal radii this value
    // becomes infinite, which EqualRadiiGiveAHardEdgeWithoutNaN covers.
    EXPECT_NEAR(c.z, 1.0f / 54.0f, 1e-7f);
    EXPECT_NEAR(c.w, 2.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m->GetFloat("_TransitionCurve"), 1.0f);
    EXPECT_EQ(m->GetTexture("_MainTex"), blur->accumTexture);
    const Vector4 win = engine::Shader::GetGlobalVector("_WindowsCorrection");
    EXPECT_EQ(win.x, 640.0f);
    EXPECT_EQ(win.y, 360.0f);
    EXPECT_EQ(win.z, 0.0f);
    EXPECT_EQ(win.w, 0.0f);
    EXPECT_TRUE(m->IsKeywordEnabled("MOTIONBLUREDGE_NORMAL"));
    EXPECT_FALSE(m->IsKeywordEnabled("MOTIONBLUREDGE_DEBUG"));
    // The material outlives the call (m is still the pointer fetched above), so turning on one
    // view's keyword has to turn the other's off, or both would stay set.
    blur->debugView = true;
    blur->OnImageEffect(&src, &dst);
    EXPECT_TRUE(m->IsKeywordEnabled("MOTIONBLUREDGE_DEBUG"));
    EXPECT_FALSE(m->IsKeywordEnabled("MOTIONBLUREDGE_NORMAL"));

    // Radii outside the range 0.01 to 10 are limited, and the limited values are written back into
    // the public fields: 0 becomes 0.01 and 20 becomes 10.
    blur->startRadius = 0.0f;
    blur->endRadius = 20.0f;
    blur->OnImageEffect(&src, &dst);
    EXPECT_FLOAT_EQ(blur->startRadius, 0.01f);
    EXPECT_FLOAT_EQ(blur->endRadius, 10.0f);
}

// Follows one corner pixel over several calls. With speedFactor 1 and blurAmount 0.5 the source
// and the accumulation weigh the same there, and the result is also what the next call accumulates
// from.
TEST_F(MotionBlurEdgeTest, BlursTheEdgesWithTheFramesBefore) {
    RenderTexture src(64, 36), dst(64, 36);
    Fill(src, Color32(0, 0, 0, 255));
    blur->speedFactor = 1.0f;
    blur->blurAmount = 0.5f;
    blur->OnImageEffect(&src, &dst);     // the buffer starts as this picture
    Fill(src, Color32(200, 200, 200, 255));
    blur->OnImageEffect(&src, &dst);
    // Centre: the source; corner (beyond the end radius): half source, half accumulation.
    EXPECT_EQ(dst.PixelAt(32, 18).r, 200);
    // 0.5 x 200 + 0.5 x 0 = 100; the tolerance of 1 leaves room for rounding to 8 bits.
    EXPECT_NEAR(dst.PixelAt(0, 0).r, 100, 1);
    // The accumulation moves towards the source frame by frame.
    blur->OnImageEffect(&src, &dst);
    // The accumulation now holds 100, so 0.5 x 200 + 0.5 x 100 = 150.
    EXPECT_NEAR(dst.PixelAt(0, 0).r, 150, 1);

    // At factor 0 the source must come through bit for bit, although the accumulation still holds
    // the much brighter picture of the calls before.
    blur->speedFactor = 0.0f;
    Fill(src, Color32(10, 20, 30, 255));
    blur->OnImageEffect(&src, &dst);
    EXPECT_EQ(dst.pixels(), src.pixels());
}

// Runs the same blend twice, once through OnImageEffect and once through the registered shader,
// and wants equal pixels. The shader run needs the same inputs as the second call: the same
// source, the material values that call left behind, and the accumulation as it was before it.
TEST_F(MotionBlurEdgeTest, TheRegisteredShaderMatchesTheCpuPass) {
    RenderTexture src(40, 30), dst(40, 30), viaShader(40, 30), before(40, 30);
    // The casts wrap at 256, so red and green repeat after 256 pixels. That is no multiple of the
    // 40 pixel rows, so neighbouring rows differ and a shifted or flipped lookup would show.
    for (std::size_t i = 0; i < src.pixels().size(); ++i)
        src.mutablePixels()[i] = Color32(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 3), 90, 255);
    // A partial factor, a curved transition and an off-centre middle make each of these inputs
    // count in the comparison.
    blur->speedFactor = 0.7f;
    blur->transitionCurve = 2.0f;
    blur->centerOffsetX = 0.1f;
    blur->OnImageEffect(&src, &dst);
    // Has to be copied between the two calls, because the second one moves the accumulation on.
    before.mutablePixels() = blur->accumTexture->pixels();
    // A new picture is needed: the accumulation still equals the old one, and mixing two equal
    // pictures would hide wrong weights.
    Fill(src, Color32(250, 10, 10, 255));
    blur->OnImageEffect(&src, &dst);
    engine::Material* m = blur->material();
    // Puts the earlier accumulation back in place of the updated one; otherwise the shader would
    // mix the new source in a second time.
    m->SetTexture("_MainTex", std::make_shared<RenderTexture>(before));
    engine::Graphics::Blit(&src, &viaShader, *m, 0);
    EXPECT_EQ(viaShader.pixels(), dst.pixels());
}

// When the source changes size, the accumulation is made anew from the current picture. The output
// then equals b exactly; had the black picture of the old size been mixed in, the edges would be
// darker.
TEST_F(MotionBlurEdgeTest, AResizeRestartsFromTheCurrentPicture) {
    RenderTexture a(32, 18), b(48, 27), dstA(32, 18), dstB(48, 27);
    Fill(a, Color32(0, 0, 0, 255));
    blur->speedFactor = 1.0f;
    blur->OnImageEffect(&a, &dstA);
    Fill(b, Color32(120, 60, 30, 255));
    blur->OnImageEffect(&b, &dstB);
    EXPECT_EQ(blur->accumTexture->width(), 48);
    EXPECT_EQ(dstB.pixels(), b.pixels());
    // Disabling drops the buffer and the material.
    blur->SetEnabled(false);
    EXPECT_EQ(blur->accumTexture, nullptr);
}

// Equal radii leave a band of width 0, whose reciprocal is infinite. Multiplying that by a zero
// distance would give NaN, so the pixels must still fall cleanly on one side of the edge.
TEST_F(MotionBlurEdgeTest, EqualRadiiGiveAHardEdgeWithoutNaN) {
    RenderTexture src(40, 40), dst(40, 40);
    Fill(src, Color32(0, 0, 0, 255));
    blur->speedFactor = 1.0f;
    // Together with speedFactor 1 this gives the source no weight outside the radius, so the
    // corner keeps the black of the first picture.
    blur->blurAmount = 1.0f;
    // Radii count in halves of the picture's 40 pixel side: 0.5 x 20 = 10. The corner lies about
    // 28 pixels from the centre, well outside.
    blur->startRadius = blur->endRadius = 0.5f;     // 10 pixels
    blur->OnImageEffect(&src, &dst);
    Fill(src, Color32(255, 255, 255, 255));
    blur->OnImageEffect(&src, &dst);
    EXPECT_TRUE(std::isinf(blur->material()->GetVector("_CenterPos").z));
    EXPECT_EQ(dst.PixelAt(20, 20).r, 255);     // inside: source
    EXPECT_EQ(dst.PixelAt(0, 0).r, 0);         // outside: the accumulation
    blur->debugView = true;
    blur->OnImageEffect(&src, &dst);
    // The debug view has to be as hard as the edge itself; a value in between would mean that a
    // pixel landed inside the empty band.
    for (const Color32& p : dst.pixels()) ASSERT_TRUE(p.r == 0 || p.r == 255);
}

// CarMotionBlur finds the RacingSystem on another object but uses the MotionBlur beside it on the
// camera. It overwrites blurAmount as frames run, so a value set by hand would not last.
TEST_F(MotionBlurEdgeTest, CarMotionBlurFollowsTheCarSpeed) {
    GameObject* race = GameObject::Create("Race");
    auto* system = race->AddComponent<RacingSystem>();
    auto* motion = camera->AddComponent<engine::MotionBlur>();
    auto* car = camera->AddComponent<CarMotionBlur>();
    RunFrames(1);
    EXPECT_FLOAT_EQ(motion->blurAmount, 0.5f);
    system->carSpeed = 180.0f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(motion->blurAmount, 0.7f);
    EXPECT_TRUE(car->enabled());
}

// Each of the two parts is taken away in turn. A missing part is logged by name and the component
// switches itself off, so it does not go on running without it.
TEST_F(MotionBlurEdgeTest, CarMotionBlurWithoutItsPartsDisablesItself) {
    DebugLogCapture debug;
    auto* alone = camera->AddComponent<CarMotionBlur>();
    RunFrames(1);
    EXPECT_TRUE(debug.Has("Car system is null"));
    EXPECT_FALSE(alone->enabled());

    GameObject::Create("Race")->AddComponent<RacingSystem>();
    // The race system exists by now, so what this object lacks is the MotionBlur; the one thing
    // that can still stop it is the second check.
    auto* noBlur = GameObject::Create("Other")->AddComponent<CarMotionBlur>();
    RunFrames(1);
    EXPECT_TRUE(debug.Has("Blur is null"));
    EXPECT_FALSE(noBlur->enabled());
}

// Puts the bloom, the audio source and the heartbeat on one object, since the heartbeat drives the
// other two.
class HeartBeatTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* g = GameObject::Create("MainCamera");
        bloom = g->AddComponent<engine::Bloom>();
        source = g->AddComponent<engine::AudioSource>();
        beat = g->AddComponent<HeartBeat>();
        beat->sound = engine::AudioClip::Create("beat", 441, 1, 44100);
        beat->period = 1.0f;
        beat->min = 0.2f;
        beat->max = 0.8f;
    }
    engine::Bloom* bloom = nullptr;
    engine::AudioSource* source = nullptr;
    HeartBeat* beat = nullptr;
};

// After 32 frames, half a period, the threshold is midway between min and max: (0.2 + 0.8) / 2 =
// 0.5. The sound plays at the start of a period, so 224 frames or 3.5 s hold four of them, at 0,
// 1, 2 and 3 s. Stopping in mid-period keeps the count clear of rounding at a boundary.
TEST_F(HeartBeatTest, PulsesTheThresholdWithOneSoundPerPeriod) {
    RunFrames(32, 1.0 / 64.0);
    EXPECT_NEAR(bloom->bloomThreshold, 0.5f, 1e-5f);
    EXPECT_EQ(source->oneShotsStarted(), 1);
    RunFrames(64 * 3, 1.0 / 64.0);
    EXPECT_EQ(source->oneShotsStarted(), 4);
}

TEST_F(HeartBeatTest, OnePulseStopsAfterItsPeriodAndDoPulseRestartsIt) {
    beat->onePulse = true;
    // Six frames more than the period of 64, so the pulse has surely ended and the component has
    // disabled itself.
    RunFrames(70, 1.0 / 64.0);
    EXPECT_FALSE(beat->enabled());
    EXPECT_EQ(source->oneShotsStarted(), 1);
    RunFrames(64, 1.0 / 64.0);
    EXPECT_EQ(source->oneShotsStarted(), 1);
    // The message has to reach the component while it is disabled, as DoPulse is what enables it
    // again.
    beat->gameObject()->SendMessage("DoPulse");
    EXPECT_TRUE(beat->enabled());
    RunFrames(2, 1.0 / 64.0);
    EXPECT_EQ(source->oneShotsStarted(), 2);
}

// There is no phase to compute from a period of zero or less: dividing by 0 would give NaN or
// infinity. The threshold must then rest exactly at min.
TEST_F(HeartBeatTest, APeriodOfZeroKeepsTheThresholdAtMin) {
    for (float period : {0.0f, -1.0f}) {
        beat->period = period;
        RunFrames(3, 1.0 / 64.0);
        EXPECT_FLOAT_EQ(bloom->bloomThreshold, 0.2f) << period;
    }
}

} // namespace
