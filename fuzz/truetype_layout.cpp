// Wraps, prints and measures arbitrary bytes with the TrueType layout over a font of fixed
// glyph metrics. Input: maximum width in pixels, line count, flags, then the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/FixedGlyphs.h"
#include "ui/UITrueTypeFont.h"

// The wrapped text and the raw text go through the same layout, so line feeds from both the
// wrapper and the input are covered. A failed check traps, which stops the run on that input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // Built on the first input and shared by later ones, so a run doesn't pay for a font each
    // time.
    static std::shared_ptr<engine::Font> font = FixedGlyphs::Font(20);
    // One byte gives widths from 0 to 12.75 in steps of 0.05, so zero and very narrow widths occur
    // too.
    const float width = static_cast<float>(data[0]) / 20.0f;
    const int lines = data[1] % 4;
    const bool encoding = (data[2] & 1) != 0;
    // The modulo keeps the cast within 0 to 2. A third byte of 7 turns encoding on, then 7 >> 1 =
    // 3 and 3 % 3 = 0.
    const auto alignment = static_cast<engine::TextAlignment>((data[2] >> 1) % 3);
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    const std::string wrapped = UITrueTypeFont::WrapText(font.get(), text, width, lines, encoding,
                                                         engine::SymbolStyle::None, engine::FontStyle::Normal);
    if (wrapped.size() > 2 * text.size() + 1) __builtin_trap();   // at most one line feed per character
    std::vector<engine::Vector3> v;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color32> c;
    UITrueTypeFont::Print(font.get(), wrapped, v, uv, c, encoding, engine::SymbolStyle::None, alignment,
                          engine::Color::white(), 100, engine::FontStyle::Normal);
    UITrueTypeFont::Print(font.get(), text, v, uv, c, encoding, engine::SymbolStyle::None, alignment,
                          engine::Color::white(), 100, engine::FontStyle::Normal);
    // Each glyph quad has four corners, and every corner needs its own texture coordinate and
    // colour.
    if (v.size() % 4 != 0 || uv.size() != v.size() || c.size() != v.size()) __builtin_trap();
    for (const auto& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
    const engine::Vector2 s = UITrueTypeFont::CalculatePrintedSize(font.get(), wrapped, encoding,
                                                                   engine::SymbolStyle::None, engine::FontStyle::Normal);
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) __builtin_trap();
    return 0;
}
