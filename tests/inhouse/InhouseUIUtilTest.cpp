/*
 * Checks the UIUtil helpers for rich text, text measuring, texture windows, rectangles and
 * localised labels, and then the panel fade components they drive. The helper tests call a
 * function and compare the result at once. The fade tests start a fade and step it in fixed frames
 * of 0.125 s, reading the alpha from the panel's CanvasGroup and watching when the panel is
 * switched on or off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRawImage.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "inhouse/PanelFadeEffect.h"
#include "inhouse/UITextLocalizer.h"
#include "inhouse/UIUtil.h"
#include "InhouseUiFixture.h"

using namespace engine;
using QVStandardExt::UIUtil;
using QVStandardExt::HUD::PanelAlphaEffect;
using QVStandardExt::HUD::PanelFadeEffect;

namespace {

class InhouseUIUtilTest : public InhouseUiFixture {};

// Bold is the outermost tag, with italic or colour inside it. Empty text stays empty and gets no
// tags, whatever the style.
TEST_F(InhouseUIUtilTest, StylingTable) {
    struct Case {
        std::string got, expected;
    } cases[] = {
        {UIUtil::Styling("Go", FontStyle::Normal), "Go"},
        {UIUtil::Styling("Go", FontStyle::Bold), "<b>Go</b>"},
        {UIUtil::Styling("Go", FontStyle::Italic), "<i>Go</i>"},
        {UIUtil::Styling("Go", FontStyle::BoldAndItalic), "<b><i>Go</i></b>"},
        {UIUtil::Styling("", FontStyle::Bold), ""},
        {UIUtil::Styling("Go", true, true), "<b><i>Go</i></b>"},
        {UIUtil::Styling("Go", false, true), "<i>Go</i>"},
        {UIUtil::Styling("Go", false, false), "Go"},
        {UIUtil::Styling("Go", Color::red(), true, false), "<b><color=#FF0000FF>Go</color></b>"},
        {UIUtil::Styling("", Color::red(), true, true), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST_F(InhouseUIUtilTest, TextSizeAndWidth) {
    // The width is 10 per character of the longest line plus 4, so "abc" gives 34. A line with
    // text is 24 high, so "ab", an empty line and "cd" give 24 + 4 + 24 = 52. The breaks \n, \r\n
    // and \r each count as one.
    struct Case {
        const char* text;
        Vector2 size;
    } cases[] = {
        {"abc\ndef", {34, 48}}, {"abc\r\ndef", {34, 48}}, {"abc\rdef", {34, 48}}, {"abcd", {44, 24}},
        {"a#b", {34, 24}},        // a missing character is 10 wide
        {"ab\n\ncd", {24, 52}},   // an empty line is 4 high
        {"", {4, 4}},
    };
    for (const Case& c : cases) {
        const Vector2 got = UIUtil::GetTextSize(c.text, font.get(), 20, FontStyle::Normal);
        EXPECT_EQ(got.x, c.size.x) << c.text;
        EXPECT_EQ(got.y, c.size.y) << c.text;
    }
    // Unlike GetTextSize, the width alone has no margin and counts a missing character as 0; a
    // space adds 5.
    EXPECT_EQ(UIUtil::GetTextWidth("a#b", font.get(), 20, FontStyle::Normal), 20.0f);
    EXPECT_EQ(UIUtil::GetTextWidth("#", font.get(), 20, FontStyle::Normal), 0.0f);
    EXPECT_EQ(UIUtil::GetTextWidth("a b", font.get(), 20, FontStyle::Normal), 25.0f);
}

TEST_F(InhouseUIUtilTest, AspectWindowsAndTheirGuards) {
    auto* raw = AddRect("Raw", {100, 100})->gameObject()->AddComponent<CanvasRawImage>();
    struct Case {
        float ratio;
        Rect expected;
    } cases[] = {{2.0f, {0, 0, 1, 1}}, {1.0f, {0.25f, 0, 0.5f, 1}}, {0.5f, {0.375f, 0, 0.25f, 1}},
                 {4.0f, {0, 0.25f, 1, 0.5f}}};
    // The texture's own ratio is 2. A narrower target trims the width, as 1 / 2 = 0.5 centred at x
    // 0.25; a wider one trims the height, as 2 / 4 = 0.5 centred at y 0.25.
    raw->texture = std::make_shared<Texture2D>(200, 100);
    for (const Case& c : cases) {
        UIUtil::SetUVRectAscpectRatio(raw, c.ratio);
        EXPECT_NEAR(raw->uvRect.x, c.expected.x, 1e-6f) << c.ratio;
        EXPECT_NEAR(raw->uvRect.y, c.expected.y, 1e-6f) << c.ratio;
        EXPECT_NEAR(raw->uvRect.width, c.expected.width, 1e-6f) << c.ratio;
        EXPECT_NEAR(raw->uvRect.height, c.expected.height, 1e-6f) << c.ratio;
    }
    // Holds the window of the last valid case; the rejected calls below must leave it as it is.
    const Rect kept = raw->uvRect;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        UIUtil::SetUVRectAscpectRatio(raw, bad);
        EXPECT_EQ(raw->uvRect.x, kept.x);
        EXPECT_EQ(raw->uvRect.height, kept.height);
    }
    raw->texture = std::make_shared<Texture2D>(0, 100);
    UIUtil::SetUVRectAscpectRatio(raw, 1.0f);
    raw->texture = nullptr;
    UIUtil::SetUVRectAscpectRatio(raw, 1.0f);
    EXPECT_EQ(raw->uvRect.height, kept.height);
    // The four messages come from NaN, infinity, the texture of width 0 and the absent texture.
    EXPECT_EQ(log.CountContaining("UIUtil : no aspect window for /Canvas/Raw"), 4);
    UIUtil::SetUVRectAscpectRatio(nullptr, 1.0f);
}

TEST_F(InhouseUIUtilTest, RectanglesAndCanvasPositions) {
    auto* rect = AddRect("Box", {100, 50}, {30, 40});
    rect->anchorMin = Vector2(0.1f, 0.2f);
    rect->anchorMax = Vector2(0.4f, 0.2f);
    // Mirroring also swaps the two ends: the new minimum is 1 - 0.4 = 0.6 and the new maximum is 1
    // - 0.1 = 0.9, so the minimum stays the smaller.
    UIUtil::FlipAnchorHorizontaly(rect);
    EXPECT_NEAR(rect->anchorMin.x, 0.6f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.x, 0.9f, 1e-6f);
    EXPECT_EQ(rect->anchorMin.y, 0.2f);
    EXPECT_EQ(rect->anchorMax.y, 0.2f);

    RunFrames(1);
    const Rect world = WorldRect(rect);
    const Rect screen = UIUtil::GetScreenRect(rect);
    EXPECT_NEAR(screen.x, world.x, 1e-3f);
    // Screen y counts down from the top, so the upper edge in world space is subtracted from the
    // canvas height of 600.
    EXPECT_NEAR(screen.y, 600.0f - world.yMax(), 1e-3f);
    EXPECT_NEAR(screen.width, 340.0f, 1e-3f);   // 0.3 of the canvas plus the size
    EXPECT_NEAR(screen.height, 50.0f, 1e-3f);
    GameObject* plain = GameObject::Create("Plain");
    // A transform that is not a rect gives an empty rectangle.
    const Rect none = UIUtil::GetScreenRect(plain->transform());
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(none.x, 0.0f);

    // An orthographic camera 20 x 10 wide: (5, -2.5) is at viewport (0.75, 0.25).
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    camera->SetAspect(2.0f);
    // With the pivot at the centre, x is (0.75 - 0.5) * 800 = 200 and y is (0.25 - 0.5) * 600 =
    // -150. With the pivot at (0, 0) the same point becomes (600, 150).
    Vector2 p = UIUtil::WorldToCanvasPosition(canvas, camera, Vector3(5.0f, -2.5f, 10.0f));
    EXPECT_NEAR(p.x, 200.0f, 1e-2f);
    EXPECT_NEAR(p.y, -150.0f, 1e-2f);
    canvas->GetComponent<RectTransform>()->pivot = Vector2(0, 0);
    p = UIUtil::WorldToCanvasPosition(canvas, camera, Vector3(5.0f, -2.5f, 10.0f));
    EXPECT_NEAR(p.x, 600.0f, 1e-2f);
    EXPECT_NEAR(p.y, 150.0f, 1e-2f);
}

TEST_F(InhouseUIUtilTest, SetTextGoesThroughTheLocalizer) {
    Table().SetCurrentLanguage(LanguageCode::UR);
    CanvasText* plain = AddText("Plain", "x");
    UIUtil::SetText(plain, "Play");
    EXPECT_EQ(plain->text, "Play");

    CanvasText* t = AddText("Label", "Shop");
    // Adding the component translates the current text at once, with that text as the key.
    auto* loc = t->gameObject()->AddComponent<QVStandardExt::Localize::UITextLocalizer>();
    EXPECT_EQ(t->text, "Dukan");
    // On a label with a localizer the value becomes the new key, and the label shows its
    // translation.
    UIUtil::SetTextValue(t, "Play");
    EXPECT_EQ(loc->key(), "Play");
    EXPECT_EQ(t->text, "Khelo");
    // A value that is not localisable is shown as written, and stays.
    UIUtil::SetText(t, "12");
    // The frames give the localizer a chance to overwrite the text; its key is still "Play".
    RunFrames(2);
    EXPECT_EQ(t->text, "12");
    EXPECT_EQ(loc->key(), "Play");
}

class InhouseFadeTest : public InhouseUiFixture {
protected:
    GameObject* Panel() { return AddImage("Panel", {100, 100}, {}, Color::white())->gameObject(); }
    static float Alpha(GameObject* g) { return g->GetComponent<CanvasGroup>()->alpha; }
    // One frame is a quarter of the 0.5 s fade, so alpha moves by 0.25.
    void Frame() { RunFrames(1, 0.125); }
};

TEST_F(InhouseFadeTest, FadeOutTakesFourFramesAndSwitchesOff) {
    GameObject* panel = Panel();
    UIUtil::SetFadeEnable(panel, false);
    const float expected[] = {0.75f, 0.5f, 0.25f};
    for (float a : expected) {
        Frame();
        EXPECT_NEAR(Alpha(panel), a, 1e-5f);
        EXPECT_TRUE(panel->activeSelf());
    }
    // The fourth frame brings alpha to 0, and that is when the panel is switched off.
    Frame();
    EXPECT_FALSE(panel->activeSelf());
    // The duration stays negative after a fade-out.
    EXPECT_EQ(panel->GetComponent<PanelFadeEffect>()->duration(), -0.5f);

    // Fading in starts from 0.
    UIUtil::SetFadeEnable(panel->transform(), true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Alpha(panel), 0.0f);
    Frame();
    EXPECT_NEAR(Alpha(panel), 0.25f, 1e-5f);
    // More frames than the three still needed, so alpha must stop at 1.
    RunFrames(5, 0.125);
    EXPECT_EQ(Alpha(panel), 1.0f);
}

TEST_F(InhouseFadeTest, FadeOutOfAPanelSwitchedOffElsewhereFadesItIn) {
    GameObject* panel = Panel();
    UIUtil::SetFadeEnable(panel, false);
    RunFrames(2, 0.125);
    panel->SetActive(false);   // switched off by someone else, mid-fade
    auto* fade = panel->GetComponent<PanelFadeEffect>();
    fade->enabled = true;      // as a fade-in left it
    // Although the request is to switch off, the inactive panel is activated and its fade is
    // running afterwards.
    UIUtil::SetFadeEnable(panel, false);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(fade->Enabled());
    Frame();
    EXPECT_NEAR(Alpha(panel), 0.75f, 1e-5f);
}

TEST_F(InhouseFadeTest, TimeScaleZeroFreezesAndZeroDurationIsImmediate) {
    GameObject* panel = Panel();
    UIUtil::SetFadeEnable(panel, false);
    Frame();
    Time::SetTimeScale(0.0f);
    RunFrames(4, 0.125);
    EXPECT_NEAR(Alpha(panel), 0.75f, 1e-5f);
    EXPECT_TRUE(panel->activeSelf());

    // The duration is static, so changing it also affects the fade already under way. The next
    // frame finishes that fade even though the time scale is still 0.
    PanelFadeEffect::Duration = 0.0f;
    Frame();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Alpha(panel), 0.0f);
    UIUtil::SetFadeEnable(panel, true);
    Frame();
    EXPECT_EQ(Alpha(panel), 1.0f);
    // Both the elapsed time and the duration are 0 here, so a plain division would give NaN.
    EXPECT_FALSE(std::isnan(Alpha(panel)));
}

TEST_F(InhouseFadeTest, AlphaEffectClampsAndActivates) {
    GameObject* panel = Panel();
    struct Case {
        float in, out;
    } cases[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        // Values are held between 0 and 1, and NaN becomes 0.
        UIUtil::SetPanelAlpha(panel, c.in);
        EXPECT_EQ(panel->GetComponent<PanelAlphaEffect>()->Alpha(), c.out);
    }
    auto* effect = panel->GetComponent<PanelAlphaEffect>();
    UIUtil::SetPanelAlpha(panel, 1.0f);
    panel->SetActive(false);
    // Enabling activates the panel and resets alpha to 0, discarding the 1 set just before.
    effect->Enabled(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(effect->Alpha(), 0.0f);
    RunFrames(3, 0.125);
    EXPECT_EQ(effect->Alpha(), 0.0f);   // nothing animates it
}

} // namespace
