// What a painting pass writes into the car's painted texture, checked against references
// computed from the geometry of the panels and the decal's box.
#include <gtest/gtest.h>

#include <cmath>

#include "PaintFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "paint/TextureDecal.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

const Color kBlocks[4] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1)};

class DecalPaintTest : public PaintFixture {
protected:
    // A 2 x 2 quad in the x-y plane (UVs 0..1) and a 1 x 1 x 1 box 0.5 in front of it.
    TextureProjector* QuadCar() {
        auto* car = MakeCar();
        AddBody(car, "Body", PanelMesh({{Vector3(-1, -1, 0), Vector3(2, 0, 0), Vector3(0, 2, 0)}}), grey);
        car->EditorInit();
        car->bodyColor = body;
        Picture("blocks", Blocks(64, kBlocks));
        return car;
    }

    Color32 Base() const {
        const float g = 128 / 255.0f;
        return Color32(Color(g * body.r, g * body.g, g * body.b, 1));
    }

    struct Case {
        bool flipX, flipY, colored;
    };

    // The texel's reference, or false where it lies too close to an edge to be exact.
    bool Expected(int x, int y, int size, const Case& c, Color tint, Color32& out) const {
        const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
        const float lx = 2 * u - 1, ly = 2 * v - 1;   // the point on the quad, the box centred on it
        const float texel = 2.0f / size;
        const float edge = std::min(std::abs(std::abs(lx) - 0.5f), std::abs(std::abs(ly) - 0.5f));
        if (edge < 1.5f * texel) return false;
        if (std::abs(lx) > 0.5f || std::abs(ly) > 0.5f) {
            out = Base();
            return true;
        }
        if (std::abs(lx) < 1.0f / 64 || std::abs(ly) < 1.0f / 64) return false;   // a block border
        const float pu = c.flipX ? 0.5f - lx : lx + 0.5f;
        const float pv = c.flipY ? 0.5f - ly : ly + 0.5f;
        const Color block = kBlocks[(pv >= 0.5f) * 2 + (pu >= 0.5f)];
        if (!c.colored) {
            out = Color32(block * tint);
        } else {
            const float lum = 0.299f * block.r + 0.587f * block.g + 0.114f * block.b;
            out = Color32(Color(tint.r * lum, tint.g * lum, tint.b * lum, 1));
        }
        return true;
    }
};

TEST_F(DecalPaintTest, QuadTakesTheBlocksInsideTheBoxAndTheTintedBodyOutside) {
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, false},
                          {false, false, true}};
    for (const Case& c : cases) {
        auto* car = QuadCar();
        auto d = Decal(car, "blocks", Vector3(0, 0, -0.5f), engine::Quaternion::identity());
        d->flipX = c.flipX;
        d->flipY = c.flipY;
        d->colored = c.colored;
        const Color tint = c.colored ? Color(1, 0.5f, 0, 1) : Color::white();
        d->color = tint;
        car->Decals = {d};
        car->Set(car->Snapshot().GetString(), 1.0f);
        ASSERT_EQ(car->decalableTextures.size(), 1u);
        const engine::RenderTexture& final = *car->decalableTextures[0]->final;
        ASSERT_EQ(final.width(), 1024);
        int wrong = 0, minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const Color32 got = final.pixels()[static_cast<std::size_t>(y) * 1024 + x];
                if (MaxDifference(got, Base()) > 1) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
                Color32 want;
                if (Expected(x, y, 1024, c, tint, want) && MaxDifference(got, want) > 1) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.flipX << c.flipY << c.colored;
        // The box covers texels 256 to 767 on both axes.
        EXPECT_LE(std::abs(minX - 256), 1);
        EXPECT_LE(std::abs(maxX - 767), 1);
        EXPECT_LE(std::abs(minY - 256), 1);
        EXPECT_LE(std::abs(maxY - 767), 1);
        // The car's material shows the painted texture.
        auto* renderer = car->gameObject()->GetComponentInChildren<engine::MeshRenderer>();
        EXPECT_EQ(renderer->sharedMaterials[0]->mainTexture().get(), &final);
        engine::DestroyImmediate(car->gameObject());
    }
}

TEST_F(DecalPaintTest, MirroredImageIsFlippedOnTheFarSideAndMirroredTextReadsTheSame) {
    // Two sides of a car, each its own half of the texture; the decal faces the right side.
    const Color halves[4] = {Color(1, 0, 0, 1), Color(0, 0, 1, 1), Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    Picture("halves", Blocks(64, halves));
    for (bool isText : {false, true}) {
        auto* car = MakeCar();
        AddBody(car, "Sides",
                PanelMesh({{Vector3(1, -1, -1), Vector3(0, 0, 2), Vector3(0, 2, 0), Vector2(0, 0), Vector2(0.5f, 1)},
                           {Vector3(-1, -1, -1), Vector3(0, 0, 2), Vector3(0, 2, 0), Vector2(0.5f, 0), Vector2(1, 1)}}),
                grey);
        car->EditorInit();
        auto d = Decal(car, "halves", Vector3(1.5f, 0, 0), engine::Quaternion::LookRotation(Vector3(-1, 0, 0), Vector3::up()));
        d->mirror = true;
        d->isText = isText;
        car->Decals = {d};
        car->Set(car->Snapshot().GetString(), 1.0f);
        const engine::RenderTexture& final = *car->decalableTextures[0]->final;
        auto right = [&](float z) { return TexelOf(final, Vector2((z + 1) / 4, 0.625f)); };
        auto left = [&](float z) { return TexelOf(final, Vector2(0.5f + (z + 1) / 4, 0.625f)); };
        ASSERT_GT(MaxDifference(right(0.25f), right(-0.25f)), 200);
        if (isText) {
            // Read from outside, each side shows the picture's left half on the viewer's left.
            EXPECT_EQ(MaxDifference(right(0.25f), left(-0.25f)), 0);
            EXPECT_EQ(MaxDifference(right(-0.25f), left(0.25f)), 0);
        } else {
            EXPECT_EQ(MaxDifference(right(0.25f), left(0.25f)), 0);
            EXPECT_EQ(MaxDifference(right(-0.25f), left(-0.25f)), 0);
        }
        engine::DestroyImmediate(car->gameObject());
    }
}

} // namespace
