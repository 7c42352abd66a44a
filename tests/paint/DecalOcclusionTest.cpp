// Which surfaces a decal reaches (occlusion by body meshes and blockers, paint-through), and
// that equal customisations give equal pixels, cached or not.
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "engine/render/Mesh.h"
#include "paint/DecalableMesh.h"
#include "paint/TextureDecal.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// Paints decals onto small panel meshes and reads the final texture back, first to see which
// surface took the paint, then to see whether two ways of painting give the same pixels. The first
// fixture stacks two panels along the projection, so that one texel of each tells how far the
// decal went. The second fixture lays its panels side by side and compares whole textures between
// a car, its copies and the layered caches of edit mode. Most tests assign Decals and then pass
// the car's snapshot text to Set, which does the painting.
class DecalOcclusionTest : public PaintFixture {
protected:
    // A front panel at z = 0 (left half of the texture) and a back panel at z = 0.3 (right half),
    // both inside a decal box that starts at z = -0.5.
    TextureProjector* TwoPanels(bool frontPaintThrough = false, bool blocker = false) {
        auto* car = MakeCar();
        AddBody(car, "Front", PanelMesh({{Vector3(-1, -1, 0), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector2(0, 0), Vector2(0.5f, 1)}}),
                grey, frontPaintThrough);
        AddBody(car, "Back", PanelMesh({{Vector3(-1, -1, 0.3f), Vector3(2, 0, 0), Vector3(0, 2, 0), Vector2(0.5f, 0), Vector2(1, 1)}}),
                grey);
        // The blocker stands at z = -0.2, between the start of the decal box at -0.5 and the front
        // panel at 0, so it can hide both panels.
        if (blocker) AddBlocker(car, PanelMesh({{Vector3(-1, -1, -0.2f), Vector3(2, 0, 0), Vector3(0, 2, 0)}}));
        car->EditorInit();
        Picture("green", Solid(16, 16, Color(0, 1, 0, 1)));
        return car;
    }

    // The picture is opaque, so a painted texel is pure green; a texel that only shows the tinted
    // grey body fails this exact test.
    static bool Green(Color32 c) { return c.g == 255 && c.r == 0 && c.b == 0; }

    void Paint(TextureProjector* car, const std::string& image, bool paintThrough) {
        auto d = Decal(car, image, Vector3(0, 0, -0.5f), engine::Quaternion::identity());
        d->paintThrough = paintThrough;
        car->Decals = {d};
        car->Set(car->Snapshot().GetString(), 1.0f);
    }

    // The texel under world point (0.25, 0.25) on the front and on the back panel.
    std::pair<bool, bool> Painted(TextureProjector* car) {
        const engine::RenderTexture& final = *car->decalableTextures.at(0)->final;
        // Along a panel that runs from -1 to 1, the point 0.25 lies at (0.25 + 1) / 2 = 0.625. The
        // u axis has half the texture per panel, giving 0.625 / 2 = 0.3125 on the front and 0.5 +
        // 0.3125 = 0.8125 on the back.
        return {Green(TexelOf(final, Vector2(0.3125f, 0.625f))), Green(TexelOf(final, Vector2(0.8125f, 0.625f)))};
    }
};

TEST_F(DecalOcclusionTest, OrdinaryDecalsStopAtTheFirstSurfaceOrBlocker) {
    // The last two flags are the expected result. With the blocker not drawn the front panel still
    // stops the decal, so the back stays bare; only a paint-through decal or a paint-through front
    // mesh lets the back panel take paint.
    struct Case {
        const char* what;
        bool frontPaintThrough, blocker, drawBlockers, paintThroughDecal;
        bool front, back;
    } cases[] = {
        {"plain", false, false, true, false, true, false},
        {"behind a blocker", false, true, true, false, false, false},
        {"blockers not drawn", false, true, false, false, true, false},
        {"paint-through decal", false, true, true, true, true, true},
        {"through a paint-through mesh", true, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        auto* car = TwoPanels(c.frontPaintThrough, c.blocker);
        car->drawBlockers = c.drawBlockers;
        Paint(car, "green", c.paintThroughDecal);
        ASSERT_EQ(car->decalableTextures.size(), 1u) << c.what;   // both panels show one texture
        const auto [front, back] = Painted(car);
        EXPECT_EQ(front, c.front) << c.what;
        EXPECT_EQ(back, c.back) << c.what;
        engine::DestroyImmediate(car->gameObject());
    }
}

TEST_F(DecalOcclusionTest, MissingPicturePaintsNothing) {
    auto* car = TwoPanels();
    Paint(car, "nowhere", false);
    // Painted reads texture 0, so the body must still get its final texture when the picture
    // cannot be loaded.
    const auto [front, back] = Painted(car);
    EXPECT_FALSE(front);
    EXPECT_FALSE(back);
    EXPECT_TRUE(debugLog.Contains("Unable to load nowhere"));
}

TEST_F(DecalOcclusionTest, OwnDepthTexturesPaintTheSameAndGoBackAfterwards) {
    auto* shared = TwoPanels();
    Paint(shared, "green", false);
    auto* own = TwoPanels();
    own->useOneDepth = false;
    auto d = Decal(own, "green", Vector3(0, 0, -0.5f), engine::Quaternion::identity());
    own->Decals = {d};
    // Init and calculateTextures are called directly, without the trip through the snapshot text
    // that Paint makes, so that d is still the object in Decals and its depth texture can be
    // inspected.
    own->Init();
    own->calculateTextures();
    ASSERT_EQ(own->decalableTextures.size(), 1u);
    ASSERT_TRUE(d->db);
    EXPECT_EQ(d->db->name(), "texture_projector_decal");
    EXPECT_EQ(d->db->width(), 256);
    EXPECT_TRUE(d->isDepthCalculated);
    EXPECT_EQ(own->decalableTextures[0]->final->pixels(), shared->decalableTextures[0]->final->pixels());
    own->EndEditMode();
    EXPECT_FALSE(d->db);
}

class SamePixelsTest : public PaintFixture {
protected:
    // A body of two panels side by side, each half of one texture, and three decals.
    TextureProjector* Template() {
        auto* car = MakeCar("Template");
        // The panels meet at x = 0, where the texture jumps from its left to its right half. The
        // blue decal, 0.6 wide around x = 0, spans -0.3 to 0.3 and so has to be painted across
        // that seam.
        AddBody(car, "Body",
                PanelMesh({{Vector3(-1, -1, 0), Vector3(1, 0, 0), Vector3(0, 2, 0), Vector2(0, 0), Vector2(0.5f, 1)},
                           {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 2, 0), Vector2(0.5f, 0), Vector2(1, 1)}}),
                grey);
        car->EditorInit();
        car->bodyColor = body;
        // Half transparent, so the result depends on the order in which overlapping decals are
        // drawn.
        Picture("red", Solid(8, 8, Color(1, 0, 0, 0.5f)));
        // Twice as high as wide, which the 0.6 x 1.2 scale in Text matches.
        Picture("blue", Solid(8, 16, Color(0, 0, 1, 1)));
        return car;
    }

    std::string Text(TextureProjector* car) {
        std::vector<std::shared_ptr<TextureDecal>> d = {
            Decal(car, "red", Vector3(-0.3f, 0, -0.5f), engine::Quaternion::identity()),
            Decal(car, "blue", Vector3(0, 0.1f, -0.5f), engine::Quaternion::identity(), Vector3(0.6f, 1.2f, 1)),
            Decal(car, "red", Vector3(0.4f, -0.2f, -0.5f), engine::Quaternion::identity(), Vector3(0.8f, 0.8f, 1))};
        d[2]->mirror = true;
        d[0]->colored = true;
        d[0]->color = Color(0.2f, 0.9f, 0.4f, 0.8f);
        car->Decals = d;   // heights already fitted to the pictures, as the editor stores them
        return car->Snapshot().GetString();
    }

    static const std::vector<Color32>& Pixels(TextureProjector* car) {
        return car->decalableTextures.at(0)->final->pixels();
    }
};

