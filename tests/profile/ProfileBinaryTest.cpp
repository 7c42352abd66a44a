/*
 * Pins the byte layout the profile writer produces and the reader accepts. Numbers are compared
 * with hex text, strings go through the writer and then the reader, and bad input must leave the
 * reader failed with zero or empty results.
 */
#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "profile/ProfileBinary.h"

using profiletest::Hex;
using profiletest::ToHex;

TEST(ProfileBinaryTest, PrimitivesAreLittleEndian) {
    ProfileBinaryWriter w;
    w.WriteUInt16(0x1234);
    w.WriteInt16(-2);
    w.WriteInt32(-50);
    w.WriteFloat(0.8f);
    w.WriteDouble(1.0);
    w.WriteBool(true);
    EXPECT_EQ(ToHex(w.bytes()), "34 12 fe ff ce ff ff ff cd cc 4c 3f 00 00 00 00 00 00 f0 3f 01");
}

TEST(ProfileBinaryTest, StringLengthsUseSevenBitGroups) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // 200 is 1 x 128 + 72: the low seven bits (0x48) with the continuation bit give c8, then 01
    // follows.
    for (const Case& c : {Case{0, "00"}, Case{127, "7f"}, Case{128, "80 01"}, Case{200, "c8 01"}, Case{16384, "80 80 01"}}) {
        ProfileBinaryWriter w;
        w.WriteString(std::string(c.length, 'x'));
        const auto prefix = Hex(c.prefix);
        ASSERT_EQ(w.size(), prefix.size() + c.length);
        EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), w.bytes().begin())) << c.length;
        ProfileBinaryReader r(w.bytes());
        EXPECT_EQ(r.ReadString().size(), c.length);
        EXPECT_TRUE(r.ok() && r.AtEnd());
    }
}

TEST(ProfileBinaryTest, ReadsPastTheEndFailAndStayFailed) {
    const auto bytes = Hex("01 02 03");
    ProfileBinaryReader r(bytes);
    EXPECT_EQ(r.ReadUInt16(), 0x0201);
    // One byte is left and four are needed, so the read yields 0 and marks the reader failed.
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.ReadByte(), 0);   // the last byte is not handed out after a failure
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ProfileBinaryTest, MalformedLengthsFail) {
    // In turn: a fifth length byte that still announces another, a length of 0xFFFFFFFF, and five
    // characters announced with two present.
    for (const char* hex : {"ff ff ff ff ff 01", "ff ff ff ff 0f", "05 61 62"}) {
        const auto bytes = Hex(hex);
        ProfileBinaryReader r(bytes);
        EXPECT_EQ(r.ReadString(), "") << hex;
        EXPECT_FALSE(r.ok()) << hex;
    }
}
