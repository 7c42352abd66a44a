#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "support/AllocationProbe.h"
#include "support/LogCapture.h"
#include "core/Base64Bytes.h"
#include "core/Crc32.h"
#include "core/IconPicture.h"
#include "core/PngCodec.h"
#include "core/QVStandardExtUtiles.h"

using engine::Color32;
using QVStandardExt::UTILES;

namespace {

std::string PictureText(int textWidth, int textHeight, const IconPicture& picture) {
    return std::to_string(textWidth) + "imageW" + std::to_string(textHeight) + "imageH" +
           Base64Bytes::Encode(picture.EncodeToPNG());
}

// A PNG whose header claims width x height over almost no picture data.
std::vector<std::uint8_t> ClaimingPng(std::uint32_t width, std::uint32_t height) {
    IconPicture tiny(1, 1);
    std::vector<std::uint8_t> png = tiny.EncodeToPNG();
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    const std::uint32_t crc = Crc32::Compute(std::span<const std::uint8_t>(png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

} // namespace

TEST(TextureTextFormTest, OpaquePictureRoundTripsAsRgb) {
    IconPicture picture(2, 1);
    picture.SetPixel(0, 0, Color32(255, 0, 0, 255));
    picture.SetPixel(1, 0, Color32(10, 200, 30, 128));   // alpha is not kept
    const std::string text = UTILES::getStringData(picture);
    EXPECT_EQ(text.rfind("2imageW1imageH", 0), 0u);
    IconPicture back(1, 1);
    ASSERT_TRUE(UTILES::setFromStringData(back, text));
    EXPECT_EQ(back.width(), 2);
    EXPECT_EQ(back.height(), 1);
    EXPECT_EQ(back.format(), IconPicture::Format::RGB24);
    EXPECT_EQ(back.GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(back.GetPixel(1, 0), Color32(10, 200, 30, 255));
}

TEST(TextureTextFormTest, SizesComeFromThePicture) {
    IconPicture wide(64, 32);
    wide.SetPixel(63, 31, Color32(1, 2, 3, 255));
    IconPicture read(1, 1);
    ASSERT_TRUE(UTILES::setFromStringData(read, PictureText(64, 32, wide)));
    EXPECT_EQ(read.width(), 64);
    EXPECT_EQ(read.height(), 32);
    EXPECT_EQ(read.GetPixel(63, 31), Color32(1, 2, 3, 255));
    IconPicture other(1, 1);
    ASSERT_TRUE(UTILES::setFromStringData(other, PictureText(64, 64, wide)));   // the PNG's own size wins
    EXPECT_EQ(other.height(), 32);
}

TEST(TextureTextFormTest, BadTextsAreLoggedAndKeepThePicture) {
    IconPicture good(1, 1);
    const std::string png64 = Base64Bytes::Encode(good.EncodeToPNG());
    const std::string notPng = Base64Bytes::Encode(std::vector<std::uint8_t>{'n', 'o', 't', 'p', 'n', 'g'});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty data"},
        {"1imageH" + png64, "no image width in data"},
        {"1imageW" + png64, "no image height in data"},
        {"xximageW1imageH" + png64, "bad image size in data"},
        {"1imageW1.5imageH" + png64, "bad image size in data"},
        {"1imageH1imageW" + png64, "bad image size in data"},
        {"1imageW1imageH" + png64.substr(1), "bad Base64 image data"},
        {"1imageW1imageH!!!!", "bad Base64 image data"},
        {"1imageW1imageH" + notPng, "image data does not decode : not a PNG file"},
        {"0imageW1imageH" + png64, "image size 0x1 in data is outside 1..4096"},
    };
    for (const auto& [text, message] : cases) {
        IconPicture kept(3, 3);
        kept.SetPixel(1, 1, Color32(9, 9, 9, 9));
        DebugLogCapture log;
        EXPECT_FALSE(UTILES::setFromStringData(kept, text)) << text;
        EXPECT_TRUE(log.Has(message)) << text;
        EXPECT_EQ(log.Entries().at(0).type, engine::LogType::Error);
        EXPECT_EQ(kept.width(), 3);
        EXPECT_EQ(kept.GetPixel(1, 1), Color32(9, 9, 9, 9));
    }
}

TEST(TextureTextFormTest, HugeSizesAllocateNothing) {
    IconPicture small(1, 1);
    DebugLogCapture log;
    {
        AllocationProbe probe;
        EXPECT_FALSE(UTILES::setFromStringData(small, PictureText(100000, 100000, small)));
        EXPECT_LT(probe.Largest(), 64u * 1024);
    }
    {
        AllocationProbe probe;   // a header claiming the largest picture over no data
        const std::string text = "1imageW1imageH" + Base64Bytes::Encode(ClaimingPng(4096, 4096));
        EXPECT_FALSE(UTILES::setFromStringData(small, text));
        EXPECT_LT(probe.Largest(), 256u * 1024);
    }
    const std::string over = "1imageW1imageH" + Base64Bytes::Encode(ClaimingPng(5000, 1));
    EXPECT_FALSE(UTILES::setFromStringData(small, over));
    EXPECT_TRUE(log.Has("image data does not decode : picture size outside 1..4096"));
    EXPECT_EQ(small.width(), 1);
}

TEST(TextureTextFormTest, PngCodecReadsFilteredRowsAndRefusesDamage) {
    // 3x4 RGB with rows filtered Sub, Paeth, Average and Up, built by hand.
    const std::vector<std::uint8_t> rows = {
        1, 10, 20, 30, 30, 30, 30, 30, 30, 30,
        4, 5, 5, 5, 5, 5, 5, 5, 5, 5,
        3, 13, 18, 23, 18, 18, 18, 18, 18, 18,
        2, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    };
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(data.size() >> (24 - 8 * i)));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const std::uint32_t crc = Crc32::Compute(std::span<const std::uint8_t>(png.data() + start, png.size() - start));
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
    };
    chunk("IHDR", {0, 0, 0, 3, 0, 0, 0, 4, 8, 2, 0, 0, 0});
    chunk("tEXt", {'a', 0, 'b'});   // ancillary: skipped
    chunk("IDAT", packed);
    chunk("IEND", {});

    std::string error;
    const auto read = PngCodec::Decode(png, 4096, error);
    ASSERT_TRUE(read) << error;
    const std::vector<int> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 15, 25, 35, 45, 55, 65, 75, 85, 95,
                                       20, 30, 40, 50, 60, 70, 80, 90, 100, 21, 31, 41, 51, 61, 71, 81, 91, 101};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(read->pixels[i / 3 * 4 + i % 3], expected[i]) << i;
        ASSERT_EQ(read->pixels[i / 3 * 4 + 3], 255);
    }

    std::vector<std::uint8_t> damaged = png;
    damaged[damaged.size() - 20] ^= 0xFF;   // inside the picture data: its checksum no longer holds
    EXPECT_FALSE(PngCodec::Decode(damaged, 4096, error));
    EXPECT_EQ(error, "chunk checksum does not match");
    damaged.resize(30);
    EXPECT_FALSE(PngCodec::Decode(damaged, 4096, error));
    EXPECT_EQ(error, "chunk runs past the end");
    EXPECT_FALSE(PngCodec::Decode(png, 2, error));
    EXPECT_EQ(error, "picture size outside 1..2");
}

TEST(TextureTextFormTest, Base64IsStrict) {
    EXPECT_EQ(Base64Bytes::Encode(std::vector<std::uint8_t>{'f', 'o'}), "Zm8=");
    EXPECT_EQ(*Base64Bytes::Decode("Zm8="), (std::vector<std::uint8_t>{'f', 'o'}));
    EXPECT_EQ(*Base64Bytes::Decode(""), std::vector<std::uint8_t>{});
    for (const char* bad : {"Zm8", "Zm=8", "Z===", "Zm8=Zm8=", "Zm 8"}) EXPECT_FALSE(Base64Bytes::Decode(bad)) << bad;
}
