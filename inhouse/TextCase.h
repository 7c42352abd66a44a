#pragma once
// Letter case of UTF-8 text by simple Unicode case mapping (one code point to one), under
// the engine's locale, which is invariant. Broken UTF-8 comes out as U+FFFD.
#include <string>

namespace QVStandardExt::Arabize {

class TextCase {
public:
    static std::string ToLower(const std::string& text);
    static std::string ToUpper(const std::string& text);
    // A word is a run of letters and apostrophes: its first letter upper case, the rest lower
    // case; a word without a small letter is kept as it is.
    static std::string ToTitleCase(const std::string& text);
    // Lower case, then every match of "(^[a-z])|\.\s+(.)" upper case (white space by
    // Unicode, matched over code points).
    static std::string ToSentenceCase(const std::string& text);
};

} // namespace QVStandardExt::Arabize
