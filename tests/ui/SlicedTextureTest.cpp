/*
 * Checks the geometry that UISlicedTexture produces for a picture cut into nine parts by its
 * borders. Pixel rectangles are first turned into texture coordinates by UpdateUVs, and OnFill
 * then writes four vertices per quad from those and the widget's scale. Positions are in widget
 * units, with x running from 0 to 1 and y from 0 down to -1, while texture coordinates count
 * upwards from the bottom.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Texture2D.h"
#include "tests/ui/LocalizeFixture.h"
#include "ui/UISlicedTexture.h"

namespace {

using engine::Color32;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

struct Fill {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color32> c;
    // Column edges x0..x3 and row edges y0..y3 of a full nine-quad fill.
    float X(int k) const { return k == 0 ? v[3].x : v[static_cast<std::size_t>((k - 1) * 12)].x; }
    // Quads are stored column by column from the top, three to a column, so a column takes 12
    // vertices. Y(2) reads v[5], the lower edge of the second quad in the first column, and X(2)
    // reads v[12], the right edge of the second column. Both need all 36 vertices, so check the
    // size first.
    float Y(int k) const { return k == 0 ? v[0].y : v[static_cast<std::size_t>((k - 1) * 4 + 1)].y; }
};

class SlicedTexture : public LocalizeFixture {
protected:
    // A 32 x 32 picture with 8-pixel borders on every side.
    UISlicedTexture* Make(Vector3 scale, bool withTexture = true) {
        auto* go = engine::GameObject::Create("Panel");
        go->transform()->SetLocalScale(scale);
        auto* s = go->AddComponent<UISlicedTexture>();
        if (withTexture) s->SetMainTexture(std::make_shared<engine::Texture2D>(32, 32));
        s->mOuter = Rect(0, 0, 32, 32);
        // Position and size, not two corners: 8 + 16 leaves 8 of the 32 pixels on the far side
        // too.
        s->mInner = Rect(8, 8, 16, 16);
        // The rectangles were assigned directly, past the setters, so the texture coordinates have
        // to be worked out here.
        s->UpdateUVs(true);
        return s;
    }
    static Fill Filled(UISlicedTexture* s) {
        Fill f;
        s->OnFill(f.v, f.uv, f.c);
        return f;
    }
};

TEST_F(SlicedTexture, TextureCoordinatesFromPixelRectangles) {
    UISlicedTexture* s = Make({32, 32, 1});
    EXPECT_EQ(s->mOuterUV, Rect(0, 0, 1, 1));
    EXPECT_EQ(s->mInnerUV, Rect(0.25f, 0.25f, 0.5f, 0.5f));
    // The y is flipped: 1 - (0 + 4) / 16 = 0.75, and the height is 4 / 16 = 0.25.
    EXPECT_EQ(UISlicedTexture::ToUV(Rect(0, 0, 8, 4), 32, 16), Rect(0, 0.75f, 0.25f, 0.25f));   // y counted from the top
    // With a zero width nothing can be divided, so the rectangle comes back unchanged.
    EXPECT_EQ(UISlicedTexture::ToUV(Rect(1, 2, 3, 4), 0, 16), Rect(1, 2, 3, 4));

    s->SetOuter(Rect(4, 4, 24, 24));              // refreshed before it is stored
    EXPECT_EQ(s->outerUV(), Rect(0, 0, 1, 1));
    // This call refreshes again and so picks up the outer rectangle stored before: 4 / 32 = 0.125
    // and 24 / 32 = 0.75.
    s->SetInner(Rect(8, 8, 16, 16));
    EXPECT_EQ(s->outerUV(), Rect(0.125f, 0.125f, 0.75f, 0.75f));

    // Clears the changed flag, so that the true value below can only come from the new scale.
    s->UpdateFrame();
    EXPECT_FALSE(s->changed());
    s->transform()->SetLocalScale({64, 32, 1});
    s->inner();                                    // a read notices the new scale
    EXPECT_EQ(s->mScale, Vector3(64, 32, 1));
    EXPECT_TRUE(s->changed());
}

TEST_F(SlicedTexture, EqualRectanglesDrawAPlainTexture) {
    UISlicedTexture* s = Make({100, 50, 1});
    // With no border between the two rectangles a single quad is enough, so 4 vertices come out
    // instead of 36.
    s->mInnerUV = s->mOuterUV;
    Fill f = Filled(s);
    ASSERT_EQ(f.v.size(), 4u);
    EXPECT_EQ(f.v[0], Vector3(1, 0, 0));
    EXPECT_EQ(f.v[2], Vector3(0, -1, 0));
    EXPECT_EQ(f.uv[0], Vector2(1, 1));
    EXPECT_EQ(f.uv[2], Vector2(0, 0));
}

TEST_F(SlicedTexture, BorderSizes) {
    // For a positive size each expected border is the smaller of two values: the picture's share,
    // 8 / 32 = 0.25, and the border's pixels times the pixel size, divided by the widget's size. A
    // width of 320 with pixel size 2 gives 16 / 320 = 0.05, while a width of 16 would give 0.5 and
    // so keeps 0.25.
    struct Case {
        Vector3 scale;
        Vector2 pixelSize;
        float left, top;   // in widget units
    } cases[] = {
        {{32, 32, 1}, {1, 1}, 0.25f, -0.25f},          // picture size: the picture's share
        {{16, 8, 1}, {1, 1}, 0.25f, -0.25f},           // smaller: the same share
        {{320, 64, 1}, {1, 1}, 8.0f / 320, -8.0f / 64},   // far larger: picture pixels
        {{320, 640, 1}, {2, 0.5f}, 16.0f / 320, -4.0f / 640},   // times the pixel size
        {{0, 32, 1}, {1, 1}, 0.0f, -0.25f},            // no width: no borders, never NaN
    };
    for (const auto& c : cases) {
        UISlicedTexture* s = Make(c.scale);
        s->mPixelSize = c.pixelSize;
        Fill f = Filled(s);
        ASSERT_EQ(f.v.size(), 36u);
        EXPECT_FLOAT_EQ(f.X(1), c.left) << c.scale.x;
        // The far inner edge mirrors the near one but may not fall to the left of it.
        EXPECT_FLOAT_EQ(f.X(2), std::max(c.left, 1.0f - c.left));
        EXPECT_FLOAT_EQ(f.Y(1), c.top) << c.scale.y;
        EXPECT_FLOAT_EQ(f.Y(2), -1.0f - c.top);
        for (const auto& v : f.v) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
    }
}

TEST_F(SlicedTexture, QuadsAndTheirTextureCoordinates) {
    // The border is 8 / 64 = 0.125 of the widget but 8 / 32 = 0.25 of the picture, so positions
    // and texture coordinates differ.
    UISlicedTexture* s = Make({64, 64, 1});
    Fill f = Filled(s);
    ASSERT_EQ(f.v.size(), 36u);
    // The first quad is the top-left corner: right-top, right-bottom, left-bottom, left-top.
    EXPECT_EQ(f.v[0], Vector3(0.125f, 0, 0));
    EXPECT_EQ(f.v[1], Vector3(0.125f, -0.125f, 0));
    EXPECT_EQ(f.v[2], Vector3(0, -0.125f, 0));
    EXPECT_EQ(f.v[3], Vector3(0, 0, 0));
    EXPECT_EQ(f.uv[0], Vector2(0.25f, 1.0f));
    EXPECT_EQ(f.uv[1], Vector2(0.25f, 0.75f));
    EXPECT_EQ(f.uv[2], Vector2(0.0f, 0.75f));
    EXPECT_EQ(f.uv[3], Vector2(0.0f, 1.0f));
    EXPECT_EQ(f.uv[35], Vector2(0.75f, 0.25f));   // last quad (bottom-right) ends at the inner corner
    EXPECT_EQ(f.c.size(), 36u);

    s->SetFillCenter(false);
    EXPECT_TRUE(s->changed());
    // Eight quads of four vertices remain once the centre is left out.
    EXPECT_EQ(Filled(s).v.size(), 32u);
}

TEST_F(SlicedTexture, BordersWiderThanTheWidgetOverlap) {
    // Left and right borders of 0.7 of the widget each.
    for (auto pivot : {engine::UIWidget::Pivot::Left, engine::UIWidget::Pivot::Right}) {
        UISlicedTexture* s = Make({32, 32, 1});
        // The negative width puts the inner right edge at 0.7 - 0.4 = 0.3, which leaves 0.7 for
        // the right border as well.
        s->mInnerUV = Rect(0.7f, 0.25f, -0.4f, 0.5f);
        s->SetPivot(pivot);
        Fill f = Filled(s);
        // Together the borders take 1.4 of the widget. The surplus of 0.4 sticks out on the side
        // away from the pivot, so a right pivot moves every edge by 1 - 1.4 = -0.4.
        const float shift = pivot == engine::UIWidget::Pivot::Right ? -0.4f : 0.0f;
        EXPECT_FLOAT_EQ(f.X(0), shift);
        EXPECT_FLOAT_EQ(f.X(1), 0.7f + shift);
        EXPECT_FLOAT_EQ(f.X(2), 0.7f + shift);
        EXPECT_FLOAT_EQ(f.X(3), 1.4f + shift);
    }
    UISlicedTexture* s = Make({32, 32, 1});
    s->mInnerUV = Rect(0.25f, 0.8f, 0.5f, -0.6f);   // top and bottom borders of 0.8 each
    s->SetPivot(engine::UIWidget::Pivot::Bottom);
    Fill f = Filled(s);
    // The borders add up to 1.6, so the top edge rises 0.6 above the widget while the bottom edge
    // stays at -1.
    EXPECT_FLOAT_EQ(f.Y(0), 0.6f);                  // grows upwards
    EXPECT_FLOAT_EQ(f.Y(3), -1.0f);
}

TEST_F(SlicedTexture, WithoutATextureOnlyTheCentreHasArea) {
    UISlicedTexture* s = Make({100, 40, 1}, false);
    // Set by hand, and different from each other, so that the fill takes the nine-quad path even
    // without a texture.
    s->mOuterUV = Rect(0, 0, 1, 1);
    s->mInnerUV = Rect(0.25f, 0.25f, 0.5f, 0.5f);
    Fill f = Filled(s);
    ASSERT_EQ(f.v.size(), 36u);
    for (std::size_t q = 0; q < 9; ++q) {
        const Vector3 a = f.v[q * 4], b = f.v[q * 4 + 2];
        const float area = std::fabs((a.x - b.x) * (a.y - b.y));
        // Quad 4 is the middle row of the middle column. It covers the whole widget because the
        // borders shrink to nothing.
        if (q == 4) {
            EXPECT_EQ(a, Vector3(1, 0, 0));
            EXPECT_EQ(b, Vector3(0, -1, 0));
        } else {
            EXPECT_EQ(area, 0.0f) << q;
        }
    }
    for (const auto& uv : f.uv) EXPECT_EQ(uv, Vector2(0, 0));
}

TEST_F(SlicedTexture, MakePixelPerfect) {
    UISlicedTexture* s = Make({100, 40, 1});
    s->transform()->SetLocalPosition({2.5f, 3.6f, -0.5f});
    s->MakePixelPerfect();
    // Halves go to the even neighbour: 2.5 becomes 2 and -0.5 becomes -0, while 3.6 becomes 4.
    EXPECT_EQ(s->transform()->localPosition(), Vector3(2, 4, -0.0f));
    // The size goes from 100 x 40 to the picture's own 32 x 32 pixels.
    EXPECT_EQ(s->transform()->localScale(), Vector3(32, 32, 1));
}

} // namespace
