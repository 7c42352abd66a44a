// Texts and primitives of the record encoding.
#include <gtest/gtest.h>

#include "replay/BinaryIO.h"
#include "replay/GameSessionUtil.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both the std::string and the literal form are written, which gives two single zero bytes: a
// length of 0 and nothing after it.
TEST(BinaryIO, EmptyTextIsOneZeroByte) {
    BinaryWriter w;
    GameSessionUtil::WriteString(w, std::string());
    GameSessionUtil::WriteString(w, "");
    EXPECT_EQ(w.Data(), (Bytes{0x00, 0x00}));
}

TEST(BinaryIO, LengthPrefixIsSevenBitEncoded) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Seven bits go into each byte, lowest first, and the top bit says that another byte follows.
    // 200 is 1 * 128 + 72: 72 with the top bit set is 0xC8, then 0x01. 127 is the last length in
    // one byte and 16384, which is 2^14, the first that needs three.
    for (const auto& c : {Case{1, {0x01}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{200, {0xC8, 0x01}},
                          Case{16384, {0x80, 0x80, 0x01}}}) {
        BinaryWriter w;
        GameSessionUtil::WriteString(w, std::string(c.length, 'a'));
        ASSERT_EQ(w.Size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(w.Data().begin(), w.Data().begin() + static_cast<long>(c.prefix.size())), c.prefix);
        BinaryReader r(w.Data());
        EXPECT_EQ(r.ReadString(), std::string(c.length, 'a'));
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.remaining(), 0u);
    }
}

TEST(BinaryIO, NonAsciiTextRoundTripsAsUtf8) {
    const std::string text = "Zoë · سيارة · 車 🚗";
    BinaryWriter w;
    GameSessionUtil::WriteString(w, text);
    EXPECT_EQ(w.Data()[0], text.size());   // a byte length, not a character count
    BinaryReader r(w.Data());
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_TRUE(r.ok());
}

TEST(BinaryIO, InvalidUtf8IsReplacedSoItWritesBackAsUtf8) {
    // The first byte is the length 5. 0xFF can start nothing, 0xC3 is followed by a letter where a
    // continuation byte is needed, and 0xED is cut off by the end. Each becomes one replacement
    // character, and the b after 0xC3 is kept.
    const Bytes bytes = {0x05, 'a', 0xFF, 0xC3, 'b', 0xED};   // stray, truncated, and a cut sequence
    BinaryReader r(bytes);
    const std::string text = r.ReadString();
    EXPECT_TRUE(r.ok());
    // The literal is split before b, since a hex escape would otherwise take the letter as one
    // more digit.
    EXPECT_EQ(text, "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(BinaryIO, ReadingPastTheEndFailsOnceAndReadsNothing) {
    const Bytes bytes = {0x01, 0x02, 0x03};
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadUInt16(), 0x0201);
    // Four bytes are needed and one is left, so nothing is consumed: the position stays at 2 and
    // the first error text is kept by later reads.
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_FALSE(r.ok());
    const std::string first = r.error();
    EXPECT_EQ(r.ReadByte(), 0);   // a later read gets nothing, not the byte left
    EXPECT_EQ(r.position(), 2u);
    EXPECT_EQ(r.error(), first);
}

TEST(BinaryIO, LengthsAreCheckedBeforeAllocating) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // In the first two the fifth byte adds bits 28 and up: 0x08 shifted by 28 is 2^31, more than a
    // signed length can hold. A 32-bit length needs at most five bytes, so a sixth is refused. The
    // fourth promises 4 bytes where 3 remain.
    for (const auto& c : {Case{"2^31", {0x80, 0x80, 0x80, 0x80, 0x08}}, Case{"2^32-1", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
                          Case{"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
                          Case{"beyond the bytes left", {0x04, 'a', 'b', 'c'}}, Case{"cut prefix", {0x80}}}) {
        BinaryReader r(c.bytes);
        EXPECT_EQ(r.ReadString(), "") << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
    }
    const Bytes three = {1, 2, 3};
    BinaryReader r(three);
    // The count times the size of one item must fit in what is left: 3 * 1 fits in three bytes, 2
    // * 2 does not. A negative count fails whatever is left.
    EXPECT_TRUE(r.CheckCount(3, 1, "item"));
    EXPECT_FALSE(r.CheckCount(2, 2, "item"));
    const Bytes none;
    BinaryReader negative(none);
    EXPECT_FALSE(negative.CheckCount(-1, 1, "item"));
}

TEST(BinaryIO, PrimitivesAreLittleEndian) {
    BinaryWriter w;
    w.WriteUInt16(0xBEEF);
    w.WriteInt32(-2);
    w.WriteInt64(0x0102030405060708LL);
    w.WriteSingle(1.0f);
    w.WriteDouble(-2.0);
    w.WriteBool(true);
    // The lowest byte comes first, so -2 is FE FF FF FF. 1.0f is 0x3F800000 and ends in 80 3F;
    // -2.0 is 0xC0 followed by seven zero bytes, so its C0 comes last.
    const Bytes expected = {0xEF, 0xBE, 0xFE, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02,
                            0x01, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0x01};
    EXPECT_EQ(w.Data(), expected);
    BinaryReader r(w.Data());
    EXPECT_EQ(r.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadInt64(), 0x0102030405060708LL);
    EXPECT_EQ(r.ReadSingle(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), -2.0);
    EXPECT_TRUE(r.ReadBool());
}

// The writer puts out 1 for true, but the reader takes whatever is not 0.
TEST(BinaryIO, AnyNonZeroByteReadsAsTrue) {
    const Bytes bytes = {0x00, 0x01, 0x02, 0xFF};
    BinaryReader r(bytes);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
}

} // namespace
