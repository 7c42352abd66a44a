/*
 * Decides which keys a text table refuses, leaves out or marks for cleanup, and writes its log
 * lines. The classifiers work on the text alone and keep no state. Number checks strip units and
 * separators before parsing, while the capitals check decodes UTF-8 so that small letters beyond
 * ASCII count as small.
 */
#include "inhouse/KeyedTextTable.h"

#include <algorithm>
#include <cstdint>

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "engine/NumberText.h"

namespace QVStandardExt {
namespace TextClassifiers {
namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsNoContextMark(char c) {
    return c == '"' || c == '\'' || c == ',' || c == '.' || c == '_' || c == '-' || c == '+';
}

// The mark must not be empty, or the search would never advance. Text joined by a removal is not
// searched again: taking "KM" out of "KKMM" leaves "KM".
void RemoveAll(std::string& text, std::string_view mark) {
    std::size_t at = 0, out = 0;
    std::string result;
    while ((at = text.find(mark, out)) != std::string::npos) {
        result.append(text, out, at - out);
        out = at + mark.size();
    }
    if (out == 0) return;
    result.append(text, out, std::string::npos);
    text = std::move(result);
}

// One code point from UTF-8 at i (advancing i); an invalid byte reads as itself.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below within bounds.
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) extra = 0;
    // The mask drops the length bits of the lead byte: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 =
    // 0xE9.
    std::uint32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Small letters that have a capital form: ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic.
bool IsSmallLetter(std::uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return true;
    if (cp >= 0xE0 && cp <= 0xFF && cp != 0xF7) return true;
    // Capitals and small letters alternate in these blocks, and which parity is small changes from
    // range to range.
    if (cp >= 0x100 && cp <= 0x137) return (cp & 1u) == 1u;
    if (cp >= 0x139 && cp <= 0x148) return (cp & 1u) == 0u;
    if (cp >= 0x14A && cp <= 0x177) return (cp & 1u) == 1u;
    if (cp >= 0x179 && cp <= 0x17F) return (cp & 1u) == 0u || cp == 0x17F;
    if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return true;
    if (cp >= 0x430 && cp <= 0x45F) return true;
    return false;
}

} // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool StrHaveNoContext(std::string_view text) {
    for (char c : text)
        if (!IsNoContextMark(c) && !IsWhite(c)) return false;
    return true;
}

bool StrIsNumOrTimeOrDistance(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Longer marks come before their parts: removing "M" first would turn "MINS" into "INS" and
    // spoil the parse. "10:30 PM" ends up as "1030".
    static constexpr std::string_view kMarks[] = {"KM", "CM", "MINS", "MIN", "PM", "METERS", "METER", "AM",
                                                  "M",  "H",  ":",    "\\",  "/",  "-",      " "};
    for (std::string_view mark : kMarks) RemoveAll(upper, mark);
    // The locale's words for not-a-number and infinity parse too, but have no digit.
    if (std::none_of(upper.begin(), upper.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    double value = 0.0;
    return engine::NumberText::TryParse(upper, value);
}

bool StrIsCapsName(std::string_view text) {
    bool anySmall = false;
    int capitals = 0, small = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = NextCodePoint(text, i);
        if (cp >= 'A' && cp <= 'Z') ++capitals;
        if (cp >= 'a' && cp <= 'z') ++small;
        if (IsSmallLetter(cp)) anySmall = true;
    }
    // Text without small letters passes at once, including digits and scripts without case.
    // Otherwise "McDONALD" passes with 7 capitals to 1 small letter, and "iPhone" fails with 1 to
    // 5.
    return !anySmall || capitals >= 2 * small;
}

bool NeedCleanup(const std::string& key, const std::vector<std::string>& strings) {
    // A key containing '<' is exempt, even when its texts are all the same.
    if (key.find('<') != std::string::npos) return false;
    if (strings.size() >= 2) {
        bool allSame = true;
        for (const std::string& s : strings) allSame = allSame && s == strings.front();
        if (allSame) return true;
    }
    return UTILES::IsArabic(key);
}

bool RefuseKey(const std::string& key) {
    // Tested first because StrHaveNoContext also accepts blank text and would log the other
    // reason.
    if (Trim(key).empty()) {
        engine::Logger::Log("key is empty");
        return true;
    }
    if (StrHaveNoContext(key)) {
        engine::Logger::Log(key + " : key have no context");
        return true;
    }
    return false;
}

} // namespace TextClassifiers

void LogTextChange(const std::string& key, const std::string& oldText, const std::string& newText) {
    engine::Logger::LogWarning(key + " - old:" + oldText + " new:" + newText);
}

void LogMissingColumn(const std::string& key, const std::string& columnName) {
    engine::Logger::LogWarning(key + " : no text for " + columnName);
}

} // namespace QVStandardExt
