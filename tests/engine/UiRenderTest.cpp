/*
 * Checks drawn UI by reading pixels back, at two levels. The UICpuRenderer tests fill a UIDrawList
 * by hand and render it into a small RenderTexture, with no scene involved. The UiRenderTest cases
 * build a uitest::Scene, run a frame and read ScreenBuffer, where the root's local point (x, y) is
 * at pixel (640 + x, 360 + y). The last test also asks UISystem for each camera's draw list, to
 * count quads that pixels alone could not tell apart.
 */
#include <gtest/gtest.h>
#include <limits>

#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICpuRenderer.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;

namespace {

// Pixels are stored row by row, with y = 0 at the bottom of the picture. The index is not checked,
// so callers must keep x and y inside the texture.
Color32 At(const Texture& t, int x, int y) { return t.pixels()[static_cast<std::size_t>(y) * t.width() + x]; }

TEST(UiCpuRendererTest, DrawsQuadsWithBlendingAndClipping) {
    RenderTexture target(20, 10);
    target.Clear(Color::black());
    UIDrawList list;
    // State applies to the quads added after it, so the clip set further down leaves the first two
    // rectangles whole. With a null texture a quad shows its plain vertex colour.
    list.SetState(nullptr, BlendMode::AlphaBlend, false, Rect(), Vector2());
    list.AddRect(Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32(255, 0, 0, 255));
    list.AddRect(Rect(5, 0, 10, 10), Rect(0, 0, 1, 1), Color32(0, 0, 255, 128));   // half over the red
    list.SetState(nullptr, BlendMode::AlphaBlend, true, Rect(16, 2, 2, 2), Vector2());
    list.AddRect(Rect(15, 0, 5, 10), Rect(0, 0, 1, 1), Color32(0, 255, 0, 255));   // only 2 x 2 shows
    UICpuRenderer::Render(list, target);
    EXPECT_EQ(At(target, 2, 5), Color32(255, 0, 0, 255));
    // Blue with alpha 128 covers about half: red keeps 255 * (1 - 128 / 255) = 127 and blue adds
    // 128. At x = 12 the same blue lies over black, so its channel is again 128.
    Color32 mix = At(target, 7, 5);
    EXPECT_NEAR(mix.r, 127, 2);
    EXPECT_NEAR(mix.b, 128, 2);
    EXPECT_EQ(At(target, 12, 5).b, 128);
    // The clip covers x 16 to 17 and y 2 to 3. These two pixels are its opposite corners; the two
    // after them lie inside the rectangle but outside the clip.
    EXPECT_EQ(At(target, 16, 2), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(target, 17, 3), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(target, 16, 5), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(target, 19, 0), Color32(0, 0, 0, 255));
}

TEST(UiCpuRendererTest, SamplesTexturesAndDrawsTurnedQuadsWithoutGaps) {
    Texture2D tex(2, 2);
    // Point filtering gives unmixed texel colours, which lets the checks below ask for exact
    // equality.
    tex.filterMode = FilterMode::Point;
    tex.SetPixels32({Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(0, 0, 255, 255), Color32(255, 255, 255, 255)});
    RenderTexture target(8, 8);
    target.Clear(Color::black());
    UIDrawList list;
    list.SetState(&tex, BlendMode::AlphaBlend, false, Rect(), Vector2());
    list.AddRect(Rect(0, 0, 8, 8), Rect(0, 0, 1, 1), Color32(255, 255, 255, 255));
    UICpuRenderer::Render(list, target);
    // The pixel array starts with the bottom row, left to right. Each texel covers 4 x 4 target
    // pixels, so (6, 1) falls in the second texel and (1, 6) in the third.
    EXPECT_EQ(At(target, 1, 1), Color32(255, 0, 0, 255));     // bottom-left texel
    EXPECT_EQ(At(target, 6, 1), Color32(0, 255, 0, 255));
    EXPECT_EQ(At(target, 1, 6), Color32(0, 0, 255, 255));

    // A diamond (a quad turned 45 degrees) covers its centre and leaves the corners.
    RenderTexture t2(21, 21);
    t2.Clear(Color::black());
    UIDrawList d;
    // The corners go round the quad: right, bottom, left, top. The half offsets put them on pixel
    // centres, 20 pixels apart across each diagonal.
    UIVertex v[4] = {{{20.5f, 10.5f, 0}, {1, 1}, Color32(255, 255, 255, 255)},
                     {{10.5f, 0.5f, 0}, {1, 0}, Color32(255, 255, 255, 255)},
                     {{0.5f, 10.5f, 0}, {0, 0}, Color32(255, 255, 255, 255)},
                     {{10.5f, 20.5f, 0}, {0, 1}, Color32(255, 255, 255, 255)}};
    // No SetState comes before this, so the quad is drawn with the list's starting state.
    d.AddQuad(v[0], v[1], v[2], v[3]);
    UICpuRenderer::Render(d, t2);
    int lit = 0;
    for (auto& p : t2.pixels()) lit += p.r > 0;
    EXPECT_NEAR(lit, 200, 25);   // half of 20 x 20
    // Row 10 has its pixel centres at y = 10.5, exactly on the line between the left and right
    // corners. If the quad is split in two along that line, a missed seam would show here.
    for (int i = 2; i < 19; ++i) EXPECT_EQ(At(t2, i, 10).r, 255) << "gap at " << i;
    EXPECT_EQ(At(t2, 1, 1).r, 0);
}

TEST(UiCpuRendererTest, SoftClipFadesTowardsTheEdges) {
    RenderTexture target(40, 4);
    target.Clear(Color::black());
    UIDrawList list;
    // The softness is 10 pixels in x and none in y, so the picture is at full strength from x = 10
    // to x = 30 and fades outside that.
    list.SetState(nullptr, BlendMode::AlphaBlend, true, Rect(0, 0, 40, 4), Vector2(10, 0));
    list.AddRect(Rect(0, 0, 40, 4), Rect(0, 0, 1, 1), Color32(255, 255, 255, 255));
    UICpuRenderer::Render(list, target);
    EXPECT_LT(At(target, 0, 1).r, 20);
    // The centre of pixel 5 is 5.5 pixels inside the edge: 5.5 / 10 * 255 = 140. Pixels 0 and 39
    // are half a pixel inside, which gives about 13.
    EXPECT_NEAR(At(target, 5, 1).r, 140, 15);
    EXPECT_EQ(At(target, 20, 1).r, 255);
    EXPECT_LT(At(target, 39, 1).r, 20);
}

class UiRenderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        DrawEveryFrame();
    }
};

