/*
 * Encodes room messages into frames, reads them back and checks that broken input is refused. A
 * frame is a four-byte little-endian payload length, an operation byte, a two-byte field count and
 * then the fields, each a kind byte followed by its value. Whole frames go through a
 * RoomFrameReader, which is fed bytes and then asked for messages; the corruption test calls
 * DecodeRoomPayload directly and so skips the length. EveryKind supplies the sample message that
 * several tests share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/RoomWire.h"

using namespace platform;

namespace {

// Field positions matter to the callers: the round-trip test reads field 2 as the int32 -2. The
// array holds another array and the table holds a null, so nesting and empty values are covered
// too.
RoomMessage EveryKind() {
    PropertyTable table{{std::string("GameTime"), std::int32_t{120}}, {std::string("n"), std::monostate{}}};
    return RoomMessage{RoomOp::Call,
                       {std::monostate{}, std::string("hé"), std::int32_t{-2}, std::uint8_t{200}, true, 1.5, -0.25f,
                        std::int64_t{-1} << 40, std::vector<std::uint8_t>{0, 255}, std::int16_t{-3},
                        RoomVector{1, 2, 3}, RoomRotation{0, 0, 0, 1}, ActorRef{7},
                        RoomArray{std::int32_t{1}, RoomArray{std::string("x")}}, table}};
}

// Writes the high nibble first, so the byte 26 becomes "1a" and the result compares directly with
// the golden text.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

// True only when the frame gives a message and leaves nothing buffered, so a reader that stops
// short of the frame's end fails here as well.
bool DecodeFrame(const std::vector<std::uint8_t>& frame, RoomMessage& out, std::string& error) {
    RoomFrameReader reader;
    reader.Feed(frame.data(), frame.size());
    auto r = reader.Next(out);
    error = reader.error();
    return r == RoomFrameReader::Result::Message && reader.Buffered() == 0;
}

TEST(RoomWireTest, EveryKindRoundTripsWithItsKind) {
    const RoomMessage m = EveryKind();
    RoomMessage back;
    std::string error;
    ASSERT_TRUE(DecodeFrame(EncodeRoomFrame(m), back, error)) << error;
    EXPECT_EQ(back, m);
    EXPECT_EQ(back.fields[2].v.index(), KindOf<std::int32_t>());
    // Asking for an int64 at the int32 field gives the fallback 9, not -2 widened.
    EXPECT_EQ(back.At<std::int64_t>(2, 9), 9) << "an int32 never reads as int64";
}

TEST(RoomWireTest, GoldenBytes) {
    const RoomMessage m{RoomOp::SetProperties,
                        {std::int32_t{0}, PropertyTable{{std::string("k"), std::int32_t{120}}}, std::uint8_t{1}}};
    // The length 0x1a is 26 and leaves out its own four bytes: 3 for operation and count, 5 for
    // the int32, 5 for the table's kind and count, 6 for the key, 5 for its value and 2 for the
    // byte.
    EXPECT_EQ(Hex(EncodeRoomFrame(m)),
              "1a000000"            // payload length
              "080300"              // SetProperties, 3 fields
              "0200000000"          // int32 0
              "0e01000000"          // table of 1
              "01010000006b"        // "k"
              "0278000000"          // int32 120
              "0301");              // byte 1
}

TEST(RoomWireTest, FramesSplitAnywhereAndBackToBack) {
    std::vector<std::uint8_t> stream;
    AppendRoomFrame(EveryKind(), stream);
    AppendRoomFrame(RoomMessage{RoomOp::Ping, {std::int32_t{5}}}, stream);
    // The cuts move on by 7 from 0, where the first Feed brings no bytes at all.
    for (std::size_t cut = 0; cut <= stream.size(); cut += 7) {
        RoomFrameReader reader;
        std::vector<RoomMessage> got;
        RoomMessage m;
        auto drain = [&] {
            while (reader.Next(m) == RoomFrameReader::Result::Message) got.push_back(m);
        };
        // Draining between the two feeds makes the reader meet an incomplete frame; it must keep
        // those bytes and go on when the rest arrives.
        reader.Feed(stream.data(), cut);
        drain();
        reader.Feed(stream.data() + cut, stream.size() - cut);
        drain();
        ASSERT_EQ(got.size(), 2u) << cut;
        EXPECT_EQ(got[1].At<std::int32_t>(0), 5);
    }
}

TEST(RoomWireTest, BadFramesAreRefused) {
    const auto good = EncodeRoomFrame(EveryKind());
    // Takes the frame by value, so good stays whole for the truncation check at the end.
    auto withLength = [](std::vector<std::uint8_t> f, std::uint32_t n) {
        for (int i = 0; i < 4; ++i) f[i] = static_cast<std::uint8_t>(n >> (8 * i));
        return f;
    };
    // One field made of twelve arrays, each holding the next, with a null in the innermost. That
    // is 7 + 60 + 1 = 68 bytes, so withLength later writes 64.
    std::vector<std::uint8_t> deep = {0, 0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 12; ++i) deep.insert(deep.end(), {13, 1, 0, 0, 0});
    deep.push_back(0);
    // Apart from the first two cases, the stated length matches the bytes that follow, so the
    // reader has a complete payload and must refuse its content. The string case states 8 bytes
    // and holds 8, but its string claims 0x7fffffff.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> frame;
    } cases[] = {
        {"zero length", {0, 0, 0, 0}},
        {"over the limit", withLength(good, kMaxRoomFrame + 1)},
        {"field count past the end", {3, 0, 0, 0, 1, 0xff, 0xff}},
        {"string past the end", {8, 0, 0, 0, 1, 1, 0, 1, 0xff, 0xff, 0xff, 0x7f}},
        {"array count past the end", {8, 0, 0, 0, 1, 1, 0, 13, 0, 0, 0, 1}},
        {"unknown kind", {4, 0, 0, 0, 1, 1, 0, 99}},
        {"bool not 0 or 1", {5, 0, 0, 0, 1, 1, 0, 4, 2}},
        {"bytes after the fields", {5, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"table with an array value", {18, 0, 0, 0, 1, 1, 0, 14, 1, 0, 0, 0, 1, 0, 0, 0, 0, 13, 0, 0, 0, 0}},
        {"nested too deep", withLength(deep, static_cast<std::uint32_t>(deep.size() - 4))},
    };
    for (const auto& c : cases) {
        RoomMessage m;
        std::string error;
        RoomFrameReader reader;
        reader.Feed(c.frame.data(), c.frame.size());
        EXPECT_EQ(reader.Next(m), RoomFrameReader::Result::Bad) << c.name;
        EXPECT_FALSE(reader.error().empty()) << c.name;
        EXPECT_EQ(reader.Next(m), RoomFrameReader::Result::Bad) << c.name << ": a broken stream stays broken";
    }
    // A truncated frame waits for more.
    RoomFrameReader reader;
    RoomMessage m;
    reader.Feed(good.data(), good.size() - 1);
    EXPECT_EQ(reader.Next(m), RoomFrameReader::Result::NeedMore);
}

// A table's frame bytes, entries given raw so that keys may repeat: int keys, int values.
std::vector<std::uint8_t> IntTableFrame(const std::vector<std::pair<std::int32_t, std::int32_t>>& entries,
                                        std::uint32_t count) {
    // The four zeros hold the length's place until the entries are written; 14 is the table kind.
    std::vector<std::uint8_t> f = {0, 0, 0, 0, static_cast<std::uint8_t>(RoomOp::Call), 1, 0, 14};
    auto u32 = [&f](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(count);
    for (const auto& [k, v] : entries) {
        // The 2 marks an int32, so an entry takes ten bytes. Three entries make a frame of 42
        // bytes whose length reads 38.
        f.push_back(2), u32(static_cast<std::uint32_t>(k));
        f.push_back(2), u32(static_cast<std::uint32_t>(v));
    }
    const auto size = static_cast<std::uint32_t>(f.size() - 4);
    for (int i = 0; i < 4; ++i) f[i] = static_cast<std::uint8_t>(size >> (8 * i));
    return f;
}

// Tables of every size up to the limit read as Set one entry after another would make them
// (a repeated key keeps its first place and its last value; NaN keys never merge); one
// entry more is refused before any entry is read.
TEST(RoomWireTest, TablesReadAsSetMakesThemUpToTheEntryLimit) {
    for (std::size_t n : {std::size_t{3}, std::size_t{40}, kMaxRoomTableEntries}) {
        std::vector<std::pair<std::int32_t, std::int32_t>> raw;
        PropertyTable expected;
        std::mt19937 random(static_cast<unsigned>(n));
        for (std::size_t i = 0; i < n; ++i) {
            // Keys run from 0 to n / 2, fewer values than entries, so repeats are certain: three
            // entries share the keys 0 and 1. The value i shows which write came last.
            const auto key = static_cast<std::int32_t>(random() % (n / 2 + 1));
            raw.emplace_back(key, static_cast<std::int32_t>(i));
            expected.Set(key, static_cast<std::int32_t>(i));
        }
        RoomMessage m;
        std::string error;
        ASSERT_TRUE(DecodeFrame(IntTableFrame(raw, static_cast<std::uint32_t>(n)), m, error)) << n << ": " << error;
        EXPECT_EQ(m.TableAt(0), expected) << n;
    }
    PropertyTable nans;
    for (std::int32_t i = 0; i < 40; ++i) {
        if (i % 2) nans.Append(std::nan(""), i);
        else nans.Append(std::int32_t{i % 4}, i);
    }
    nans.MergeDuplicateKeys();
    EXPECT_EQ(nans.Count(), 22u) << "20 NaN keys and the int keys 0 and 2";

    // These entries all have the key 1 and would merge into one, so the refusal shows that the
    // limit applies to the stated count, not to the merged size.
    std::vector<std::pair<std::int32_t, std::int32_t>> over(kMaxRoomTableEntries + 1, {1, 1});
    RoomMessage m;
    std::string error;
    EXPECT_FALSE(DecodeFrame(IntTableFrame(over, static_cast<std::uint32_t>(over.size())), m, error));
    EXPECT_NE(error.find("beyond the limit"), std::string::npos) << error;
}

TEST(RoomWireTest, CorruptedBytesNeverCrashAndWhatDecodesReencodes) {
    const auto good = EncodeRoomFrame(EveryKind());
    std::mt19937 random(3);
    for (int round = 0; round < 3000; ++round) {
        auto f = good;
        const int flips = 1 + round % 4;
        // The index starts at 4, so the damage lands in the payload. The new byte may equal the
        // old one, so a round can leave the frame unchanged.
        for (int i = 0; i < flips; ++i) f[4 + random() % (f.size() - 4)] = static_cast<std::uint8_t>(random());
        RoomMessage m;
        std::string error;
        // A refusal is a fine outcome; a message that does decode must survive another trip.
        if (DecodeRoomPayload(f.data() + 4, f.size() - 4, m, error)) {
            RoomMessage again;
            auto re = EncodeRoomFrame(m);
            ASSERT_TRUE(DecodeRoomPayload(re.data() + 4, re.size() - 4, again, error));
            EXPECT_EQ(EncodeRoomFrame(again), re);   // bytes: a NaN never equals itself
        }
    }
}

} // namespace
