/*
 * Builds small canvas scenes on a 320 by 180 screen and checks them by the colour of single
 * pixels. A test adds objects through the fixture, calls Capture to get a picture and reads it
 * with Pixel and Near. A change to the scene shows only in a later picture, so the tests capture
 * again after changing something. An object added without a position sits at the screen's centre,
 * pixel (160, 90), and the expected edges are worked out from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/CanvasRenderer.h"
#include "engine/canvas/CanvasText.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Texture2D.h"
#include "support/CanvasFixture.h"

using namespace engine;

namespace {

class CanvasDrawTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        MakeScreen(320, 180);
    }
    // The tolerance absorbs rounding: half of 255 is 127.5, which may end up as 127 or 128. Alpha
    // is not compared.
    static bool Near(Color32 c, int r, int g, int b, int tol = 1) {
        return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
    }
};

TEST_F(CanvasDrawTest, GroupAndRendererAlphaMultiply) {
    auto* group = AddRect("Group", {320, 180});
    group->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* img = AddImage("Red", {100, 100}, {}, Color::red(), group->gameObject());
    auto shot = Capture();
    EXPECT_TRUE(Near(Pixel(*shot, 160, 90), 128, 0, 0));
    // The two factors multiply: 0.5 * 0.5 * 255 = 63.75, hence the 64 below.
    img->GetComponent<CanvasRenderer>()->SetAlpha(0.5f);
    shot = Capture();
    EXPECT_TRUE(Near(Pixel(*shot, 160, 90), 64, 0, 0));
    EXPECT_TRUE(Near(Pixel(*shot, 5, 5), 0, 0, 0));
}

TEST_F(CanvasDrawTest, HorizontalFillColoursTheLeftQuarterOnly) {
    auto* img = AddImage("Bar", {200, 20}, {}, Color::white());
    img->type = CanvasImage::Type::Filled;
    img->fillAmount = 0.25f;
    auto shot = Capture();
    // The bar spans x 60..260.
    EXPECT_TRUE(Near(Pixel(*shot, 61, 90), 255, 255, 255));
    // A quarter of 200 is 50, so the lit part is x 60..110; 108 and 112 lie just either side of
    // that edge.
    EXPECT_TRUE(Near(Pixel(*shot, 108, 90), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(*shot, 112, 90), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(*shot, 250, 90), 0, 0, 0));
    // Origin 1 fills from the other end, so the lit part becomes x 210..260.
    img->fillOrigin = 1;
    shot = Capture();
    EXPECT_TRUE(Near(Pixel(*shot, 61, 90), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(*shot, 250, 90), 255, 255, 255));
}

TEST_F(CanvasDrawTest, LaterSiblingCoversEarlierAndInactiveDrawsNothing) {
    AddImage("Back", {100, 100}, {}, Color::red());
    auto* front = AddImage("Front", {100, 100}, {}, Color::green());
    auto shot = Capture();
    EXPECT_TRUE(Near(Pixel(*shot, 160, 90), 0, 255, 0));
    front->gameObject()->SetActive(false);
    shot = Capture();
    EXPECT_TRUE(Near(Pixel(*shot, 160, 90), 255, 0, 0));
    front->gameObject()->SetActive(true);
    // Siblings are drawn in order, so as first sibling the green image goes under the red one.
    front->transform()->SetAsFirstSibling();
    shot = Capture();
    EXPECT_TRUE(Near(Pixel(*shot, 160, 90), 255, 0, 0));
}

TEST_F(CanvasDrawTest, TurnedSquareCoversItsCentreNotItsRectCorners) {
    auto* img = AddImage("Square", {100, 100}, {}, Color::white());
    img->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    auto shot = Capture();
    EXPECT_TRUE(Near(Pixel(*shot, 160, 90), 255, 255, 255));
    // Turned by 45 degrees, the square reaches 50 * sqrt(2), about 70.7, along each axis and
    // covers the points where |dx| + |dy| is below that. Here 47 + 47 = 94 is outside, though 47
    // is within the unturned half side of 50.
    EXPECT_TRUE(Near(Pixel(*shot, 160 - 47, 90 - 47), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(*shot, 160 + 47, 90 + 47), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(*shot, 160 + 65, 90), 255, 255, 255));   // a tip beyond the rect
}

TEST_F(CanvasDrawTest, TextInksOnlyInsideItsRect) {
    auto* rt = AddRect("Label", {60, 30}, {});
    auto* text = rt->gameObject()->AddComponent<CanvasText>();
    text->fontSize = 16;
    text->text = "Wrapped words and a longwordthatcannotfit over several lines";
    auto shot = Capture();
    int inside = 0, outside = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool lit = Pixel(*shot, x, y).r > 0;
            // A 60 by 30 rect centred on (160, 90), with the right and upper bounds excluded.
            const bool in = x >= 130 && x < 190 && y >= 75 && y < 105;
            (in ? inside : outside) += lit ? 1 : 0;
        }
    // Without this lower bound, text that drew nothing at all would pass the check on the outside.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(CanvasDrawTest, NotANumberDrawsNothing) {
    const float nan = std::nanf("");
    // NaN goes in through a position, a fill amount, an alpha and a rect width, so one picture
    // covers four ways in.
    auto* moved = AddImage("Moved", {100, 100}, {nan, 0}, Color::red());
    auto* faded = AddImage("Faded", {100, 100}, {}, Color::red());
    faded->type = CanvasImage::Type::Filled;
    faded->fillAmount = nan;
    faded->color.a = nan;
    auto* label = AddRect("Label", {nan, 30});
    label->gameObject()->AddComponent<CanvasText>()->text = "text";
    auto shot = Capture();
    EXPECT_NE(moved, nullptr);
    for (int y = 0; y < 180; y += 3)
        for (int x = 0; x < 320; x += 3) ASSERT_TRUE(Near(Pixel(*shot, x, y), 0, 0, 0)) << x << "," << y;
}

} // namespace