TEST_F(UiRenderTest, PanelAlphaSecondaryFactorAndClippingShowOnScreen) {
    uitest::Scene ui;
    auto* tex = uitest::Scene::Button(ui.root, "W", {-300, 0, 0}, {100, 100}, 0, false);
    tex->SetMainTexture(Texture2D::whiteTexture());
    auto* clipGo = uitest::Scene::Child(ui.root, "Clip", {200, 0, 0}, {1, 1, 1});
    auto* panel = clipGo->AddComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::HardClip;
    // The range is a centre followed by a full size, so 50 reaches 25 to each side. The widget
    // itself reaches 100, so black at an offset of 40 can come only from the clip.
    panel->clipRange = Vector4(0, 0, 50, 50);
    auto* clipped = uitest::Scene::Button(clipGo, "C", {0, 0, 0}, {200, 200}, 0, false);
    clipped->SetMainTexture(Texture2D::whiteTexture());
    RunFrames(1);
    // Held by reference, so the checks after later frames read the newly drawn picture through the
    // same name.
    const RenderTexture& s = ScreenBuffer::Get();
    EXPECT_EQ(At(s, 640 - 300, 360).r, 255);
    EXPECT_EQ(At(s, 640 + 200, 360).r, 255);
    EXPECT_EQ(At(s, 640 + 200 + 40, 360).r, 0);      // clipped away

    tex->SetAlphaFactor(0.5f);
    RunFrames(1);
    EXPECT_NEAR(At(s, 640 - 300, 360).r, 128, 2);
    // The panel's alpha multiplies the widget's own factor: 0.5 * 0.5 = 0.25, and white over black
    // then reads 64.
    ui.panel->SetAlpha(0.5f);
    RunFrames(1);
    EXPECT_NEAR(At(s, 640 - 300, 360).r, 64, 2);
    tex->SetEnabled(false);
    RunFrames(1);
    EXPECT_EQ(At(s, 640 - 300, 360).r, 0);
}

