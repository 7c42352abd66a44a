/*
 * Turns comma-separated text into lines and fields. Load cleans the text and keeps its non-empty
 * lines; a line is cut into fields only when GetRow, maxWidth or the empty-row filter passes it to
 * FilterLine. Lines are split before quotes are looked at, so a quoted field cannot span two
 * lines. Row indexes count the kept lines, not those of the source text.
 */
#include "inhouse/CSVLoader.h"

#include <algorithm>

#include "core/TextUtf8.h"
#include "engine/Log.h"

namespace QVStandardExt::Utiles {
namespace {

// Bytes of the UTF-8 character starting at text[at] (1 for a stray byte), within the text.
std::size_t CharLength(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: 0xC3 lies between 0xC0 and 0xE0, so 2. The min keeps a
    // character cut short by the end of the text within it.
    const std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return std::min(n, text.size() - at);
}

} // namespace

void CSVLoader::Load(const std::string& content, bool skipEmptyRows) {
    const std::string text = TextUtf8::Sanitize(content);
    _lines.clear();
    // Marks the cached width as unknown; otherwise maxWidth() would still answer for the previous
    // text.
    maxWidth_ = -1;
    std::size_t start = 0;
    // Without a final newline, end becomes size() and start size() + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t stop = end;
        // "\r\n" ends a line; a lone carriage return stays in it.
        if (stop > start && end < text.size() && text[stop - 1] == '\r') --stop;
        if (stop > start) _lines.emplace_back(text, start, stop - start);
        start = end + 1;
    }
    // A line of two commas gives two empty fields and is dropped here.
    if (skipEmptyRows)
        std::erase_if(_lines, [](const std::string& line) { return CheckEmptyRow(FilterLine(line)); });
}

int CSVLoader::maxWidth() const {
    if (maxWidth_ < 0) {
        maxWidth_ = 0;
        for (const std::string& line : _lines) maxWidth_ = std::max(maxWidth_, static_cast<int>(FilterLine(line).size()));
    }
    return maxWidth_;
}

std::vector<std::string> CSVLoader::GetRow(int lineIndex) const {
    if (lineIndex < 0 || lineIndex >= rowsCount()) {
        engine::Logger::LogError("CSVLoader : row " + std::to_string(lineIndex) + " is outside the " +
                                 std::to_string(rowsCount()) + " rows");
        return {};
    }
    return FilterLine(_lines[static_cast<std::size_t>(lineIndex)]);
}

// Reads a field up to the next comma, or up to the next quote if it starts with one. For "a,b",c
// the closing quote is at 4, the field is a,b, p moves to 5 and then past the comma to 6, where c
// is the rest. An unclosed quote takes the remainder of the line.
std::vector<std::string> CSVLoader::FilterLine(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t p = 0;
    while (p < line.size()) {
        const std::string_view rest = line.substr(p);
        if (rest.front() == '"') {
            const std::size_t a = rest.find('"', 1);
            if (a == std::string_view::npos) {
                fields.emplace_back(rest.substr(1));
                break;
            }
            fields.emplace_back(rest.substr(1, a - 1));
            p += a + 1;                                     // past the closing quote
            if (p < line.size()) p += CharLength(line, p);  // and the one character after it
            continue;
        }
        const std::size_t a = rest.find(',');
        if (a == std::string_view::npos) {
            fields.emplace_back(rest);
            break;
        }
        fields.emplace_back(rest.substr(0, a));
        p += a + 1;
    }
    return fields;
}

bool CSVLoader::CheckEmptyRow(const std::vector<std::string>* row) {
    if (!row || row->empty()) return true;
    return std::all_of(row->begin(), row->end(), [](const std::string& field) { return field.empty(); });
}

std::string CSVLoader::ReplaceEscapeQuotChars(const std::string& s) {
    static constexpr std::string_view kOpen = "\xE2\x80\x9C", kClose = "\xE2\x80\x9D";
    if (s.find(kOpen) == std::string::npos && s.find(kClose) == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // Near the end substr gives fewer than 3 bytes, which match neither quote and are copied
        // singly.
        const std::string_view at = std::string_view(s).substr(i, 3);
        if (at == kOpen || at == kClose) {
            out += '"';
            i += 3;
        } else {
            out += s[i++];
        }
    }
    return out;
}

} // namespace QVStandardExt::Utiles
