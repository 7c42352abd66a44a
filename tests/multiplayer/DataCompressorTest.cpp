// Byte quantisation and packing of unit values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "multiplayer/DataCompressor.h"

namespace {

// Encoding multiplies by 255 and truncates: 0.999 gives 254.745 and so 254. Outside 0 to 1 nothing
// is clamped, only the low byte is kept: 1.5 gives 382, and 382 - 256 = 126. Signed values are
// first moved from -1..1 to 0..1, so 0 gives 127.5, stored as 127, and comes back as -1/255.
TEST(DataCompressorTest, UnsignedAndSignedExamples) {
    struct Case {
        float value;
        bool isSigned;
        int byte;
        float decoded;
    };
    const Case cases[] = {
        {0.0f, false, 0, 0.0f},
        {1.0f, false, 255, 1.0f},
        {0.999f, false, 254, 254.0f / 255.0f},
        {0.5f, false, 127, 127.0f / 255.0f},
        {1.5f, false, 126, 126.0f / 255.0f},    // 382 wraps
        {-0.1f, false, 231, 231.0f / 255.0f},   // -25 wraps
        {-1.0f, true, 0, -1.0f},
        {1.0f, true, 255, 1.0f},
        {0.0f, true, 127, 127.0f / 255.0f * 2.0f - 1.0f},
    };
    for (const Case& c : cases) {
        const std::uint8_t b = c.isSigned ? DataCompressor::CompressS(c.value) : DataCompressor::Compress(c.value);
        EXPECT_EQ(b, c.byte) << c.value;
        const float back = c.isSigned ? DataCompressor::DecompressSFloat(b) : DataCompressor::DecompressFloat(b);
        EXPECT_EQ(back, c.decoded) << c.value;
    }
    EXPECT_NEAR(DataCompressor::DecompressSFloat(127), -0.0039216f, 1e-7f);
}

// Zero has no exact signed byte, so x, y and z each become 127 (0x7F) and decode slightly
// negative, while w = 1 becomes 0xFF and is exact. The hex value also fixes the byte order, with w
// lowest.
TEST(DataCompressorTest, IdentityRotationPacksTo7F7F7FFF) {
    const std::int32_t packed = DataCompressor::Compress(engine::Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(static_cast<std::uint32_t>(packed), 0x7F7F7FFFu);
    const engine::Quaternion q = DataCompressor::DecompressQuaternion(packed);
    EXPECT_NEAR(q.x, -0.0039216f, 1e-7f);
    EXPECT_NEAR(q.y, -0.0039216f, 1e-7f);
    EXPECT_NEAR(q.z, -0.0039216f, 1e-7f);
    EXPECT_EQ(q.w, 1.0f);
}

// x = 0.5 is stored as 191 (0xBF) in the top byte, which sets the sign bit of the 32-bit integer.
// Unpacking must not let that sign spread into the other components. The tolerance is one signed
// step, 2/255.
TEST(DataCompressorTest, HighFirstByteGivesANegativeIntegerThatStillUnpacks) {
    const engine::Quaternion in(0.5f, -0.25f, 0.0f, 0.75f);
    const std::int32_t packed = DataCompressor::Compress(in);
    EXPECT_LT(packed, 0);
    const engine::Quaternion out = DataCompressor::DecompressQuaternion(packed);
    EXPECT_NEAR(out.x, in.x, 2.0f / 255.0f);
    EXPECT_NEAR(out.y, in.y, 2.0f / 255.0f);
    EXPECT_NEAR(out.w, in.w, 2.0f / 255.0f);
}

// The first byte runs through 0 to 255 in fives, so positive and negative integers are both
// covered. The inner lists hold the edges where a sign extension or a wrong mask would show.
TEST(DataCompressorTest, MakeIntAndDecodeFromIntAreInverse) {
    for (int a = 0; a < 256; a += 5) {
        for (int b = 0; b < 256; b += 7) {
            for (int c : {0, 1, 127, 128, 254, 255}) {
                for (int d : {0, 3, 128, 255}) {
                    const std::int32_t packed = DataCompressor::MakeInt(
                        static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                        static_cast<std::uint8_t>(d));
                    std::uint8_t ra, rb, rc, rd;
                    DataCompressor::DecodeFromInt(packed, ra, rb, rc, rd);
                    ASSERT_EQ(ra, a);
                    ASSERT_EQ(rb, b);
                    ASSERT_EQ(rc, c);
                    ASSERT_EQ(rd, d);
                }
            }
        }
    }
    // The round trip alone would also pass with the bytes in another order; this pins the first
    // argument to the highest byte.
    EXPECT_EQ(static_cast<std::uint32_t>(DataCompressor::MakeInt(0x12, 0x34, 0x56, 0x78)), 0x12345678u);
}

TEST(DataCompressorTest, VectorIgnoresTheLowByte) {
    const std::int32_t packed = DataCompressor::Compress(engine::Vector3(1.0f, -1.0f, 0.5f));
    EXPECT_EQ(packed & 0xFF, 0);
    const engine::Vector3 a = DataCompressor::DecompressVector(packed);
    // The same integer with a filled low byte must decode to the same vector, since only the upper
    // three bytes carry x, y and z.
    const engine::Vector3 b = DataCompressor::DecompressVector(packed | 0xAB);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.y, -1.0f);
}

// Truncation only ever rounds down, so a decoded value lies at or below its input by less than one
// step: 0.5 returns as 127/255, about 0.002 lower. The signed range is twice as wide, hence its
// step of 2/255. The tolerance absorbs float rounding.
TEST(DataCompressorTest, InRangeValuesDecodeWithinOneStepBelow) {
    const float tolerance = 1e-6f;
    for (int i = 0; i <= 10000; ++i) {
        const float u = static_cast<float>(i) / 10000.0f;
        const float du = DataCompressor::DecompressFloat(DataCompressor::Compress(u));
        EXPECT_LE(du, u + tolerance) << u;
        EXPECT_GT(du, u - 1.0f / 255.0f - tolerance) << u;

        const float s = u * 2.0f - 1.0f;
        const float ds = DataCompressor::DecompressSFloat(DataCompressor::CompressS(s));
        EXPECT_LE(ds, s + tolerance) << s;
        EXPECT_GT(ds, s - 2.0f / 255.0f - tolerance) << s;
    }
}

// Converting NaN or an out-of-range float straight to an integer is undefined in C++, so these
// inputs need a fixed result of their own. The loop only requires that the calls return.
TEST(DataCompressorTest, NaNAndHugeValuesAreDefined) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {nan, inf, -inf, 1e20f, -1e20f, 3e9f}) {
        (void)DataCompressor::Compress(v);
        (void)DataCompressor::CompressS(v);
    }
    EXPECT_EQ(DataCompressor::Compress(nan), 0);
    EXPECT_EQ(DataCompressor::CompressS(inf), 0);
    // Beyond 32 bits the low byte of the 64-bit truncation is kept: 3e9 x 255 is a whole
    // float multiple of 256.
    EXPECT_EQ(DataCompressor::Compress(3e9f), 0);
    EXPECT_EQ(DataCompressor::Compress(2.0f), 254);   // 510 wraps
}

TEST(DataCompressorTest, DecodingAndPackingAgainLosesAStepOnLowSignedBytes) {
    // Why records keep the integers they read: decode-and-repack is not the identity.
    int lower = 0;
    // Decoding can land a hair under the exact value, and truncation then drops to the byte below.
    // At most one step may be lost per pass, and at least one byte of this range must show the
    // loss.
    for (int b = 1; b <= 63; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const int again = DataCompressor::CompressS(DataCompressor::DecompressSFloat(byte));
        EXPECT_GE(again, b - 1);
        lower += again == b - 1 ? 1 : 0;
    }
    EXPECT_GT(lower, 0);
}

} // namespace
