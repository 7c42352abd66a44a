#pragma once
// Rich-text colour tags of the in-house library.
#include <string>

#include "engine/Color.h"

namespace QVStandardExt {

class COLORUTILES {
public:
    // "#RRGGBBAA", upper-case hexadecimal.
    static std::string ToGUIHex(engine::Color32 colour);
    // text wrapped in <color=#RRGGBBAA>...</color>; empty text is returned as it is.
    static std::string Coloring(const std::string& text, engine::Color32 colour);
};

} // namespace QVStandardExt