TEST_F(SamePixelsTest, OneTextGivesEqualPixelsTwiceOnCopiesAndThroughTheSnapshot) {
    auto* original = Template();
    const std::string text = Text(original);
    // Both copies are taken before the original is given the text, so they have to paint from it
    // on their own.
    auto* copy = engine::Instantiate(original->gameObject())->GetComponent<TextureProjector>();
    auto* fresh = engine::Instantiate(original->gameObject())->GetComponent<TextureProjector>();
    original->Set(text, 1.0f);
    // Copied by value: Pixels returns a reference into the car's texture, and the next Set would
    // change what it refers to.
    const std::vector<Color32> first = Pixels(original);
    original->Set(text, 1.0f);
    EXPECT_EQ(Pixels(original), first);
    copy->Set(text, 1.0f);
    EXPECT_EQ(Pixels(copy), first);
    EXPECT_NE(copy->decalableTextures[0]->final, original->decalableTextures[0]->final);
    fresh->Set(original->Snapshot().GetString(), 1.0f);
    EXPECT_EQ(Pixels(fresh), first);
}

TEST_F(SamePixelsTest, EditingTheMiddleDecalRedrawsOnlyItsLayer) {
    auto* car = Template();
    const std::string text = Text(car);
    auto* reference = engine::Instantiate(car->gameObject())->GetComponent<TextureProjector>();
    car->Set(text, 1.0f);
    // Active is chosen before edit mode starts, so the layers are split around index 1: one decal
    // before it, one after it.
    car->Active = car->Decals[1];
    car->StartEditMode();
    auto& t = *car->decalableTextures[0];
    ASSERT_TRUE(t.rt_before && t.rt && t.rt_after);
    EXPECT_EQ(t.lastActiveRenderer, 1);
    // The version numbers show whether a texture was drawn to again: equal after a repaint means
    // its contents were reused.
    const auto before = t.rt_before->version(), after = t.rt_after->version(), active = t.rt->version();

    car->Decals[1]->localPosition = Vector3(0.1f, 0.3f, -0.5f);
    car->Repaint();
    EXPECT_EQ(t.rt_before->version(), before);
    EXPECT_EQ(t.rt_after->version(), after);
    EXPECT_NE(t.rt->version(), active);

    // The composed texture matches painting the moved decal without caches.
    reference->Set(car->Snapshot().GetString(), 1.0f);
    // The reference car never enters edit mode, so it has no layers. Up to 2 levels of difference
    // per pixel are allowed here, while the copies in the test above must match exactly.
    const auto& cached = Pixels(car);
    const auto& plain = Pixels(reference);
    int worst = 0;
    for (std::size_t i = 0; i < cached.size(); ++i) worst = std::max(worst, MaxDifference(cached[i], plain[i]));
    EXPECT_LE(worst, 2);

    // Picking another decal recomposes the caches once, then keeps them again.
    car->Active = car->Decals[0];
    car->Repaint();
    EXPECT_NE(t.rt_before->version(), before);
    EXPECT_EQ(t.lastActiveRenderer, 0);
    const auto recomposed = t.rt_before->version();
    car->Repaint();
    EXPECT_EQ(t.rt_before->version(), recomposed);

    car->EndEditMode();
    EXPECT_FALSE(t.rt_before || t.rt || t.rt_after);
    EXPECT_TRUE(car->materials.empty());
    EXPECT_TRUE(car->materialD.empty());
    EXPECT_FALSE(car->editMode);
}

} // namespace
