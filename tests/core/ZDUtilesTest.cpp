/*
 * Checks the byte layout of a serialized colour array, the first part of a joined id, and Base64
 * of text. The colour tests compare exact bytes and lengths, so a change to the layout fails here
 * even if writing and reading still agree with each other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/LogCapture.h"
#include "core/ZDUtiles.h"

using engine::Color;

TEST(ZDUtilesTest, ColourArrayRoundTripsWithItsLayout) {
    const std::vector<Color> colours = {{1, 0, 0.5f, 1}, {0.25f, 0.75f, 0, 0.5f}};
    const auto bytes = ZDUtiles::Serialize(&colours);
    ASSERT_TRUE(bytes);
    // A 2-byte count and two colours of four 4-byte floats: 2 + 2 * 16 = 34.
    ASSERT_EQ(bytes->size(), 34u);
    const std::vector<std::uint8_t> head(bytes->begin(), bytes->begin() + 6);
    // Low byte first: 1.0f is 3F800000, so it is stored as 00 00 80 3F.
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0x02, 0x00, 0x00, 0x00, 0x80, 0x3F}));   // n = 2, red 1.0f
    const auto back = ZDUtiles::DeserializeColor(*bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ((*back)[i].r, colours[i].r);
        EXPECT_EQ((*back)[i].g, colours[i].g);
        EXPECT_EQ((*back)[i].b, colours[i].b);
        EXPECT_EQ((*back)[i].a, colours[i].a);
    }
    // Null gives no result, while an empty array gives a count of zero.
    EXPECT_FALSE(ZDUtiles::Serialize(nullptr));
    const std::vector<Color> none;
    EXPECT_EQ(*ZDUtiles::Serialize(&none), (std::vector<std::uint8_t>{0, 0}));
}

TEST(ZDUtilesTest, TruncatedColourArrayKeepsWhatWasRead) {
    const std::vector<Color> colours = {{1, 0.5f, 0.25f, 1}, {0.1f, 0.2f, 0.3f, 0.4f}};
    const auto bytes = *ZDUtiles::Serialize(&colours);
    // some tells whether a result is expected at all, whole how many colours fit completely into
    // length bytes.
    struct Case { std::size_t length; bool some; std::size_t whole; };
    // The count needs 2 bytes, so 0 and 1 give nothing. The first colour ends at byte 18 and the
    // second at 34, so 17 and 33 are each one byte short.
    const Case cases[] = {{0, false, 0}, {1, false, 0}, {2, true, 0}, {17, true, 0}, {18, true, 1}, {33, true, 1}};
    for (const auto& c : cases) {
        DebugLogCapture log;
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.length));
        const auto read = ZDUtiles::DeserializeColor(cut);
        ASSERT_EQ(read.has_value(), c.some) << c.length;
        if (!c.some) continue;
        ASSERT_EQ(read->size(), 2u);
        // Compares two truths: the first colour must match when it was whole and must differ when
        // it was cut.
        EXPECT_EQ((*read)[0] == colours[0], c.whole >= 1) << c.length;
        // Stays zero even at length 33, where 15 of its 16 bytes are there; a partly read colour
        // is not kept.
        EXPECT_TRUE((*read)[1] == Color(0, 0, 0, 0)) << c.length;
        ASSERT_EQ(log.Entries().size(), 1u) << c.length;
        EXPECT_EQ(log.Entries()[0].type, engine::LogType::Exception);
    }
}

TEST(ZDUtilesTest, FirstPartOfAnId) {
    // One separator splits the id, and the first part may be empty. With two separators the id
    // comes back whole and is logged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"abc", "abc"}, {"abc_#$_com.tavrosk.brimhalt", "abc"}, {"abc_#$_", "abc"}, {"_#$_x", ""},
        {"a_#$_b_#$_c", "a_#$_b_#$_c"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ZDUtiles::GetFirstPartId(in), out) << in;
    DebugLogCapture log;
    ZDUtiles::GetFirstPartId("a_#$_b_#$_c");
    EXPECT_TRUE(log.Has("??? = a_#$_b_#$_c"));
}

TEST(ZDUtilesTest, Base64OfText) {
    // The last input is one character of two UTF-8 bytes; it is the bytes that are encoded.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xC3\xA9", "w6k="},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ZDUtiles::ToBase64(in), out) << in;
}
