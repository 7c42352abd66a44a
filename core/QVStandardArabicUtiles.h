#pragma once
// Entry points of the Arabic shaper.
#include <string>

namespace QVStandardArabic {

class UTILES {
public:
    // Whether the text holds a letter from alef to alef maksura (U+0627..U+0649).
    static bool IsArabic(const std::string& text);
    // The display text of a right-to-left paragraph.
    static std::string ToArabic(const std::string& text);
};

} // namespace QVStandardArabic
