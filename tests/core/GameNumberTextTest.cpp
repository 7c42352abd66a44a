/*
 * Checks the conversion between numbers and text: floats written with up to seven significant
 * digits, and parsers that accept outer spaces and a single sign but refuse other leftover
 * characters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameNumberText.h"

TEST(GameNumberTextTest, GeneralFormatWithSevenDigits) {
    // The exponent form starts at 1e7 and below 0.0001: 9999999 stays plain, while 0.00001234
    // becomes 1.234E-05.
    const std::vector<std::pair<float, std::string>> cases = {
        {1.0f / 3.0f, "0.3333333"}, {2.5f, "2.5"}, {0, "0"}, {-1, "-1"}, {1500, "1500"}, {9999999, "9999999"},
        {1e7f, "1E+07"}, {12345678, "1.234568E+07"}, {0.0001f, "0.0001"}, {0.00001234f, "1.234E-05"},
        {1e-6f, "1E-06"}, {3.4028235e38f, "3.402823E+38"}, {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"},
        {std::nanf(""), "NaN"}, {0.1f, "0.1"}, {123.456f, "123.456"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(GameNumberText::Float(value), text) << text;
}

TEST(GameNumberTextTest, ParsesBackWhatItWrites) {
    for (float v : {1.0f / 3.0f, 2.5f, -7.25f, 1e7f, 12345678.0f, 0.00001234f, 3.4e38f}) {
        float back = 0;
        ASSERT_TRUE(GameNumberText::ParseFloat(GameNumberText::Float(v), back)) << v;
        // Seven digits cannot hold every float, so the tolerance is relative. 12345678 is written
        // as 1.234568E+07 and comes back 2 too high, where about 12 is allowed.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-6f);
    }
    float f = 0;
    EXPECT_TRUE(GameNumberText::ParseFloat(" +1.5e2 ", f));
    EXPECT_EQ(f, 150.0f);
    for (const char* bad : {"", "abc", "1.5x", "0x10", "--1", "inf", "1,5"}) EXPECT_FALSE(GameNumberText::ParseFloat(bad, f)) << bad;
}

TEST(GameNumberTextTest, ParsesInts) {
    int v = 0;
    EXPECT_TRUE(GameNumberText::ParseInt("42", v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(GameNumberText::ParseInt(" -7 ", v));
    EXPECT_EQ(v, -7);
    EXPECT_TRUE(GameNumberText::ParseInt("+3", v));
    EXPECT_EQ(v, 3);
    // 2147483648 is one above the largest 32-bit int and must be refused, not wrapped.
    for (const char* bad : {"", "x", "1.0", "2147483648", "++1", "1 2", "0x1"}) EXPECT_FALSE(GameNumberText::ParseInt(bad, v)) << bad;
}
