/*
 * Turns pictures into a text form (width, "imageW", height, "imageH", then the image bytes in
 * Base64) and back, checking what survives the trip and what is refused. The helpers build such
 * texts from a texture or from PNG bytes put together by hand, so the size in the text and the
 * size in the image header can be made to disagree. The tests pass the texts to setFromStringData
 * and then look at the target texture, the captured log or the largest allocation. A refused text
 * has to leave the target as it was.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "support/AllocationProbe.h"
#include "support/LogCapture.h"
#include "core/Base64Bytes.h"
#include "core/Crc32.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/ImageCodec.h"
#include "engine/render/Texture2D.h"

using engine::Color32;
using engine::Texture2D;
using engine::TextureFormat;
using QVStandardExt::UTILES;

namespace {

// Pixels lie row by row, so (63, 31) in a 64-wide texture is element 31 * 64 + 63 = 2047. An x
// past the width can land in a later row; at() throws only past the end of the whole array.
Color32 At(const Texture2D& texture, int x, int y) {
    return texture.pixels().at(static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width()) +
                               static_cast<std::size_t>(x));
}

// The vector is a copy of the pixels, so the change reaches the texture only through SetPixels32.
void Put(Texture2D& texture, int x, int y, Color32 c) {
    std::vector<Color32> pixels = texture.GetPixels32();
    pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width()) + static_cast<std::size_t>(x)) = c;
    texture.SetPixels32(pixels);
}

// The stated size is independent of the PNG, which lets a test write a text that disagrees with
// its own picture.
std::string TextOf(int textWidth, int textHeight, const std::vector<std::uint8_t>& png) {
    return std::to_string(textWidth) + "imageW" + std::to_string(textHeight) + "imageH" + Base64Bytes::Encode(png);
}

std::string PictureText(int textWidth, int textHeight, const Texture2D& picture) {
    return TextOf(textWidth, textHeight, picture.EncodeToPNG());
}

// A PNG whose header claims width x height over the data of a single pixel.
std::vector<std::uint8_t> ClaimingPng(std::uint32_t width, std::uint32_t height) {
    Texture2D tiny(1, 1);
    std::vector<std::uint8_t> png = tiny.EncodeToPNG();
    // The 8-byte signature and the IHDR length and type come first, so the width starts at byte 16
    // and the height at byte 20, high byte first: 5000 is written as 00 00 13 88.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The IHDR checksum covers the 4 type bytes and 13 data bytes from byte 12 and is stored at
    // 29. With a stale one the picture could be refused for its checksum instead of its size.
    const std::uint32_t crc = Crc32::Compute(std::span<const std::uint8_t>(png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// 3x4 RGB without alpha, rows filtered Sub, Paeth, Average and Up, as other encoders write.
std::vector<std::uint8_t> HandMadeRgbPng() {
    // Each row is a filter number and nine bytes that are added to a prediction. Red of the first
    // two pixels: Sub gives 10, then 30 + 10 = 40; Paeth predicts from above, 5 + 10 = 15 and 5 +
    // 40 = 45; Average gives 13 + 15 / 2 = 20, then 18 + (20 + 45) / 2 = 50, both halves rounded
    // down; Up gives 20 + 1 = 21.
    const std::vector<std::uint8_t> rows = {
        1, 10, 20, 30, 30, 30, 30, 30, 30, 30,
        4, 5, 5, 5, 5, 5, 5, 5, 5, 5,
        3, 13, 18, 23, 18, 18, 18, 18, 18, 18,
        2, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    };
    // compressBound is the worst case; compress2 replaces packedSize with the real length, and the
    // buffer is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(data.size() >> (24 - 8 * i)));
        // Taken after the length is written, because a chunk's checksum covers its type and data
        // but not its length.
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const std::uint32_t crc = Crc32::Compute(std::span<const std::uint8_t>(png.data() + start, png.size() - start));
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
    };
    // Width 3, height 4, 8 bits a channel, colour type 2 (RGB), then the standard compression and
    // filter methods and no interlacing.
    chunk("IHDR", {0, 0, 0, 3, 0, 0, 0, 4, 8, 2, 0, 0, 0});
    chunk("tEXt", {'a', 0, 'b'});   // ancillary: skipped
    chunk("IDAT", packed);
    chunk("IEND", {});
    return png;
}

} // namespace

// The target starts as 1x1, so its size and format must both be replaced by the read. The second
// pixel goes in with alpha 128 and comes back with 255.
TEST(TextureTextFormTest, OpaquePictureRoundTripsAsRgb) {
    Texture2D picture(2, 1);
    Put(picture, 0, 0, Color32(255, 0, 0, 255));
    Put(picture, 1, 0, Color32(10, 200, 30, 128));   // alpha is not kept
    const std::string text = UTILES::getStringData(picture);
    // rfind with position 0 matches only at the start, so this is a prefix check.
    EXPECT_EQ(text.rfind("2imageW1imageH", 0), 0u);
    Texture2D back(1, 1);
    ASSERT_TRUE(UTILES::setFromStringData(back, text));
    EXPECT_EQ(back.width(), 2);
    EXPECT_EQ(back.height(), 1);
    EXPECT_EQ(back.format(), TextureFormat::RGB24);
    EXPECT_EQ(back.mipmapCount(), 1);
    EXPECT_EQ(At(back, 0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(At(back, 1, 0), Color32(10, 200, 30, 255));
}

// Opposite corners are marked so that a wrong row width or a flipped picture would show.
TEST(TextureTextFormTest, SizesComeFromThePicture) {
    Texture2D wide(64, 32);
    Put(wide, 63, 31, Color32(1, 2, 3, 255));
    Put(wide, 0, 0, Color32(4, 5, 6, 255));
    Texture2D read(1, 1);
    ASSERT_TRUE(UTILES::setFromStringData(read, PictureText(64, 32, wide)));
    EXPECT_EQ(read.width(), 64);
    EXPECT_EQ(read.height(), 32);
    EXPECT_EQ(At(read, 63, 31), Color32(1, 2, 3, 255));
    EXPECT_EQ(At(read, 0, 0), Color32(4, 5, 6, 255));
    Texture2D other(1, 1);
    ASSERT_TRUE(UTILES::setFromStringData(other, PictureText(64, 64, wide)));   // the PNG's own size wins
    EXPECT_EQ(other.height(), 32);
}

// The expected values are the unfiltered rows, top row first, three channels a pixel.
TEST(TextureTextFormTest, ReadsFilteredRgbRowsFromTheTop) {
    Texture2D read(1, 1);
    ASSERT_TRUE(UTILES::setFromStringData(read, TextOf(3, 4, HandMadeRgbPng())));
    ASSERT_EQ(read.width(), 3);
    ASSERT_EQ(read.height(), 4);
    const std::vector<int> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 15, 25, 35, 45, 55, 65, 75, 85, 95,
                                       20, 30, 40, 50, 60, 70, 80, 90, 100, 21, 31, 41, 51, 61, 71, 81, 91, 101};
    for (int row = 0; row < 4; ++row) {   // the first PNG row is the texture's top row
        for (int x = 0; x < 3; ++x) {
            // For row 1, x 2 the offset is (1 * 3 + 2) * 3 = 15, giving 75, 85, 95, which is
            // looked up at texture row 3 - 1 = 2.
            const int* rgb = expected.data() + (row * 3 + x) * 3;
            EXPECT_EQ(At(read, x, 3 - row), Color32(rgb[0], rgb[1], rgb[2], 255)) << row << "," << x;
        }
    }
}

TEST(TextureTextFormTest, BadTextsAreLoggedAndKeepThePicture) {
    Texture2D good(1, 1);
    const std::vector<std::uint8_t> png = good.EncodeToPNG();
    const std::string png64 = Base64Bytes::Encode(png);
    const std::string notPng = Base64Bytes::Encode(std::vector<std::uint8_t>{'n', 'o', 't', 'p', 'n', 'g'});
    std::vector<std::uint8_t> damaged = HandMadeRgbPng();
    // The file ends with 12 bytes of IEND and, before them, the 4-byte IDAT checksum, so 20 from
    // the end is the first byte of the checksum that closes the zlib stream.
    damaged[damaged.size() - 20] ^= 0xFF;   // inside the picture data: its checksum no longer holds
    // The header data ends at byte 29, so 30 bytes stop inside the IHDR checksum.
    const std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 30);
    // With both markers present but swapped, the complaint is about the size, not a missing
    // marker. Dropping one Base64 character leaves a length that is no multiple of four. The last
    // case holds a good PNG: the size in the text is range-checked even though the PNG's own size
    // is the one used.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty data"},
        {"1imageH" + png64, "no image width in data"},
        {"1imageW" + png64, "no image height in data"},
        {"xximageW1imageH" + png64, "bad image size in data"},
        {"1imageW1.5imageH" + png64, "bad image size in data"},
        {"1imageH1imageW" + png64, "bad image size in data"},
        {"1imageW1imageH" + png64.substr(1), "bad Base64 image data"},
        {"1imageW1imageH!!!!", "bad Base64 image data"},
        {"1imageW1imageH" + notPng, "image data does not decode"},
        {TextOf(3, 4, damaged), "image data does not decode"},
        {TextOf(1, 1, truncated), "image data does not decode"},
        {"0imageW1imageH" + png64, "image size 0x1 in data is outside 1..4096"},
    };
    for (const auto& [text, message] : cases) {
        // A new texture for each case, with one odd pixel whose alpha is also 9, so a partial
        // write in any case would show.
        Texture2D kept(3, 3);
        Put(kept, 1, 1, Color32(9, 9, 9, 9));
        DebugLogCapture log;
        EXPECT_FALSE(UTILES::setFromStringData(kept, text)) << text;
        EXPECT_TRUE(log.Has(message)) << text;
        EXPECT_EQ(log.Entries().at(0).type, engine::LogType::Error);
        EXPECT_EQ(kept.width(), 3);
        EXPECT_EQ(kept.format(), TextureFormat::RGBA32);
        EXPECT_EQ(At(kept, 1, 1), Color32(9, 9, 9, 9));
    }
}

// Refusal has to come before memory is taken for the claimed size, so each block measures the
// largest single allocation while the text is built and read.
TEST(TextureTextFormTest, SizesBeyondTheLimitAllocateNothing) {
    Texture2D small(1, 1);
    DebugLogCapture log;
    {
        AllocationProbe probe;
        // The text claims 100000 x 100000 over a 1x1 picture, so the numbers in the text alone
        // must be enough to refuse it.
        EXPECT_FALSE(UTILES::setFromStringData(small, PictureText(100000, 100000, small)));
        EXPECT_LT(probe.Largest(), 64u * 1024);
    }
    {
        AllocationProbe probe;   // a header claiming more pixels than the limit
        // At four bytes a pixel, 5000 x 5000 would be 100,000,000 bytes, far over the 256 KiB
        // allowed here.
        EXPECT_FALSE(UTILES::setFromStringData(small, TextOf(1, 1, ClaimingPng(5000, 5000))));
        EXPECT_LT(probe.Largest(), 256u * 1024);
    }
    {
        AllocationProbe probe;   // the largest picture claimed over no data: at most the limit's own buffer
        EXPECT_FALSE(UTILES::setFromStringData(small, TextOf(1, 1, ClaimingPng(4096, 4096))));
        // 4096 * 4096 * 4 is 67,108,864 bytes. This size is within the limit, so its buffer may be
        // allocated before the missing data makes the read fail.
        EXPECT_LE(probe.Largest(), 4096u * 4096u * 4u);
    }
    EXPECT_EQ(small.width(), 1);
    EXPECT_EQ(small.height(), 1);
}

// 5000 x 1 is few pixels, so it is the side and not the area that is refused. The text says 1x1,
// which passes its own check and leaves the refusal to the picture.
TEST(TextureTextFormTest, PictureSidesAreLimitedLikeTheText) {
    engine::Picture strip;
    strip.width = 5000;
    strip.height = 1;
    strip.rgba.assign(5000u * 4u, 255);
    Texture2D kept(1, 1);
    DebugLogCapture log;
    EXPECT_FALSE(UTILES::setFromStringData(kept, TextOf(1, 1, engine::ImageCodec::EncodePNG(strip))));
    EXPECT_TRUE(log.Has("image data does not decode : picture of 5000x1 is outside 1..4096"));
    EXPECT_EQ(kept.width(), 1);
}

// Two bytes, 66 6F, split into the six-bit groups 25, 38 and 60, which are Z, m and 8, and one =
// fills the group of four. Empty text decodes to an empty array, which is a result and not a
// failure.
TEST(TextureTextFormTest, Base64IsStrict) {
    EXPECT_EQ(Base64Bytes::Encode(std::vector<std::uint8_t>{'f', 'o'}), "Zm8=");
    EXPECT_EQ(*Base64Bytes::Decode("Zm8="), (std::vector<std::uint8_t>{'f', 'o'}));
    EXPECT_EQ(*Base64Bytes::Decode(""), std::vector<std::uint8_t>{});
    // In order: padding missing, padding before data, too much padding, data after padding, and a
    // space inside.
    for (const char* bad : {"Zm8", "Zm=8", "Z===", "Zm8=Zm8=", "Zm 8"}) EXPECT_FALSE(Base64Bytes::Decode(bad)) << bad;
}
