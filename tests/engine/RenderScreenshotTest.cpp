/*
 * Renders the UI test scene and checks the picture in two forms: a PNG written to disk, read back
 * and decoded, and a texture captured in memory. Sample points come from the scene's own layout
 * constants, so they follow the layout if it moves. The two forms order their rows differently:
 * the decoded PNG starts at the top, the texture at the bottom.
 */
#include <gtest/gtest.h>

#include "content/UiTestScene.h"
#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;
using L = content::UiTestScreenLayout;

namespace {

struct Rgb {
    int r, g, b;
};

class RenderScreenshotTest : public EngineFixture {
protected:
    // Pixel at screen point (x, y) counted from the bottom-left, as the PNG's rows run from the top.
    static Rgb At(const Picture& p, int x, int y) {
        // Turns the row over: on a 720 high picture, y 5 is row 714. Each pixel takes four bytes,
        // of which alpha is ignored.
        const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(p.height - 1 - y) * p.width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    // Allows a few steps per channel for rounding. The glyph counts pass a wider tolerance.
    static bool Near(Rgb a, Rgb b, int tol = 3) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
};

TEST_F(RenderScreenshotTest, ScreenshotOfTheTestScreenShowsPanelLabelAndButton) {
    Screen::SetSize(1280, 720);
    content::RegisterUiTestScene();
    SceneManager::LoadScene("UiTestScene");
    RunFrames(3);

    const std::string path = data->File("out.png");
    ASSERT_TRUE(ScreenCapture::WriteScreenPng(path));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(AtomicFile::ReadAll(path, bytes));
    auto pic = ImageCodec::Decode(bytes, ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width, 1280);
    ASSERT_EQ(pic->height, 720);

    const Rgb background{13, 13, 20}, panel{41, 61, 140}, button{51, 179, 77};
    EXPECT_TRUE(Near(At(*pic, 5, 5), background));
    // Ten pixels in from the panel's lower left corner; together with the point ten pixels outside
    // its left edge, this brackets where the panel begins.
    EXPECT_TRUE(Near(At(*pic, L::kPanelX - L::kPanelW / 2 + 10, L::kPanelY - L::kPanelH / 2 + 10), panel));
    EXPECT_TRUE(Near(At(*pic, L::kPanelX - L::kPanelW / 2 - 10, L::kPanelY), background));   // just outside the panel
    EXPECT_TRUE(Near(At(*pic, L::kButtonX - L::kButtonW / 2 + 6, L::kButtonY), button));
    // Close to the button's lower right corner, so its width and height are both checked, clear of
    // the caption.
    EXPECT_TRUE(Near(At(*pic, L::kButtonX + L::kButtonW / 2 - 6, L::kButtonY - L::kButtonH / 2 + 4), button));

    // The title's glyphs: white pixels inside its box, panel colour around it.
    int white = 0;
    for (int y = L::kLabelY - 30; y <= L::kLabelY + 30; ++y)
        for (int x = L::kLabelX - 100; x <= L::kLabelX + 100; ++x)
            if (Near(At(*pic, x, y), {255, 255, 255}, 10)) ++white;
    // The box holds 201 * 61 = 12261 pixels. A low minimum proves that text was drawn without
    // tying the test to exact glyph shapes.
    EXPECT_GT(white, 300);
    // The caption's dark glyphs on the button.
    int dark = 0;
    for (int y = L::kButtonY - 20; y <= L::kButtonY + 20; ++y)
        for (int x = L::kButtonX - 50; x <= L::kButtonX + 50; ++x)
            if (Near(At(*pic, x, y), {0, 0, 0}, 20)) ++dark;
    // The same idea in a smaller box of 101 * 41 = 4141 pixels.
    EXPECT_GT(dark, 100);
}

TEST_F(RenderScreenshotTest, CaptureAsTextureCopiesTheFinishedScreen) {
    content::RegisterUiTestScene();
    SceneManager::LoadScene("UiTestScene");
    RunFrames(2);
    auto tex = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_EQ(tex->width(), Screen::width());
    // The texture's rows run from the bottom like screen coordinates, so y is used directly,
    // without the flip in At.
    Color32 c = tex->GetPixels32()[static_cast<std::size_t>(L::kButtonY) * tex->width() + L::kButtonX - L::kButtonW / 2 + 6];
    EXPECT_NEAR(c.g, 178, 1);
    EXPECT_EQ(c.a, 255);
}

} // namespace
