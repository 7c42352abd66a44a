/*
 * Looks for Arabic letters one UTF-16 unit at a time, stopping at the first, and leaves the
 * shaping itself to the CharSetControl object.
 */
#include "core/QVStandardArabicUtiles.h"

#include "core/CharSetControl.h"
#include "core/Utf16.h"

namespace QVStandardArabic {

bool UTILES::IsArabic(const std::string& text) {
    if (text.empty()) return false;
    for (char16_t c : Utf16::FromUtf8(text)) {
        if (c >= 0x0627 && c <= 0x0649) return true;
    }
    return false;
}

std::string UTILES::ToArabic(const std::string& text) {
    return CharSetControl::GCharSetControl().FixArabicSymbols(text);
}

} // namespace QVStandardArabic
