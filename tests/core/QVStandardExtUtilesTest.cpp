/*
 * Table-driven checks of the general helpers: word order, Hindi glyph order, rounding, the test
 * for translatable text, and small list functions. The helpers are called statically and no state
 * passes between tests. Non-ASCII input is written as UTF-16 units and turned into UTF-8 first,
 * because the helpers take byte strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/QVStandardExtUtiles.h"
#include "core/Utf16.h"

using QVStandardExt::UTILES;

namespace {
std::string Text(const std::u16string& units) { return Utf16::ToUtf8(units); }
}

TEST(QVStandardExtUtilesTest, FlipWordsKeepsEmptyPieces) {
    // The text is trimmed at its ends and then split at single spaces: " a b  c " gives a, b, an
    // empty piece and c. Reversed and joined again, the empty piece keeps the double space, as "c
    // b a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" a b  c ", "c  b a"}, {"", ""}, {"one", "one"}, {"\tfirst second\n", "second first"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UTILES::FlipWords(in), out) << '"' << in << '"';
}

TEST(QVStandardExtUtilesTest, HindiVowelSignMovesBeforeItsConsonant) {
    // The vowel sign U+093F is stored after its consonant but drawn before it. In U+0915 U+093F
    // U+0938 the first two swap places, while a sign that ends its word stays. Each word is
    // handled separately, and double spaces survive.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"\u0915\u093F", u"\u0915\u093F"},                       // two characters: unchanged
        {u"\u0915\u093F\u0938", u"\u093F\u0915\u0938"},
        {u"\u0905\u092D\u093F", u"\u0905\u092D\u093F"},           // sign at the end stays
        {u"\u0915\u093F\u0938 \u0915\u093F\u0938", u"\u093F\u0915\u0938 \u093F\u0915\u0938"},
        {u"a  b", u"a  b"},
        {u"", u""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(UTILES::fixHindiGlyph(Text(in)), Text(out));
        EXPECT_EQ(UTILES::ToHindi(Text(in)), Text(out));
    }
}

TEST(QVStandardExtUtilesTest, ToIntRoundsHalvesToEven) {
    // A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Other fractions go to the
    // nearest integer.
    const std::vector<std::pair<float, std::int32_t>> cases = {
        {-0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-2.6f, -3}, {0.49f, 0},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UTILES::ToInt(in), out) << in;
    EXPECT_EQ(UTILES::ToInt(std::nanf("")), std::numeric_limits<std::int32_t>::min());
    // What does not fit, NaN included, gives the smallest int, even when the input is large and
    // positive.
    EXPECT_EQ(UTILES::ToInt(1e20f), std::numeric_limits<std::int32_t>::min());
}

TEST(QVStandardExtUtilesTest, IsLocalizable) {
    EXPECT_FALSE(UTILES::IsLocalizable(""));
    // Digits and spaces alone are not worth translating. A single character from the tested Arabic
    // range, such as U+0628, makes a text with Latin letters fail as well.
    EXPECT_FALSE(UTILES::IsLocalizable("12 345"));
    EXPECT_TRUE(UTILES::IsLocalizable("Level 2"));
    EXPECT_TRUE(UTILES::IsLocalizable("GO"));
    EXPECT_FALSE(UTILES::IsLocalizable(Text(u"abc \u0628")));
    EXPECT_TRUE(UTILES::IsLocalizable(Text(u"abc \u064A")));   // yeh lies outside the range
}

TEST(QVStandardExtUtilesTest, ArraysAndTexts) {
    EXPECT_EQ(UTILES::toString(std::vector<int>{1, 2, 3}, ", "), "1, 2, 3");
    EXPECT_EQ(UTILES::toString(std::vector<std::string>{}, ","), "");
    // Floats are written in short form with up to seven significant digits here, and 2.5 gets no
    // padding zeros.
    EXPECT_EQ(UTILES::toString(std::vector<float>{2.5f, 1.0f / 3.0f}, " "), "2.5 0.3333333");
    EXPECT_EQ(UTILES::toString(std::vector<std::string>{"a", "b"}, "-"), "a-b");
    const std::vector<int> v = {4, 7, 7};
    // With duplicates the first position counts, here 1 and not 2.
    EXPECT_EQ(UTILES::IndexOf(v, 7), 1);
    EXPECT_EQ(UTILES::IndexOf(v, 9), -1);
    EXPECT_TRUE(UTILES::Find(v, 4));
    EXPECT_TRUE(UTILES::ValidIndex(v, 2));
    EXPECT_FALSE(UTILES::ValidIndex(v, 3));
    EXPECT_FALSE(UTILES::ValidIndex(v, -1));
    EXPECT_TRUE(UTILES::IsNullOrEmpty(""));
    EXPECT_TRUE(UTILES::NotNullOrEmpty("x"));
}
