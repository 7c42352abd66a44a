// Primitives, texts and failure rules of the shared byte reader and writer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/BinaryIO.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each row pairs one write with the matching read and the exact bytes expected between them.
// Comparing the bytes matters because a writer and reader sharing the same wrong byte order would
// still round-trip.
TEST(BinaryIO, PrimitivesAreLittleEndianAndReadBack) {
    struct Case {
        const char* name;
        std::function<void(BinaryWriter&)> write;
        std::function<bool(BinaryReader&)> readsBack;
        Bytes bytes;
    };
    // The byte lists hold the lowest byte first: -50 as a 32-bit two's complement value is
    // 0xFFFFFFCE, so it is written CE FF FF FF, and 0.8f has the bit pattern 0x3F4CCCCD, written
    // CD CC 4C 3F.
    const Case cases[] = {
        {"uint16", [](BinaryWriter& w) { w.WriteUInt16(0xBEEF); }, [](BinaryReader& r) { return r.ReadUInt16() == 0xBEEF; },
         {0xEF, 0xBE}},
        {"int16", [](BinaryWriter& w) { w.WriteInt16(-2); }, [](BinaryReader& r) { return r.ReadInt16() == -2; },
         {0xFE, 0xFF}},
        {"int32", [](BinaryWriter& w) { w.WriteInt32(-50); }, [](BinaryReader& r) { return r.ReadInt32() == -50; },
         {0xCE, 0xFF, 0xFF, 0xFF}},
        {"int64", [](BinaryWriter& w) { w.WriteInt64(0x0102030405060708LL); },
         [](BinaryReader& r) { return r.ReadInt64() == 0x0102030405060708LL; },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"single 1", [](BinaryWriter& w) { w.WriteSingle(1.0f); }, [](BinaryReader& r) { return r.ReadSingle() == 1.0f; },
         {0x00, 0x00, 0x80, 0x3F}},
        {"single 0.8", [](BinaryWriter& w) { w.WriteSingle(0.8f); }, [](BinaryReader& r) { return r.ReadSingle() == 0.8f; },
         {0xCD, 0xCC, 0x4C, 0x3F}},
        {"double -2", [](BinaryWriter& w) { w.WriteDouble(-2.0); }, [](BinaryReader& r) { return r.ReadDouble() == -2.0; },
         {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"double 1", [](BinaryWriter& w) { w.WriteDouble(1.0); }, [](BinaryReader& r) { return r.ReadDouble() == 1.0; },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"bool", [](BinaryWriter& w) { w.WriteBool(true); }, [](BinaryReader& r) { return r.ReadBool(); }, {0x01}},
    };
    for (const Case& c : cases) {
        BinaryWriter w;
        c.write(w);
        EXPECT_EQ(w.Data(), c.bytes) << c.name;
        BinaryReader r(w.Data());
        EXPECT_TRUE(c.readsBack(r)) << c.name;
        // AtEnd shows that the read took exactly as many bytes as the write produced; a reader of
        // the wrong width could otherwise still return the right value.
        EXPECT_TRUE(r.ok() && r.AtEnd()) << c.name;
    }
}

TEST(BinaryIO, AnyNonZeroByteReadsAsTrue) {
    const Bytes bytes = {0x00, 0x01, 0x02, 0xFF};
    // The four reads below consume one byte each, in order, so only the leading 0x00 gives false.
    BinaryReader r(bytes);
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
    EXPECT_TRUE(r.ReadBool());
}

TEST(BinaryIO, StringLengthPrefixIsSevenBitEncoded) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Each prefix byte carries seven bits, low group first, and its high bit says that another
    // byte follows. 200 is 1 * 128 + 72, so it becomes 0x48 with the high bit set, 0xC8, and then
    // 0x01. The lengths 127 and 128 sit on either side of the step from one byte to two, and 16384
    // is the first to need three.
    for (const auto& c : {Case{0, {0x00}}, Case{1, {0x01}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}},
                          Case{200, {0xC8, 0x01}}, Case{16384, {0x80, 0x80, 0x01}}}) {
        BinaryWriter w;
        w.WriteString(std::string(c.length, 'a'));
        // This has to stop the test on a mismatch, because the next check builds an iterator range
        // of prefix length and would run past the end of a shorter buffer.
        ASSERT_EQ(w.Size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(w.Data().begin(), w.Data().begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        BinaryReader r(w.Data());
        EXPECT_EQ(r.ReadString(), std::string(c.length, 'a')) << c.length;
        EXPECT_TRUE(r.ok() && r.AtEnd()) << c.length;
        EXPECT_EQ(r.remaining(), 0u) << c.length;
    }
}

TEST(BinaryIO, NonAsciiTextRoundTripsAsUtf8) {
    const std::string text = "Zoë · سيارة · 車 🚗";
    BinaryWriter w;
    w.WriteString(text);
    // The comparison with a single byte works only while the text stays below 128 bytes; here 17
    // code points take 30 bytes.
    EXPECT_EQ(w.Data()[0], text.size());   // a byte length, not a character count
    BinaryReader r(w.Data());
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_TRUE(r.ok());
}

TEST(BinaryIO, InvalidUtf8IsReplacedSoItWritesBackAsUtf8) {
    const Bytes bytes = {0x05, 'a', 0xFF, 0xC3, 'b', 0xED};   // stray, truncated, and a cut sequence
    BinaryReader r(bytes);
    const std::string text = r.ReadString();
    // Malformed text is repaired rather than treated as a failed read, so the reader stays usable.
    EXPECT_TRUE(r.ok());
    // Each bad byte becomes U+FFFD, the bytes EF BF BD, while the valid 'b' after the cut C3
    // sequence is kept. The literal is split before "b" because the hex escape would otherwise
    // take it as another digit.
    EXPECT_EQ(text, "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(BinaryIO, ReadingPastTheEndFailsOnceAndReadsNothing) {
    const Bytes bytes = {0x01, 0x02, 0x03};
    BinaryReader r(bytes);
    EXPECT_EQ(r.ReadUInt16(), 0x0201);
    // Four bytes are needed and only one is left, so the result is zero and the position stays at
    // 2 instead of moving part of the way.
    EXPECT_EQ(r.ReadInt32(), 0);
    EXPECT_FALSE(r.ok());
    const std::string first = r.error();
    EXPECT_EQ(r.ReadByte(), 0);   // a later read gets nothing, not the byte left
    EXPECT_EQ(r.position(), 2u);
    // Once a read has failed, nothing counts as remaining, even though one byte was never
    // consumed.
    EXPECT_EQ(r.remaining(), 0u);
    // The message of the first failure is kept, so the error still points at the read that went
    // wrong.
    EXPECT_EQ(r.error(), first);

    // A failure sticks to its reader, so the ReadBytes case needs a fresh one.
    BinaryReader bytesReader(bytes);
    EXPECT_TRUE(bytesReader.ReadBytes(4).empty());   // more than is left reads nothing
    EXPECT_FALSE(bytesReader.ok());
    EXPECT_EQ(bytesReader.position(), 0u);
}

TEST(BinaryIO, MalformedLengthsFailBeforeAllocating) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The fifth prefix byte is shifted by 28 bits: 0x08 gives 2^31, one more than a signed 32-bit
    // length can hold, and 0x10 gives 2^32. Prefixes with a sixth byte are refused too, as five
    // groups of seven bits already cover 32 bits. The remaining rows have a valid length with too
    // little data behind it, or a prefix that ends while its high bit still promises more.
    for (const auto& c : {Case{"2^31", {0x80, 0x80, 0x80, 0x80, 0x08}}, Case{"2^32-1", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
                          Case{"2^32", {0x80, 0x80, 0x80, 0x80, 0x10}},
                          Case{"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
                          Case{"six bytes, all set", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
                          Case{"beyond the bytes left", {0x04, 'a', 'b', 'c'}}, Case{"five of two", {0x05, 'a', 'b'}},
                          Case{"cut prefix", {0x80}}}) {
        BinaryReader r(c.bytes);
        // An empty string is also what a genuine zero length returns, so callers must look at ok()
        // to tell the two apart.
        EXPECT_EQ(r.ReadString(), "") << c.name;
        EXPECT_FALSE(r.ok()) << c.name;
    }
    const Bytes tooLarge = {0x80, 0x80, 0x80, 0x80, 0x10};
    BinaryReader r(tooLarge);
    EXPECT_EQ(r.Read7BitEncodedInt(), 0);   // not the low 32 bits
    // Zero is a valid value as well, so the failed state is what marks the overflow.
    EXPECT_FALSE(r.ok());
}

TEST(BinaryIO, CountsAreCheckedAgainstTheBytesLeft) {
    const Bytes three = {1, 2, 3};
    BinaryReader r(three);
    // The count times the item size must fit the bytes left: 3 * 1 fits in three bytes, while 2 *
    // 2 needs four and is refused.
    EXPECT_TRUE(r.CheckCount(3, 1, "item"));
    EXPECT_FALSE(r.CheckCount(2, 2, "item"));
    const Bytes none;
    BinaryReader negative(none);
    // With no bytes left, -1 * 1 would still pass a plain "not more than is left" comparison, so
    // negative counts need their own refusal.
    EXPECT_FALSE(negative.CheckCount(-1, 1, "item"));
}

} // namespace
