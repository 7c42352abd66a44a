/*
 * Fixes how numbers turn into text and back, digit for digit. Formatting is checked for float,
 * double and integers, general and fixed, and parsing for the accepted spellings, the range limits
 * and what is left in the output on failure. The calls without an explicit locale use one shared
 * running locale, which the fixture puts back after each test. Most tests walk a table of inputs
 * and expected results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/NumberText.h"

using engine::NumberLocale;
using engine::NumberText;

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();
// The smallest normal positive float, not the most negative one; the next constant is the smallest
// subnormal.
constexpr float kFloatMin = std::numeric_limits<float>::min();
constexpr float kFloatTiny = std::numeric_limits<float>::denorm_min();
constexpr float kInf = std::numeric_limits<float>::infinity();

class NumberTextTest : public ::testing::Test {
protected:
    // The running locale outlives a test, so it is reset here even if a check ended the test
    // early; otherwise later tests would see commas.
    void TearDown() override { NumberText::SetLocale(NumberLocale::Invariant()); }
};

// Plain == is wrong for these tests twice over: it calls NaN unequal to itself and -0 equal to 0.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

TEST_F(NumberTextTest, FloatGeneralFormatAndParseBack) {
    // value, its text, the float that text reads back as
    struct Case { float value; const char* text; float parsed; };
    // Text keeps seven significant digits, so some values, such as 1/3 and 12345678, read back as
    // a slightly different float. Exponent form starts at 1E+07 and below 0.0001: 9999999 and
    // 0.0001 are still written plainly. Negative zero loses its sign.
    const Case cases[] = {
        {1.0f / 3.0f, "0.3333333", 0.3333333f},
        {2.5f, "2.5", 2.5f},
        {100.0f, "100", 100.0f},
        {1e7f, "1E+07", 1e7f},
        {1e-5f, "1E-05", 1e-5f},
        {0.0001f, "0.0001", 0.0001f},
        {-0.0004f, "-0.0004", -0.0004f},
        {0.1f, "0.1", 0.1f},
        {9999999.0f, "9999999", 9999999.0f},
        {12345678.0f, "1.234568E+07", 12345680.0f},
        {123456.7f, "123456.7", 123456.7f},
        {1234567.5f, "1234568", 1234568.0f},    // halves away from zero
        {1234566.5f, "1234567", 1234567.0f},
        {1.99999988f, "2", 2.0f},               // rounding carries into a new digit
        {-1500.0f, "-1500", -1500.0f},
        {0.0f, "0", 0.0f},
        {-0.0f, "0", 0.0f},
        {kFloatMax, "3.402823E+38", 3.402823E+38f},
        {-kFloatMax, "-3.402823E+38", -3.402823E+38f},
        {kFloatMin, "1.175494E-38", 1.175494E-38f},
        {kFloatTiny, "1.401298E-45", kFloatTiny},
        {kInf, "Infinity", kInf},
        {-kInf, "-Infinity", -kInf},
        {std::numeric_limits<float>::quiet_NaN(), "NaN", std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::Format(c.value), c.text);
        // A preset that no row expects, so a parser that leaves the output untouched is noticed.
        float back = 123.0f;
        EXPECT_TRUE(NumberText::TryParse(c.text, back)) << c.text;
        EXPECT_TRUE(SameFloat(back, c.parsed)) << c.text << " read " << back;
        // The first conversion may lose digits, but repeating it must not change the text again.
        EXPECT_EQ(NumberText::Format(back), c.text) << "text is stable";
    }
}

TEST_F(NumberTextTest, FloatParsing) {
    struct Case { const char* text; bool ok; float value; };
    // Commas after a digit are skipped wherever they stand, so "2,5" reads as 25, while a leading
    // comma fails. Too small a number succeeds as a zero that keeps its sign; too large a number
    // fails.
    const Case cases[] = {
        {" 1.5 ", true, 1.5f},      {"\t-2\n", true, -2.0f},      {"+4", true, 4.0f},
        {"1e3", true, 1000.0f},     {"1E+03", true, 1000.0f},     {"-2.5e-3", true, -0.0025f},
        {".5", true, 0.5f},         {"5.", true, 5.0f},           {"007", true, 7.0f},
        {"-0", true, -0.0f},        {"-0.000", true, -0.0f},      {"1,000.25", true, 1000.25f},
        {"3.4028235E+38", true, kFloatMax}, {"1e-50", true, 0.0f}, {"-1e-50", true, -0.0f},
        {"0.000000000000000000000000000000000000000000001401298", true, kFloatTiny},
        {"infinity", true, kInf},   {"-Infinity", true, -kInf},
        {"1e39", false, 0.0f},      {"-1e39", false, 0.0f},       {"1e999999999999", false, 0.0f},
        {"0x10", false, 0.0f},      {"abc", false, 0.0f},         {"", false, 0.0f},
        {"   ", false, 0.0f},       {"1e", false, 0.0f},          {"1e+", false, 0.0f},
        {"1.2.3", false, 0.0f},     {"--1", false, 0.0f},         {"1 2", false, 0.0f},
        {",5", false, 0.0f},        {".", false, 0.0f},           {"-", false, 0.0f},
        {"1f", false, 0.0f},        {"inf", false, 0.0f},         {"2,5", true, 25.0f},
    };
    for (const Case& c : cases) {
        // Failure has to overwrite this preset with 0, not leave it alone.
        float v = 99.0f;
        EXPECT_EQ(NumberText::TryParse(c.text, v), c.ok) << c.text;
        EXPECT_TRUE(SameFloat(v, c.value)) << c.text << " read " << v;
    }
}

TEST_F(NumberTextTest, DoubleUsesFifteenDigits) {
    struct Case { double value; const char* text; };
    // Fifteen digits hide the binary error of 0.1 + 0.2, which prints as 0.3. 1e15 needs sixteen
    // digits and switches to exponent form, while 123456789012345 just fits.
    const Case cases[] = {
        {1.0 / 3.0, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {2.5, "2.5"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1e-5, "1E-05"},
        {-123.456, "-123.456"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::Format(c.value), c.text);

    double d = 0.0;
    EXPECT_TRUE(NumberText::TryParse("0.333333333333333", d));
    EXPECT_EQ(d, 0.333333333333333);
    EXPECT_TRUE(NumberText::TryParse("-4.9406564584124654E-324", d));
    EXPECT_EQ(d, -std::numeric_limits<double>::denorm_min());
    // The rounded text of the largest double lies beyond it.
    EXPECT_FALSE(NumberText::TryParse("1.79769313486232E+308", d));
    // The earlier value is replaced by 0 on failure.
    EXPECT_EQ(d, 0.0);
}

TEST_F(NumberTextTest, Integers) {
    // Written as a subtraction because 2147483648 does not fit an int; negating that literal would
    // give a wider type and so test another overload.
    EXPECT_EQ(NumberText::Format(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(NumberText::Format(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberText::Format(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // Short, long long and size_t must each find an overload without ambiguity.
    EXPECT_EQ(NumberText::Format(static_cast<short>(-12)), "-12");
    EXPECT_EQ(NumberText::Format(7LL), "7");
    EXPECT_EQ(NumberText::Format(std::size_t{9}), "9");

    struct Case { const char* text; bool ok; int value; };
    // Integers are stricter than floats: no decimal point, exponent or group comma. The limits
    // themselves parse, and one step beyond them fails with 0.
    const Case cases[] = {
        {"42", true, 42},   {" -2147483648 ", true, -2147483647 - 1}, {"2147483647", true, 2147483647},
        {"+7", true, 7},    {"-0", true, 0},    {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"1.0", false, 0},  {"1e3", false, 0},  {"", false, 0},  {" ", false, 0},
        {"-", false, 0},    {"1,000", false, 0}, {"0x1F", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int v = 5;
        EXPECT_EQ(NumberText::TryParse(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    std::int64_t wide = 0;
    EXPECT_TRUE(NumberText::TryParse("-9223372036854775808", wide));
    EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(NumberText::TryParse("9223372036854775808", wide));
}

TEST_F(NumberTextTest, FixedDecimals) {
    struct Case { float value; int decimals; const char* text; };
    // A value that rounds to zero loses its minus sign, and 9.999 carries into a new digit. 1e20f
    // is not exactly 10^20, so its row of zeros shows that the seven-digit form is taken first.
    const Case cases[] = {
        {1.005f, 2, "1.01"},   // 7-digit form 1.005, half away from zero
        {2.5f, 0, "3"},        {-2.5f, 0, "-3"},      {1234.5678f, 2, "1234.57"},
        {-0.001f, 2, "0.00"},  {0.0f, 1, "0.0"},      {9.999f, 2, "10.00"},
        {1e20f, 1, "100000000000000000000.0"},        {0.000123f, 5, "0.00012"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::FormatFixed(c.value, c.decimals), c.text) << c.value;
    // The tie goes up and carries through all the nines.
    EXPECT_EQ(NumberText::FormatFixed(99.995, 2), "100.00");
}

TEST_F(NumberTextTest, CommaLocaleFormatsAndParsesWithComma) {
    NumberText::SetLocale(NumberLocale::CommaDecimal());
    EXPECT_EQ(NumberText::Format(2.5f), "2,5");
    EXPECT_EQ(NumberText::Format(1.0f / 3.0f), "0,3333333");
    EXPECT_EQ(NumberText::Format(12345678.0f), "1,234568E+07");
    EXPECT_EQ(NumberText::Format(-0.0004f), "-0,0004");
    EXPECT_EQ(NumberText::FormatFixed(2.25f, 1), "2,3");
    float v = 0.0f;
    EXPECT_TRUE(NumberText::TryParse("2,5", v));
    EXPECT_EQ(v, 2.5f);
    // Here the point is the group separator and the comma the decimal mark, the reverse of the
    // invariant locale.
    EXPECT_TRUE(NumberText::TryParse("1.234,5", v));
    EXPECT_EQ(v, 1234.5f);
    EXPECT_TRUE(NumberText::TryParse("1,234568E+07", v));
    EXPECT_EQ(v, 12345680.0f);
    EXPECT_FALSE(NumberText::TryParse("2,5,1", v));
    // Explicit locales ignore the running one.
    EXPECT_EQ(NumberText::Format(2.5f, NumberLocale::Invariant()), "2.5");

    NumberText::SetLocale(NumberLocale::Invariant());
    EXPECT_EQ(NumberText::Format(2.5f), "2.5");

    const NumberLocale* fr = NumberLocale::Find("fr-FR");
    // ASSERT, because the pointer is dereferenced on the next line.
    ASSERT_NE(fr, nullptr);
    // The group separator is a no-break space, the UTF-8 bytes C2 A0. The literal is split after
    // it because the zeros that follow would otherwise be read as part of the hex escape.
    EXPECT_TRUE(NumberText::TryParse("1\xC2\xA0" "000,5", v, *fr));
    EXPECT_EQ(v, 1000.5f);
    EXPECT_EQ(NumberLocale::Find("xx-XX"), nullptr);
}
