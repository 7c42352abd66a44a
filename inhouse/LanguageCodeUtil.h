#pragma once
// English display names of the in-house language codes and back, and writing direction.
// Regional variants share their base language's name.
#include <string>

#include "inhouse/InhouseLanguageCode.h"

namespace QVStandardExt::Localize {

class LanguageCodeUtil {
public:
    // "unknown" outside 0..205.
    static std::string ToLanguageString(LanguageCode code);
    static std::string ToLanguageString(int code);
    // The lowest code whose name is exactly name; any other text logs and gives EN.
    static LanguageCode ToLanguageCode(const std::string& name);
    static LanguageDir GetLangDir(LanguageCode code);
};

} // namespace QVStandardExt::Localize
