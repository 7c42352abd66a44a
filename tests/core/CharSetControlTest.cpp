/*
 * Checks that Arabic text in logical order is turned into joined presentation forms in
 * left-to-right display order, and that the supporting table, cache and UTF-16 conversion behave.
 * Inputs and expected results are written as UTF-16 escapes, converted to UTF-8 for the shaper,
 * and compared as printed code points so that a mismatch is readable. The tests reach the shaper
 * through GCharSetControl(), so entries cached by one test may still be there in the next; cache
 * checks therefore compare counts taken within the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CharSetControl.h"
#include "core/QVStandardArabicUtiles.h"
#include "core/Utf16.h"

using QVStandardArabic::CharSetControl;

namespace {

// The shaper takes and returns UTF-8, while the cases are easier to check as UTF-16 escapes.
std::string Text(std::u16string units) { return Utf16::ToUtf8(units); }

// "U+0628 U+0020 a" style, so a failing case shows its code points.
std::string CodePoints(const std::string& utf8) {
    std::string out;
    // A 16-bit unit prints as at most "U+FFFF", seven bytes with the terminator.
    char buf[16];
    // The loop goes over UTF-16 units, so a character above U+FFFF would show as its two
    // surrogates.
    for (char16_t c : Utf16::FromUtf8(utf8)) {
        if (!out.empty()) out += ' ';
        // The range starts after the space, so a space prints as U+0020 and cannot be confused
        // with the separator.
        if (c >= 0x21 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

// The input is in logical (typing) order; the output is in display order from left to right, so
// the last Arabic letter of a word comes first.
struct ShapeCase {
    const char* name;
    std::u16string in;
    std::u16string out;
};

} // namespace

TEST(CharSetControlTest, ShapesTableOfCases) {
    // For beh, lam, alef the last two merge into the final ligature U+FEFC, beh takes its initial
    // form U+FE91, and the display order puts the ligature first. A parenthesis in Arabic text is
    // swapped for its partner as the order is reversed, so "(beh)" still reads as an opening and a
    // closing one. Runs of digits and Latin letters move as a block and keep their inner order.
    const std::vector<ShapeCase> cases = {
        {"isolated beh", u"\u0628", u"\uFE8F"},
        {"initial then final, shown final first", u"\u0628\u0628", u"\uFE90\uFE91"},
        {"medial between two", u"\u0628\u0628\u0628", u"\uFE90\uFE92\uFE91"},
        {"alef takes final after beh", u"\u0628\u0627", u"\uFE8E\uFE91"},
        {"alef does not join forward", u"\u0627\u0628", u"\uFE8F\uFE8D"},
        {"lam-alef alone", u"\u0644\u0627", u"\uFEFB"},
        {"lam-alef after a joining letter", u"\u0628\u0644\u0627", u"\uFEFC\uFE91"},
        {"diacritic breaks lam-alef", u"\u0644\u064E\u0627", u"\uFE8E\u064E\uFEDF"},
        {"diacritic keeps letters joined", u"\u0628\u064E\u0628", u"\uFE90\u064E\uFE91"},
        {"tatweel joins both sides", u"\u0628\u0640\u0628", u"\uFE90\u0640\uFE91"},
        {"Allah alone", u"\u0627\u0644\u0644\u0647", u"\uFDF2"},
        {"Allah before a joining letter is spelt out", u"\u0627\u0644\u0644\u0647\u0645",
         u"\uFEE2\uFEEC\uFEE0\uFEDF\uFE8D"},
        {"Allah after Latin letters", u"ab\u0627\u0644\u0644\u0647", u"\uFDF2ab"},
        {"Allah before a diacritic", u"\u0627\u0644\u0644\u0647\u064E", u"\u064E\uFDF2"},
        {"digits keep their order between words", u"\u0628\u062A 12 \u0633\u0645",
         u"\uFEE2\uFEB3 12 \uFE96\uFE91"},
        {"Latin word at the left", u"\u0628 abc", u"abc \uFE8F"},
        {"first logical word at the right", u"abc \u0628", u"\uFE8F abc"},
        {"Latin run after digits keeps order", u"\u0628 abc 12", u"abc 12 \uFE8F"},
        {"parentheses mirrored in Arabic context", u"(\u0628)", u"(\uFE8F)"},
        {"question mark and semicolon replaced", u"\u0628?;", u"\u061B\u061F\uFE8F"},
        {"English only comes back unchanged", u"Score (3:2)? ok; 1.5", u"Score (3:2)? ok; 1.5"},
        {"Persian peh joins", u"\u067E\u067E", u"\uFB57\uFB58"},
        {"Persian yeh isolated", u"\u06CC", u"\uFBFC"},
        {"isolated form in the table turns final", u"\u0628\uFB50", u"\uFB51\uFE91"},
        {"hamza stays itself", u"\u0621", u"\u0621"},
        {"two lines shaped apart, first first", u"\u0628\u0628\n\u0628 x", u"\uFE90\uFE91\nx \uFE8F"},
        {"empty lines keep their breaks", u"\u0628\n\n\u0628", u"\uFE8F\n\n\uFE8F"},
        {"empty text", u"", u""},
    };
    for (const auto& c : cases) {
        const auto result = CharSetControl::GCharSetControl().Shape(Text(c.in));
        EXPECT_EQ(CodePoints(result.convStr), CodePoints(Text(c.out))) << c.name;
        // The result also carries the untouched input, which must not pick up the shaped forms.
        EXPECT_EQ(result.orginalStr, Text(c.in)) << c.name;
    }
}

TEST(CharSetControlTest, SegmentsCountInputCharacters) {
    const auto result = CharSetControl::GCharSetControl().Shape(Text(u"ab \u0644\u0627"));
    // The segments are indexed directly below, so a wrong count has to end the test here.
    ASSERT_EQ(result.strIndexs.size(), 3u);
    EXPECT_EQ(result.strIndexs[0].str, Text(u"\uFEFB"));
    // Segments are listed in display order but refer back to the input. In "ab", space, lam, alef,
    // the ligature stands for two input characters starting at index 3, so it is the first segment
    // with size 2 and position 3.
    EXPECT_EQ(result.strIndexs[0].orginalSize, 2);
    EXPECT_EQ(result.strIndexs[0].strPos, 3);
    EXPECT_FALSE(result.strIndexs[0].leftToRight);
    EXPECT_EQ(result.strIndexs[2].str, "ab");
    EXPECT_TRUE(result.strIndexs[2].leftToRight);
}

TEST(CharSetControlTest, TableKeepsItsOrderAndForms) {
    const auto& table = CharSetControl::GCharSetControl().CharSet();
    ASSERT_EQ(table.size(), 119u);
    // Looks an entry up by its single-unit key and returns the first match, which matters where a
    // character is listed twice. A missing key throws, which gtest reports as a failure of this
    // test.
    auto find = [&](char16_t c) -> const CharSetControl::ArCharSet& {
        for (const auto& e : table)
            if (e.sChar == std::u16string(1, c)) return e;
        throw std::runtime_error("missing");
    };
    EXPECT_EQ(find(0x064A).rlChar, 0xFEF4);     // last of the Forms-B block
    EXPECT_EQ(find(0x06BE).rlChar, 0xFBAD);     // last of the Forms-A run
    EXPECT_EQ(find(0xFBA0).rChar, 0xFBA1);      // the first of its two entries wins
    EXPECT_EQ(find(0x0031).nChar, u'1');
    // The replacement for a bracket is its mirror image, which is what keeps brackets facing the
    // right way after reordering.
    EXPECT_EQ(find(u'(').nChar, u')');
    // A diacritic has no replacement form here, yet the shaping cases above show that it still
    // appears in the output unchanged.
    EXPECT_EQ(find(0x064E).nChar, 0);
    EXPECT_TRUE(CharSetControl::ComparEnum(48, CharSetControl::numbers));
    EXPECT_FALSE(CharSetControl::ComparEnum(CharSetControl::RightLinked, 6));
}

TEST(CharSetControlTest, CacheReturnsTheSameResultAndStaysBounded) {
    auto& shaper = CharSetControl::GCharSetControl();
    const std::string word = Text(u"\u0643\u062A\u0627\u0628 cached");
    const std::string first = QVStandardArabic::UTILES::ToArabic(word);
    // The count is taken after the first call, so it already includes this word; the repeated call
    // must then be answered without adding an entry.
    const std::size_t count = shaper.CachedCount();
    EXPECT_EQ(QVStandardArabic::UTILES::ToArabic(word), first);
    EXPECT_EQ(shaper.CachedCount(), count);
    // The utility function and a direct Shape call must agree on the same input.
    EXPECT_EQ(first, shaper.Shape(word).convStr);

    // The running number makes each text a different cache key, so ten more distinct texts than
    // the limit are pushed through.
    for (std::size_t i = 0; i < CharSetControl::kCacheCapacity + 10; ++i)
        shaper.FixArabicSymbols(Text(u"\u0628 ") + std::to_string(i));
    // The count has to end exactly at the limit, not merely below it.
    EXPECT_EQ(shaper.CachedCount(), CharSetControl::kCacheCapacity);
}

// The range runs from U+0627 to U+0649, so hamza (U+0621) just below it and yeh (U+064A) just
// above it do not count by themselves. One letter inside the range is enough, wherever it stands
// in the text.
TEST(CharSetControlTest, IsArabicCountsAlefToAlefMaksura) {
    EXPECT_FALSE(QVStandardArabic::UTILES::IsArabic(""));
    EXPECT_FALSE(QVStandardArabic::UTILES::IsArabic(Text(u"\u064A")));
    EXPECT_FALSE(QVStandardArabic::UTILES::IsArabic(Text(u"\u0621 abc")));
    EXPECT_TRUE(QVStandardArabic::UTILES::IsArabic(Text(u"x\u0627")));
    EXPECT_TRUE(QVStandardArabic::UTILES::IsArabic(Text(u"\u0649")));
}

TEST(Utf16Test, RoundTripsAndReplacesMalformedBytes) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";   // a, é, €, 😀
    const std::u16string units = Utf16::FromUtf8(text);
    // The emoji U+1F600 needs a surrogate pair: subtracting 0x10000 leaves 0xF600, whose upper ten
    // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
    EXPECT_EQ(units, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16::ToUtf8(units), text);
    EXPECT_EQ(Utf16::FromUtf8("\xFF" "a\xC3"), (std::u16string{0xFFFD, u'a', 0xFFFD}));
    // These three bytes would encode the surrogate U+D800, which UTF-8 forbids, and each byte is
    // replaced separately.
    EXPECT_EQ(Utf16::FromUtf8("\xED\xA0\x80"), (std::u16string{0xFFFD, 0xFFFD, 0xFFFD}));
    // A high surrogate with no low one after it becomes U+FFFD, and the unit that follows it is
    // kept.
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{0xD800, u'b'}), "\xEF\xBF\xBD" "b");
}
