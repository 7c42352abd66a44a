#pragma once
// Text typed by a player (keys, the on-screen keyboard, the input method) is outside input:
// it is read as UTF-8 with every byte that does not belong to a valid character dropped, and
// control characters are told apart from the ones a field uses.
#include <string>
#include <string_view>

namespace TypedText {

// Code points of the valid characters; invalid, overlong, surrogate and out-of-range bytes
// are dropped one at a time.
std::u32string Decode(std::string_view utf8);
// C0 controls, DEL and the C1 controls.
bool IsControl(char32_t c);
// The text without its last character (a no-op on an empty text).
void RemoveLast(std::string& text);
// The first count characters of text (all when it is shorter).
std::string FirstCharacters(const std::string& text, std::size_t count);
std::string Encode(char32_t c);

} // namespace TypedText
