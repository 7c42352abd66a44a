// The paintable car body with a mirrored image, a mirrored text and a paint-through decal,
// baked at 1024 x 1024, against a picture looked at and committed. BRIMHALT_WRITE_DECAL_GOLDEN=1
// writes the picture again.
#include <gtest/gtest.h>
#include "support/SourceDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "PaintFixture.h"
#include "content/PaintableCar.h"
#include "paint/TextureDecal.h"

namespace {

using engine::Color;
using engine::Vector3;

// Bakes a car body carrying three decals and compares the result, pixel by pixel, with a picture
// stored on disk. The decals are put on the car together and sent through its snapshot text by
// Set, and doBake must run before the baked texture is read. When the environment variable is set,
// the run overwrites the stored picture first and then compares against that new file.
const std::string kGolden = SourceDir() + "/tests/paint/golden/decal_bake.png";

// A letter "F" in dark blue on a clear ground: reading direction shows.
std::shared_ptr<engine::Texture2D> Letter() {
    auto t = std::make_shared<engine::Texture2D>(64, 32);
    std::vector<engine::Color32> px(64 * 32, engine::Color32(Color(0, 0, 0, 0)));
    // The upper corner is excluded: the stem covers columns 8 to 15 and rows 2 to 29. The top bar
    // has the higher rows, so row 0 is the bottom of the picture.
    auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) px[static_cast<std::size_t>(y) * 64 + x] = engine::Color32(Color(0.1f, 0.1f, 0.6f, 1));
    };
    fill(8, 2, 16, 30);    // stem
    fill(16, 22, 40, 30);  // top bar
    fill(16, 12, 32, 18);  // middle bar
    t->SetPixels32(px);
    return t;
}

class DecalBakeGoldenTest : public PaintFixture {};

TEST_F(DecalBakeGoldenTest, PaintableBodyMatchesTheGoldenPicture) {
    auto* car = MakeCar("Golden");
    content::AddPaintableBody(car->gameObject());
    const Color blocks[4] = {Color(1, 0, 0, 1), Color(0, 0.7f, 0, 1), Color(1, 0.8f, 0, 1), Color(0.2f, 0.2f, 0.2f, 1)};
    Picture("golden_blocks", Blocks(64, blocks));
    Picture("golden_letter", Letter());
    Picture("golden_veil", Solid(8, 8, Color(1, 1, 1, 0.6f)));
    const auto side = engine::Quaternion::LookRotation(Vector3(-1, 0, 0), Vector3::up());
    auto image = Decal(car, "golden_blocks", Vector3(1.4f, 0.575f, 0.9f), side, Vector3(0.5f, 0.5f, 1));
    image->mirror = true;
    auto text = Decal(car, "golden_letter", Vector3(1.4f, 0.575f, -0.9f), side, Vector3(0.8f, 0.4f, 1));
    text->mirror = true;
    text->isText = true;
    // This decal projects straight down, so up cannot be +y, which lies on the same line; +z takes
    // its place.
    auto veil = Decal(car, "golden_veil", Vector3(0, 1.4f, 0.4f),
                      engine::Quaternion::LookRotation(Vector3(0, -1, 0), Vector3(0, 0, 1)), Vector3(1.2f, 1.2f, 1.5f));
    veil->paintThrough = true;
    veil->colored = true;
    veil->color = Color(0.9f, 0.3f, 0.6f, 1);
    car->Decals = {image, text, veil};
    car->bodyColor = Color(0.6f, 0.8f, 1.0f, 1);
    car->Set(car->Snapshot().GetString(), 1.0f);
    ASSERT_EQ(car->decalableTextures.size(), 1u);
    car->doBake();
    const auto& baked = *car->decalableTextures[0]->baked;
    ASSERT_EQ(baked.width(), 1024);
    ASSERT_EQ(baked.height(), 1024);

    if (std::getenv("BRIMHALT_WRITE_DECAL_GOLDEN")) {
        const auto png = baked.EncodeToPNG();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is opened for reading below.
        std::ofstream(kGolden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::ifstream in(kGolden, std::ios::binary);
    ASSERT_TRUE(in) << kGolden;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Texture2D golden;
    ASSERT_TRUE(golden.LoadImage(bytes));
    ASSERT_EQ(golden.width(), 1024);
    std::size_t close = 0;
    int worst = 0;
    for (std::size_t i = 0; i < baked.pixels().size(); ++i) {
        const int d = MaxDifference(baked.pixels()[i], golden.pixels()[i]);
        worst = std::max(worst, d);
        if (d <= 2) ++close;
    }
    // A 1024 x 1024 bake has 1,048,576 pixels, so at most 1,048 may be off by more than 2, and the
    // next check caps those at 16.
    EXPECT_GE(static_cast<double>(close), 0.999 * static_cast<double>(baked.pixels().size()));
    EXPECT_LE(worst, 16);
}

} // namespace
