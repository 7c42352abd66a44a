// Shapes arbitrary text (chat and news reach the shaper from outside).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CharSetControl.h"
#include "core/QVStandardExtUtiles.h"

// Shapes the input twice with the one shared shaper and traps if the results differ, so nothing
// kept from the first call may alter the second. The other text helpers are only run, their
// results unused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto& shaper = QVStandardArabic::CharSetControl::GCharSetControl();
    const std::string shaped = shaper.FixArabicSymbols(text);
    if (shaper.FixArabicSymbols(text) != shaped) __builtin_trap();
    QVStandardExt::UTILES::fixHindiGlyph(text);
    QVStandardExt::UTILES::FlipWords(text);
    QVStandardExt::UTILES::IsLocalizable(text);
    return 0;
}
