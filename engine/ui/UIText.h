#pragma once
// Text helpers of the toolkit: UTF-8 to code points and back, and the inline colour codes
// "[rrggbb]" (push a colour) and "[-]" (back to the previous one).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine {

class UIText {
public:
    // Invalid bytes become U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    // The same into out (cleared first), reusing its storage.
    static void DecodeInto(std::string_view utf8, std::u32string& out);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t cp);

    // Reads a colour code at index: the number of characters it takes (3 or 8), 0 when
    // there is none. With a stack, "[rrggbb]" pushes (keeping the top's alpha) and "[-]"
    // pops (never the last entry).
    static int ParseSymbol(std::u32string_view text, std::size_t index, std::vector<Color>* colors);
    static std::string StripSymbols(const std::string& text);
    // "rrggbb" of a colour, and back (garbage gives white).
    static std::string EncodeColor(Color c);
    static Color ParseColor(std::u32string_view text, std::size_t offset);
    // Every two-character backslash-n becomes a line break.
    static std::string ReplaceEscapedNewlines(const std::string& text);
};

} // namespace engine