TEST_F(UiRenderTest, HigherDepthDrawsOnTopAndCustomCornersMapTheTexture) {
    uitest::Scene ui;
    auto red = std::make_shared<Texture2D>(2, 2);
    red->SetPixels32(std::vector<Color32>(4, Color32(255, 0, 0, 255)));
    // The upper widget is created first, so creation order alone would put it underneath; depth 5
    // against 1 has to decide. Red reaches 20 pixels from the centre and white 40, so the probe at
    // 30 sees white.
    auto* top = uitest::Scene::Button(ui.root, "Top", {0, 0, 0}, {40, 40}, 5, false);
    top->SetMainTexture(red);
    auto* under = uitest::Scene::Button(ui.root, "Under", {0, 0, 0}, {80, 80}, 1, false);
    under->SetMainTexture(Texture2D::whiteTexture());
    RunFrames(1);
    const RenderTexture& s = ScreenBuffer::Get();
    EXPECT_EQ(At(s, 640, 360), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(s, 640 + 30, 360), Color32(255, 255, 255, 255));

    // Four corners from the right half of a two-colour texture.
    auto two = std::make_shared<Texture2D>(2, 1);
    two->filterMode = FilterMode::Point;
    two->SetPixels32({Color32(0, 0, 255, 255), Color32(0, 255, 0, 255)});
    top->SetMainTexture(two);
    // The corners are given as top right, bottom right, bottom left, top left. With u from 0.5 to
    // 1 just the second texel, green, is sampled.
    top->SetUVs({{1, 1}, {1, 0}, {0.5f, 0}, {0.5f, 1}});
    RunFrames(1);
    EXPECT_EQ(At(s, 640, 360), Color32(0, 255, 0, 255));
}


// Far off-screen and non-finite quads (a widget on a car seen from behind the camera) are
// clamped or skipped, never converted out of range: off-screen ones and NaN draw nothing, an
// infinitely wide one covers its rows; the quads after them still draw.
TEST(UiCpuRendererTest, FarAndNonFiniteQuadsAreSafe) {
    RenderTexture target(8, 8);
    target.Clear(Color::black());
    UIDrawList list;
    list.SetState(nullptr, BlendMode::AlphaBlend, false, Rect(), Vector2());
    // This is beyond the largest 32-bit int, 2147483647, and the next rectangle is below the
    // smallest. Converting such a float to int before clamping it is undefined behaviour in C++.
    list.AddRect(Rect(2.4e9f, 2.4e9f, 10, 10), Rect(0, 0, 1, 1), Color32(255, 0, 0, 255));
    list.AddRect(Rect(-3e9f, -3e9f, 10, 10), Rect(0, 0, 1, 1), Color32(255, 0, 0, 255));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    list.AddRect(Rect(nan, 0, 4, 4), Rect(0, 0, 1, 1), Color32(255, 0, 0, 255));
    list.AddRect(Rect(0, 0, std::numeric_limits<float>::infinity(), 4), Rect(0, 0, 1, 1), Color32(255, 0, 0, 255));
    list.AddRect(Rect(0, 4, 4, 4), Rect(0, 0, 1, 1), Color32(0, 255, 0, 255));
    UICpuRenderer::Render(list, target);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Rows 0 to 3 come from the infinitely wide quad, the left half of rows 4 to 7 from
            // the green one added last, and the rest stays at the clear colour.
            const Color32 expected = y < 4 ? Color32(255, 0, 0, 255) : x < 4 ? Color32(0, 255, 0, 255) : Color32(0, 0, 0, 255);
            EXPECT_EQ(At(target, x, y), expected) << x << "," << y;
        }
}

