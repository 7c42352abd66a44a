/*
 * Checks how CSV text is cut into rows and fields, including quotes, blank lines and broken UTF-8.
 * FilterLine is tested on single lines, and Load on whole texts whose rows are read back with
 * GetRow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inhouse/CSVLoader.h"
#include "support/LogCapture.h"

using QVStandardExt::Utiles::CSVLoader;
using Row = std::vector<std::string>;

namespace {

// After a closing quote one character is skipped as if it were the separator. In "q"k,m the k is
// lost and the comma after it then ends an empty field, giving q, empty, m. The skip must cover a
// whole UTF-8 character, or stray bytes would remain. A trailing comma adds no field.
TEST(InhouseCsvLoader, FilterLineTable) {
    struct Case {
        const char* line;
        Row fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {"a,b,", {"a", "b"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"\"open,never", {"open,never"}},
        {"\"q\"k,m", {"q", "", "m"}},
        {"\"q\"\u00e9,m", {"q", "", "m"}},            // a two-byte character after the quote
        {"\"q\"\u20ac,m", {"q", "", "m"}},            // three bytes
        {"\"a\"\"b\",c", {"a", "b\"", "c"}},          // a doubled quote is no escape
        {"\"last\"", {"last"}},
        {",", {""}},
        {"\r", {"\r"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CSVLoader::FilterLine(c.line), c.fields) << c.line;
}

TEST(InhouseCsvLoader, LoadLinesAndEmptyRows) {
    CSVLoader csv;
    EXPECT_EQ(csv.maxWidth(), 0);
    // Blank lines are dropped, but ",,," counts as a row of three empty fields. With the flag true
    // that row goes too, leaving two.
    csv.Load("a,b\r\n\r\n,,,\nc,d,e\n\nlone\rcr\n", false);
    ASSERT_EQ(csv.rowsCount(), 4);
    EXPECT_EQ(csv.GetRow(1), (Row{"", "", ""}));
    EXPECT_EQ(csv.GetRow(3), (Row{"lone\rcr"}));
    EXPECT_EQ(csv.maxWidth(), 3);
    csv.Load("a,b\r\n\r\n,,,\nc,d,e\n", true);
    ASSERT_EQ(csv.rowsCount(), 2);
    EXPECT_EQ(csv.GetRow(1), (Row{"c", "d", "e"}));
    EXPECT_EQ(csv.maxWidth(), 3);
}

TEST(InhouseCsvLoader, RowOutsideTheLinesIsEmptyAndLogged) {
    LogCapture log;
    CSVLoader csv;
    csv.Load("a\nb\n", false);
    EXPECT_TRUE(csv.GetRow(2).empty());
    EXPECT_TRUE(csv.GetRow(-1).empty());
    EXPECT_EQ(log.Errors(), 2);
}

TEST(InhouseCsvLoader, InvalidBytesAreRepaired) {
    CSVLoader csv;
    csv.Load("\"q\"\xC3", false);   // a truncated character after the quote
    ASSERT_EQ(csv.rowsCount(), 1);
    EXPECT_EQ(csv.GetRow(0), (Row{"q"}));
}

TEST(InhouseCsvLoader, TypographicQuotes) {
    EXPECT_EQ(CSVLoader::ReplaceEscapeQuotChars("\u201cHi\u201d, she said"), "\"Hi\", she said");
    EXPECT_EQ(CSVLoader::ReplaceEscapeQuotChars("plain \u2018x\u2019"), "plain \u2018x\u2019");
    EXPECT_TRUE(CSVLoader::CheckEmptyRow(nullptr));
    EXPECT_TRUE(CSVLoader::CheckEmptyRow(Row{}));
    EXPECT_TRUE(CSVLoader::CheckEmptyRow(Row{"", ""}));
    EXPECT_FALSE(CSVLoader::CheckEmptyRow(Row{"", "x"}));
}

} // namespace
