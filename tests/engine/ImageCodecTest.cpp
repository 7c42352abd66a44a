/*
 * Sends generated pictures through the PNG and JPEG encoders and back, and checks which input
 * Decode turns down. PNG must return the same bytes, while JPEG is held to a tolerance. Refused
 * input gives an empty result and a logged error, which LogCapture lets the tests read. The last
 * test goes through Texture2D, whose rows run from the bottom while a Picture's run from the top.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// Red grows by column, green by row and blue by both, so swapped channels or shifted rows show up
// in a comparison.
Picture Gradient(int w, int h, bool alpha) {
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // The divisor is kept at 1 or more, so a picture one pixel wide doesn't divide by
            // zero. With w = 37, column 1 gives 255 / 36 = 7 and column 36 gives 255.
            px[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            px[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
            // Wraps past 255: at x = 99, y = 49 the sum gives 296, stored as 40.
            px[2] = static_cast<std::uint8_t>((x + y) * 2);
            px[3] = alpha ? static_cast<std::uint8_t>(255 - x) : 255;
        }
    return p;
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel) {
    Picture in = Gradient(37, 21, true);
    auto bytes = ImageCodec::EncodePNG(in);
    ASSERT_GT(bytes.size(), 8u);
    auto out = ImageCodec::Decode(bytes, ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 37);
    EXPECT_EQ(out->height, 21);
    EXPECT_EQ(out->rgba, in.rgba);
}

TEST(ImageCodecTest, JpegRoundTripStaysWithinTolerance) {
    Picture in = Gradient(64, 48, false);
    auto bytes = ImageCodec::EncodeJPG(in, 90);
    auto out = ImageCodec::Decode(bytes, ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->rgba.size(), in.rgba.size());
    int worst = 0;
    long total = 0;
    for (std::size_t i = 0; i < in.rgba.size(); ++i) {
        int d = std::abs(int(in.rgba[i]) - int(out->rgba[i]));
        worst = std::max(worst, d);
        total += d;
    }
    // The worst byte may be off by 24, but the mean must stay under 3, so larger errors have to be
    // rare.
    EXPECT_LE(worst, 24);
    EXPECT_LT(static_cast<double>(total) / in.rgba.size(), 3.0);
    // JPEG carries no alpha, so decoding must fill it in as opaque.
    for (std::size_t i = 3; i < out->rgba.size(); i += 4) EXPECT_EQ(out->rgba[i], 255);
}

TEST(ImageCodecTest, PictureOverTheLimitReadsAsNoneWithAnError) {
    LogCapture log;
    for (auto bytes : {ImageCodec::EncodePNG(Gradient(100, 50, true)), ImageCodec::EncodeJPG(Gradient(100, 50, false))}) {
        log.Clear();
        // 100 by 50 is 5000 pixels: a limit of 4999 refuses it and 5000 lets it through, so the
        // limit is inclusive and counts pixels, not bytes.
        EXPECT_FALSE(ImageCodec::Decode(bytes, 4999));
        EXPECT_TRUE(log.Contains("over the limit")) << "for a picture of " << bytes.size() << " bytes";
        EXPECT_TRUE(ImageCodec::Decode(bytes, 5000));
    }
}

TEST(ImageCodecTest, TruncatedOrGarbledPicturesReadAsNoneWithAnError) {
    LogCapture log;
    auto png = ImageCodec::EncodePNG(Gradient(40, 40, true));
    auto jpg = ImageCodec::EncodeJPG(Gradient(40, 40, false));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases{
        {"png half", {png.begin(), png.begin() + png.size() / 2}},
        {"png header only", {png.begin(), png.begin() + 16}},
        {"jpeg half", {jpg.begin(), jpg.begin() + jpg.size() / 2}},
        {"jpeg header only", {jpg.begin(), jpg.begin() + 4}},
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    auto corrupt = png;
    // Bytes 40 to 59 lie past the PNG's signature and header chunk, 33 bytes together, so the size
    // still reads well and the damage is met later.
    for (std::size_t i = 40; i < 60 && i < corrupt.size(); ++i) corrupt[i] ^= 0x5A;
    cases.push_back({"png corrupted", corrupt});
    for (auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(ImageCodec::Decode(c.bytes, ImageCodec::kDefaultMaxPixels)) << c.what;
        // Exactly one error for each picture; the log is cleared before each case.
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.what;
    }
}

TEST(ImageCodecTest, TextureLoadsAndEncodesWithRowsFromTheBottom) {
    Picture in = Gradient(4, 3, true);
    auto bytes = ImageCodec::EncodePNG(in);
    Texture2D tex(2, 2);
    ASSERT_TRUE(tex.LoadImage(bytes));
    EXPECT_EQ(tex.width(), 4);
    EXPECT_EQ(tex.height(), 3);
    // The file's first row is the texture's top row.
    Color32 top = tex.GetPixels32()[2 * 4 + 1];
    // Index 2 * 4 + 1 is column 1 of the last of three rows, and byte 4 starts column 1 of the
    // file's first row. Both should hold red 85 and green 0; the bottom row would have green 255.
    EXPECT_EQ(top.r, in.rgba[4]);
    EXPECT_EQ(top.g, in.rgba[5]);
    auto again = ImageCodec::Decode(tex.EncodeToPNG(), ImageCodec::kDefaultMaxPixels);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, in.rgba);
}

} // namespace
