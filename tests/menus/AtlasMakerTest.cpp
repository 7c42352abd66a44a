// The atlas maker: four pictures packed apart, the same way every run, shown at the top-left
// under a box with the atlas's size.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIDrawList.h"
#include "menus/atlasmaker.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Rect;

// A square of one flat colour, so a single pixel read from the atlas is enough to tell which
// picture lies there.
std::shared_ptr<engine::Texture2D> Filled(Color c, int size = 64) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    std::vector<Color> pixels(static_cast<std::size_t>(size) * size, c);
    t->SetPixels(pixels);
    return t;
}

class AtlasMaker : public EngineFixture {
protected:
    // The pictures are set before the frame runs, because the component packs them in that frame;
    // on return its texture and rects are ready. The rects follow the order of the pictures: red,
    // green, blue, white.
    atlasmaker* Make() {
        auto* maker = engine::GameObject::Create("Atlas")->AddComponent<atlasmaker>();
        maker->textures = {Filled(Color::red()), Filled(Color::green()), Filled(Color::blue()), Filled(Color::white())};
        RunFrames(1);
        return maker;
    }
};

TEST_F(AtlasMaker, FourPicturesPackApartTheSameWayEveryRun) {
    atlasmaker* maker = Make();
    const auto& atlas = *maker->texture;
    ASSERT_EQ(maker->rects.size(), 4u);
    EXPECT_LE(atlas.width(), atlasmaker::kMaxSize);
    EXPECT_LE(atlas.height(), atlasmaker::kMaxSize);
    std::vector<Rect> pixels;
    // The rects are fractions of the atlas and are scaled to pixels here: in an atlas 256 wide, a
    // picture of 64 has the width 0.25.
    for (const Rect& r : maker->rects)
        pixels.emplace_back(r.x * atlas.width(), r.y * atlas.height(), r.width * atlas.width(), r.height * atlas.height());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_FLOAT_EQ(pixels[i].width, 64.0f);
        EXPECT_FLOAT_EQ(pixels[i].height, 64.0f);
        // The padding of one pixel also holds along the atlas's left and bottom edges.
        EXPECT_GE(pixels[i].x, 1.0f);
        EXPECT_GE(pixels[i].y, 1.0f);
        for (std::size_t j = i + 1; j < pixels.size(); ++j) {
            const Rect& a = pixels[i];
            const Rect& b = pixels[j];
            // Two pictures are apart if a free pixel lies between them on at least one axis. One
            // at x 1 with width 64 ends at 65, so a neighbour to its right may start at 66.
            const bool apart = a.x + a.width + 1 <= b.x || b.x + b.width + 1 <= a.x || a.y + a.height + 1 <= b.y ||
                               b.y + b.height + 1 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " are not a pixel apart";
        }
    }
    // Each picture's pixels went to its place.
    const Color expected[] = {Color::red(), Color::green(), Color::blue(), Color::white()};
    // Reads five pixels in from each picture's corner, clear of its edges, and compares as 8-bit
    // colours so that small float differences don't count.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(engine::Color32(atlas.GetPixel(static_cast<int>(pixels[i].x) + 5, static_cast<int>(pixels[i].y) + 5)),
                  engine::Color32(expected[i]))
            << i;

    // Packs the same pictures into a fresh texture of another size. The places are compared
    // exactly, as the same input must give the same floats.
    engine::Texture2D again(8, 8);
    const auto rects = again.PackTextures(maker->textures, 1, 3000);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].x, maker->rects[i].x);
        EXPECT_EQ(rects[i].y, maker->rects[i].y);
    }
    EXPECT_EQ(atlasmaker::SizeText(atlas.width(), atlas.height()),
              std::to_string(atlas.width()) + "  " + std::to_string(atlas.height()));
}

TEST_F(AtlasMaker, TooLargeForTheLimitAllShrinkAlike) {
    engine::Texture2D atlas(4, 4);
    // The first picture alone is wider than the limit of 128, so packing has to scale the pictures
    // down.
    const auto rects = atlas.PackTextures({Filled(Color::red(), 200), Filled(Color::blue(), 100)}, 2, 128);
    EXPECT_LE(atlas.width(), 128);
    EXPECT_LE(atlas.height(), 128);
    // Both pictures must shrink by the same factor, which keeps their widths at 200 to 100, a
    // ratio of 2; the tolerance leaves room for rounding to whole pixels.
    const float big = rects[0].width * atlas.width(), small = rects[1].width * atlas.width();
    EXPECT_LT(big, 128.0f);
    EXPECT_NEAR(big / small, 2.0f, 0.05f);
}

TEST_F(AtlasMaker, TheAtlasIsDrawnAtTheTopLeftUnderItsSizeBox) {
    DrawEveryFrame();
    // The pixel lookups below count with this width of 640 and height of 480.
    engine::Screen::SetSize(640, 480);
    auto* cam = engine::GameObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    atlasmaker* maker = Make();
    RunFrames(1);
    const engine::RenderTexture& screen = engine::ScreenBuffer::Get();
    // The atlas's first picture sits low in the texture: the bottom of the 400-pixel square.
    const Rect& red = maker->rects[0];
    // The atlas is drawn as a square of 400, so the middle of the red picture is scaled from
    // fractions to that size.
    const int x = static_cast<int>((red.x + red.width / 2) * 400.0f);
    // Texture heights count from the bottom and the drawn square from the top, so a middle at 0.25
    // lies 300 below the top. The screen's rows start at the bottom again, which makes that row
    // 480 - 300 = 180.
    const int yFromTop = 400 - static_cast<int>((red.y + red.height / 2) * 400.0f);
    const engine::Color32 pixel = screen.pixels()[static_cast<std::size_t>(480 - yFromTop) * 640 + x];
    // Red, dimmed by the box drawn over it.
    EXPECT_GT(pixel.r, 60);
    EXPECT_LT(pixel.r, 200);
    EXPECT_LT(pixel.g, 30);
    // A point 450 down and 500 across lies outside the square on both axes and must show the black
    // background.
    const engine::Color32 outside = screen.pixels()[static_cast<std::size_t>(480 - 450) * 640 + 500];
    EXPECT_EQ(outside.r, 0);
    EXPECT_GT(engine::ImmediateGui::drawList().quadCount(), 2) << "the picture, the box and its text";
}

} // namespace
