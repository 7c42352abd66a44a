/*
 * Checks a fader that stops the time scale until a screenshot is taken, then fades the picture
 * away in game time. Make creates one, stores a handle in ref and counts the pictures it delivers.
 * The tests step frames by hand and read the time scale, the count and whether ref still points at
 * a live fader. The time scale is global, so each test sets it before creating a fader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture2D.h"
#include "inhouse/ScreenShotFader.h"
#include "InhouseUiFixture.h"

using namespace engine;
using QVStandardExt::ScreenTransitions::ScreenShotFader;

namespace {

class InhouseScreenShotFaderTest : public InhouseUiFixture {
protected:
    void SetUp() override {
        InhouseUiFixture::SetUp();
        // A solid green background gives the capture a known colour, which the first test reads
        // back from the middle pixel.
        auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    }
    ScreenShotFader* Make(float duration, bool keep = false) {
        ScreenShotFader* fader = ScreenShotFader::Create(duration, keep);
        ref = fader;
        // taken is not reset here, so it adds up over all faders that one test makes.
        token = fader->OnScreenShotTaken.Subscribe([this](std::shared_ptr<Texture2D> shot) {
            ++taken;
            picture = std::move(shot);
        });
        return fader;
    }
    Ref<ScreenShotFader> ref;
    EventToken token;
    int taken = 0;
    std::shared_ptr<Texture2D> picture;
};

TEST_F(InhouseScreenShotFaderTest, FreezesUntilTheCaptureThenFadesAway) {
    Time::SetTimeScale(0.5f);
    QualitySettings::antiAliasing = 4;
    // The fader restores the values in force at its creation: after one frame the scale is 0.5 and
    // antialiasing 4 again, although antialiasing is set to 0 in between.
    ScreenShotFader* fader = Make(1.0f);
    EXPECT_EQ(fader->gameObject()->name(), "ScreenShotFader");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    QualitySettings::antiAliasing = 0;
    RunFrames(1);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(QualitySettings::antiAliasing, 4);
    ASSERT_EQ(taken, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), Screen::width());
    EXPECT_EQ(picture->height(), Screen::height());
    EXPECT_EQ(picture->format(), TextureFormat::RGB24);
    // Row times width plus column, 300 * 800 + 400 = 240400; this is the centre only on an 800 by
    // 600 screen.
    const Color32 centre = picture->GetPixels32()[static_cast<std::size_t>(300 * 800 + 400)];
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.r, 0);

    // Gone within its duration of game time, the event never raised again.
    double game = 0.0;
    // The 2.0 limit ends the loop if the fader never goes away.
    while (ref && game < 2.0) {
        RunFrames(1);
        game += Time::deltaTime();
    }
    EXPECT_FALSE(ref);
    EXPECT_LE(game, 1.0);
    EXPECT_GT(game, 0.3);
    EXPECT_EQ(taken, 1);
    RunFrames(3);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(InhouseScreenShotFaderTest, TimeScaleZeroWaitsAndZeroDurationEnds) {
    Time::SetTimeScale(0.0f);
    Make(1.0f);
    RunFrames(10);
    ASSERT_TRUE(ref);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(ref->alpha, 1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // At scale 0 the fade makes no progress, so the test removes this fader itself.
    Destroy(ref->gameObject());
    RunFrames(1);

    Time::SetTimeScale(1.0f);
    // Zero, negative and NaN durations still deliver their picture before the fader ends, so the
    // total is 1 + 3 = 4.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        Make(duration);
        RunFrames(1);
        EXPECT_FALSE(ref) << duration;
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
    EXPECT_EQ(taken, 4);
}

TEST_F(InhouseScreenShotFaderTest, KeptAcrossASceneLoadWhenAsked) {
    SceneRegistry::Add("InhouseFaderNext", [] { GameObject::Create("NextRoot"); });
    Time::SetTimeScale(0.0f);   // the fade waits while the scene loads
    Make(1.0f, true);
    Ref<ScreenShotFader> kept = ref;
    // Created without Make, so ref stays on the first fader; the two differ only in the keep flag.
    ScreenShotFader* dropped = ScreenShotFader::Create(1.0f, false);
    Ref<ScreenShotFader> droppedRef = dropped;
    SceneManager::LoadScene("InhouseFaderNext");
    RunFrames(2);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(droppedRef);
    EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
}

} // namespace
