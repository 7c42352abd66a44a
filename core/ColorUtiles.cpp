/*
 * Formats a colour as text and wraps strings in a tag that carries it.
 */
#include "core/ColorUtiles.h"

#include <cstdio>

namespace QVStandardExt {

std::string COLORUTILES::ToGUIHex(engine::Color32 colour) {
    // Holds "#", eight digits and the closing null.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", colour.r, colour.g, colour.b, colour.a);
    return text;
}

std::string COLORUTILES::Coloring(const std::string& text, engine::Color32 colour) {
    if (text.empty()) return text;
    return "<color=" + ToGUIHex(colour) + ">" + text + "</color>";
}

} // namespace QVStandardExt