// Two dialogs, each a root with its own camera on the same layer, and a screen root with no
// camera of its own: every widget is drawn once, by its own root's camera (the screen by the
// first interface camera), and a root's panels keep their sibling order over widget depth.
TEST_F(UiRenderTest, EachRootsWidgetsAreDrawnOnceByItsOwnCameraInTreeOrder) {
    uitest::Scene first;
    auto* veil = uitest::Scene::Button(first.root, "Veil", {-300, 0, 0}, {100, 100}, 0, false);
    veil->SetMainTexture(Texture2D::whiteTexture());
    veil->SetAlpha(0.5f);   // drawn twice it would read 191, not 128
    uitest::Scene::Button(first.root, "Frame", {-300, 200, 0}, {50, 50}, 1, false)->SetMainTexture(Texture2D::whiteTexture());

    uitest::Scene second;
    // Clearing depth alone keeps what the first camera drew, and the higher camera depth puts this
    // one after it. A solid colour clear here would wipe out the veil.
    second.camera->clearFlags = CameraClearFlags::Depth;
    second.camera->depth = 1.0f;
    const auto solid = [](Color32 c) {
        auto t = std::make_shared<Texture2D>(2, 2);
        // Four equal texels, so filtering cannot alter the colour that is compared.
        t->SetPixels32(std::vector<Color32>(4, c));
        return t;
    };
    // The earlier sibling's panel holds the higher depth; the later one is drawn over it.
    auto* below = uitest::Scene::Child(second.root, "Below", {200, 0, 0}, {1, 1, 1});
    below->AddComponent<UIPanel>();
    uitest::Scene::Button(below, "Red", {0, 0, 0}, {80, 80}, 10, false)->SetMainTexture(solid(Color32(255, 0, 0, 255)));
    auto* above = uitest::Scene::Child(second.root, "Above", {200, 0, 0}, {1, 1, 1});
    above->AddComponent<UIPanel>();
    uitest::Scene::Button(above, "Green", {0, 0, 0}, {40, 40}, 0, false)->SetMainTexture(solid(Color32(0, 255, 0, 255)));

    // Built by hand because a uitest::Scene would bring a camera of its own. The layer still
    // matters: the scene cameras' culling mask holds just kUiLayer.
    auto* screen = GameObject::Create("Screen");
    screen->SetLayer(uitest::kUiLayer);
    screen->AddComponent<UIRoot>();
    screen->AddComponent<UIPanel>();
    uitest::Scene::Button(screen, "Banner", {0, -250, 0}, {60, 60}, 0, false)->SetMainTexture(Texture2D::whiteTexture());

    RunFrames(1);
    const RenderTexture& s = ScreenBuffer::Get();
    EXPECT_NEAR(At(s, 640 - 300, 360).r, 128, 2);
    EXPECT_EQ(At(s, 640 + 200, 360), Color32(0, 255, 0, 255));
    // At 30 pixels from the centre the 40 wide green square has ended, while the 80 wide red one
    // still reaches to 40.
    EXPECT_EQ(At(s, 640 + 200 + 30, 360), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(s, 640, 360 - 250), Color32(255, 255, 255, 255));

    const Rect full(0, 0, 1280, 720);
    UIDrawList list;
    // Counting quads also finds a widget drawn twice in an opaque colour, which would look the
    // same on screen.
    UISystem::BuildDrawList(*first.camera, full, list);
    EXPECT_EQ(list.quadCount(), 3);   // its veil and frame, and the screen with no camera
    UISystem::BuildDrawList(*second.camera, full, list);
    // The same list is passed again and holds 2 quads, not 5, so BuildDrawList starts it afresh on
    // each call.
    EXPECT_EQ(list.quadCount(), 2);
}

} // namespace
