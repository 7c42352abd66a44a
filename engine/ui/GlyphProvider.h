#pragma once
// Where TrueType glyphs come from: metrics and an 8-bit coverage bitmap per character,
// at a pixel size. FreeType stands behind it (FreeTypeGlyphProvider); tests may fake it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;          // pen to the bitmap's left edge
    int bearingY = 0;          // baseline up to the bitmap's top edge
    float advance = 0.0f;      // pen movement, pixels
    std::vector<std::uint8_t> coverage;   // width * height, rows from the top
};

struct FontMetrics {
    float ascender = 0.0f;     // pixels above the baseline
    float descender = 0.0f;    // pixels below (negative)
    float lineHeight = 0.0f;
};

class GlyphProvider {
public:
    virtual ~GlyphProvider() = default;
    virtual std::string familyName() const = 0;
    virtual bool HasGlyph(char32_t codepoint) const = 0;
    // False when the font has no glyph for it.
    virtual bool Render(char32_t codepoint, int pixelSize, FontStyle style, GlyphBitmap& out) = 0;
    virtual FontMetrics Metrics(int pixelSize) = 0;
};

// A FreeType face over a font file's bytes; null (logged) when the file cannot be read.
std::shared_ptr<GlyphProvider> LoadFreeTypeGlyphProvider(const std::string& path);

} // namespace engine
