// The paint shop and the language chooser's marker row as a player meets them: the row lights
// the clicked language's picture on the first start; in the garage the paint button opens the
// two colour panels and a colour repaints the car.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GarageStartFixture.h"
#include "engine/ImageCodec.h"
#include "engine/Transform.h"
#include "support/PlaythroughFixture.h"

namespace {

Rgb PixelAt(const engine::Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// The summed brightness of a rectangle (from the top-left).
long Brightness(const engine::Picture& p, PixelRect r) {
    long sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb c = PixelAt(p, x, y);
            sum += c.r + c.g + c.b;
        }
    return sum;
}

int CountWhere(const engine::Picture& p, PixelRect r, const std::function<bool(Rgb)>& test) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += test(PixelAt(p, x, y)) ? 1 : 0;
    return n;
}

bool Greenish(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Yellowish(Rgb c) { return c.r > 150 && c.g > 150 && c.b + 80 < c.g; }

class LanguageMarkersPlaythrough : public PlaythroughFixture {
protected:
    // The marker row sits under the tiles: a small flag per tile, 64 pixels apart.
    static PixelRect Marker(int index) { return {576 + 64 * index - 15, 496 - 8, 30, 16}; }
};

TEST_F(LanguageMarkersPlaythrough, TheRowLightsTheClickedLanguagesPicture) {
    Step(3);
    ASSERT_EQ(ActiveScene(), "SelectLanguage");
    const engine::Picture before = Frame();
    ASSERT_TRUE(ClickObject("ES"));
    Step();
    const engine::Picture after = Frame();
    // Spanish lights up, English (lit for the starting language) dims, Arabic stays dim.
    EXPECT_GT(Brightness(after, Marker(2)), Brightness(before, Marker(2)) * 2);
    EXPECT_LT(Brightness(after, Marker(0)) * 2, Brightness(before, Marker(0)));
    EXPECT_NEAR(static_cast<double>(Brightness(after, Marker(1))), static_cast<double>(Brightness(before, Marker(1))),
                0.05 * static_cast<double>(Brightness(before, Marker(1))) + 1.0);
}

class PaintShopPlaythrough : public GarageStartFixture {};

TEST_F(PaintShopPlaythrough, ThePaintButtonOpensThePanelsAndAColourRepaintsTheCar) {
    ASSERT_TRUE(Shown("PaintButton"));
    EXPECT_FALSE(Shown("PrimaryPaint"));
    ASSERT_TRUE(ClickObject("PaintButton"));
    Step(2);
    ASSERT_TRUE(Shown("PrimaryPaint"));
    ASSERT_TRUE(Shown("SecondaryPaint"));
    RunSeconds(0.6);   // the car arrows fade out
    EXPECT_FALSE(Shown("NextCarButton"));

    // Each swatch shows its palette colour.
    const engine::Picture open = Frame();
    const auto lime = ObjectRect("Primary Lime");
    ASSERT_TRUE(lime);
    EXPECT_GT(CountWhere(open, *lime, Greenish), lime->w * lime->h / 2);
    const PixelRect car{440, 220, 400, 240};
    const int greenBefore = CountWhere(open, car, Greenish);

    ASSERT_TRUE(ClickObject("Primary Lime"));
    Step(2);
    const engine::Picture painted = Frame();
    EXPECT_GT(CountWhere(painted, car, Greenish), greenBefore + 2000);
    // The chosen swatch is ringed, the others are not.
    auto ringed = [](const char* swatch) {
        auto* go = Live(swatch);
        auto* ring = go ? go->transform()->Find("selector") : nullptr;
        return ring && ring->gameObject()->activeInHierarchy();
    };
    EXPECT_TRUE(ringed("Primary Lime"));
    EXPECT_FALSE(ringed("Primary Red"));
    EXPECT_FALSE(ringed("Secondary Lime"));

    // A secondary colour paints the cabin.
    const int yellowBefore = CountWhere(painted, car, Yellowish);
    ASSERT_TRUE(ClickObject("Secondary Yellow"));
    Step(2);
    EXPECT_GT(CountWhere(Frame(), car, Yellowish), yellowBefore + 2000);
    EXPECT_TRUE(ringed("Secondary Yellow"));
    EXPECT_TRUE(ringed("Primary Lime"));

    // A second click on the paint button closes both panels and brings the arrows back.
    ASSERT_TRUE(ClickObject("PaintButton"));
    RunSeconds(0.6);
    EXPECT_FALSE(Shown("PrimaryPaint"));
    EXPECT_FALSE(Shown("SecondaryPaint"));
    EXPECT_TRUE(Shown("NextCarButton"));
}

} // namespace
