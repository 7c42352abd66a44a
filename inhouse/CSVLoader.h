#pragma once
// A small reader of comma-separated text: splits the text into lines once and a line into
// fields on demand. A quoted field may hold commas; there is no escape for quotes and no
// header. Works on UTF-8: the character skipped after a closing quote is a whole one.
#include <string>
#include <string_view>
#include <vector>

namespace QVStandardExt::Utiles {

class CSVLoader {
public:
    // "\r\n" becomes "\n", empty lines are dropped; with skipEmptyRows also lines whose
    // fields are all empty. Invalid UTF-8 is replaced by U+FFFD.
    void Load(const std::string& content, bool skipEmptyRows);
    int rowsCount() const { return static_cast<int>(_lines.size()); }
    int maxWidth() const;
    // An index outside the lines gives an empty row, logged.
    std::vector<std::string> GetRow(int lineIndex) const;

    static std::vector<std::string> FilterLine(std::string_view line);
    static bool CheckEmptyRow(const std::vector<std::string>* row);
    static bool CheckEmptyRow(const std::vector<std::string>& row) { return CheckEmptyRow(&row); }
    // U+201C and U+201D become the plain double quote.
    static std::string ReplaceEscapeQuotChars(const std::string& s);

private:
    std::vector<std::string> _lines;
    mutable int maxWidth_ = -1;   // computed on first read after a load
};

} // namespace QVStandardExt::Utiles
