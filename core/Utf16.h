#pragma once
// UTF-8 <-> UTF-16 for code that counts or shapes characters in UTF-16 units.
// Malformed input never fails: bad bytes and lone surrogates become U+FFFD.
#include <string>
#include <string_view>

struct Utf16 {
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view text);
};
