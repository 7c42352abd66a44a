/*
 * Reads and edits UTF-8 at the level of characters. Decode validates its input through
 * ValidLength, while RemoveLast and FirstCharacters only look for continuation bytes to find
 * character borders and so expect well-formed text.
 */
#include "ui/TypedText.h"

#include "engine/ui/UIText.h"

namespace TypedText {
namespace {

// Continuation bytes have the top bits 10, that is 0x80 to 0xBF.
bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid character at i, 0 when the byte there starts none.
std::size_t ValidLength(std::string_view s, std::size_t i, char32_t& cp) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t extra;
    char32_t min;
    // The lead byte sets the number of bytes to follow and the smallest code point that needs this
    // length.
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; min = 0x10000; }
    else return 0;
    // The character would run past the end; with one byte left, even extra = 1 fails.
    if (extra >= s.size() - i) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if (!Continuation(cc)) return 0;
        // Each byte adds six bits: C3 A9 starts with 3, and 3 << 6 | 0x29 gives 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms, so C0 80 (value 0, below 0x80) does not pass as a character.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

} // namespace

std::u32string Decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t n = ValidLength(utf8, i, cp);
        if (n == 0) {
            // Skips a single byte, so a valid character right behind a broken one is still found.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void RemoveLast(std::string& text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes go first and the lead byte ends the loop, so C3 A9 is removed whole.
        if (!Continuation(c)) return;
    }
}

std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < count; ++n) {
        // Takes one lead byte and then its continuation bytes, so the cut never splits a
        // character.
        ++i;
        while (i < text.size() && Continuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return i >= text.size() ? text : text.substr(0, i);
}

std::string Encode(char32_t c) {
    std::string out;
    engine::UIText::Append(out, c);
    return out;
}

} // namespace TypedText
