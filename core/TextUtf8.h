#pragma once
// UTF-8 checks for the byte formats: repair of text read from outside and UTF-16 lengths
// for the size estimates.
#include <cstddef>
#include <string>
#include <string_view>

namespace TextUtf8 {

// The text with every invalid or truncated sequence replaced by U+FFFD.
std::string Sanitize(std::string_view bytes);

// Number of UTF-16 code units of the text (code points above U+FFFF count two);
// an invalid byte counts as one replacement character.
std::size_t Utf16Length(std::string_view text);

} // namespace TextUtf8
