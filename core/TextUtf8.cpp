/*
 * Decodes UTF-8 one sequence at a time through SequenceAt, which both public functions use to step
 * over a text. Where it reports 0, each of them moves on by a single byte, so the length of a
 * damaged text equals that of its repaired form.
 */
#include "core/TextUtf8.h"

#include <cstdint>

namespace TextUtf8 {
namespace {

// Length of the valid sequence at text[i] (1 to 4), or 0 when it is invalid.
// Code point written to cp.
std::size_t SequenceAt(std::string_view text, std::size_t i, std::uint32_t& cp) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len;
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below inside
    // the text.
    if (text.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<std::uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, values past Unicode's end and surrogates: C0 80 decodes to 0, below
    // the two-byte minimum 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

std::string Sanitize(std::string_view bytes) {
    std::size_t i = 0;
    std::uint32_t cp = 0;
    while (i < bytes.size()) {
        const std::size_t len = SequenceAt(bytes, i, cp);
        if (len == 0) break;
        i += len;
    }
    if (i == bytes.size()) return std::string(bytes);

    std::string out(bytes.substr(0, i));
    while (i < bytes.size()) {
        const std::size_t len = SequenceAt(bytes, i, cp);
        if (len == 0) {
            // One U+FFFD per bad byte: a text ending in the cut-off pair E2 82 gets two.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t i = 0;
    std::uint32_t cp = 0;
    while (i < text.size()) {
        const std::size_t len = SequenceAt(text, i, cp);
        if (len == 0) {
            ++units;
            ++i;
        } else {
            units += cp >= 0x10000 ? 2 : 1;
            i += len;
        }
    }
    return units;
}

} // namespace TextUtf8
