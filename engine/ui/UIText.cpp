/*
 * Converts between UTF-8 and code points and interprets the inline colour codes. ParseSymbol works
 * on code points, so UTF-8 text goes through Decode first, and StripSymbols goes back through
 * Encode. The functions keep no state between calls; the colour stack belongs to the caller.
 */
#include "engine/ui/UIText.h"

namespace engine {
namespace {

// Gives -1 for anything but a hex digit, which ParseSymbol and ParseColor use to reject a code.
int HexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

} // namespace

std::u32string UIText::Decode(std::string_view s) {
    std::u32string out;
    DecodeInto(s, out);
    return out;
}

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. On a
// bad sequence only one byte is skipped, so decoding picks up again at the next possible lead
// byte. A cut-off E2 82 therefore gives two U+FFFD, one per byte.
void UIText::DecodeInto(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // The last continuation byte must lie inside the text; the loop below reads none when it
        // doesn't.
        bool ok = i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above 0x10FFFF aren't characters, even when their bytes are well
        // formed.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

// Picks the shortest form that holds the value: 0x20AC is below 0x10000 and becomes the three
// bytes E2 82 AC.
void UIText::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string UIText::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

// With a null stack it only measures the code, which is how text is stripped, sized and wrapped.
int UIText::ParseSymbol(std::u32string_view text, std::size_t index, std::vector<Color>* colors) {
    if (index >= text.size() || text[index] != '[') return 0;
    if (index + 2 < text.size() && text[index + 1] == '-' && text[index + 2] == ']') {
        // The last entry is the base colour and stays, but the code is still consumed, so an extra
        // "[-]" isn't printed.
        if (colors && colors->size() > 1) colors->pop_back();
        return 3;
    }
    if (index + 7 < text.size() && text[index + 7] == ']') {
        // All six digits are checked before the stack is touched, so "[abcxyz]" returns 0 and
        // stays ordinary text.
        for (std::size_t k = 1; k <= 6; ++k)
            if (HexValue(text[index + k]) < 0) return 0;
        if (colors) {
            Color c = ParseColor(text, index + 1);
            c.a = colors->empty() ? 1.0f : colors->back().a;
            colors->push_back(c);
        }
        return 8;
    }
    return 0;
}

// Since the text is decoded and encoded again, invalid bytes come out as an encoded U+FFFD.
std::string UIText::StripSymbols(const std::string& text) {
    std::u32string t = Decode(text), out;
    for (std::size_t i = 0; i < t.size();) {
        int n = ParseSymbol(t, i, nullptr);
        if (n > 0) { i += static_cast<std::size_t>(n); continue; }
        out.push_back(t[i++]);
    }
    return Encode(out);
}

// Goes through Color32 to get whole bytes, each written high digit first; alpha is dropped.
std::string UIText::EncodeColor(Color c) {
    static const char* hex = "0123456789abcdef";
    Color32 b = c;
    std::string s;
    for (std::uint8_t v : {b.r, b.g, b.b}) {
        s.push_back(hex[v >> 4]);
        s.push_back(hex[v & 15]);
    }
    return s;
}

// Needs six digits from offset on: "ff8000" gives 255, 128, 0. The result is opaque; ParseSymbol
// replaces the alpha afterwards.
Color UIText::ParseColor(std::u32string_view text, std::size_t offset) {
    if (offset + 6 > text.size()) return Color::white();
    int v[6];
    for (int k = 0; k < 6; ++k) {
        v[k] = HexValue(text[offset + k]);
        if (v[k] < 0) return Color::white();
    }
    return Color32(static_cast<std::uint8_t>(v[0] * 16 + v[1]), static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                   static_cast<std::uint8_t>(v[4] * 16 + v[5]), 255);
}

std::string UIText::ReplaceEscapedNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes can be compared directly, because UTF-8 never uses these two values inside a
        // longer sequence. A backslash at the very end is kept.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace engine
