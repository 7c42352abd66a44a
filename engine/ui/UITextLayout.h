#pragma once
// Measuring, wrapping and printing text over any glyph source (bitmap fonts, TrueType
// fonts). Distances are pixels of the font's size; printed quads come out in the order
// top-right, bottom-right, bottom-left, top-left, y up, the first line's top at 0.
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector3.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class SymbolStyle { None, Uncolored, Colored };

struct LayoutGlyph {
    float advance = 0.0f;
    float x0 = 0.0f, x1 = 0.0f;          // quad left and right from the pen
    float top = 0.0f, bottom = 0.0f;     // from the line's top, downwards (top < bottom)
    float u0 = 0.0f, v0 = 0.0f;          // texture coordinates of the top-left corner
    float u1 = 0.0f, v1 = 0.0f;          // and of the bottom-right one
    bool visible = false;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual int size() const = 0;                 // line height in pixels
    virtual float spacingX() const { return 0.0f; }
    virtual float spacingY() const { return 0.0f; }
    // previous is the character before (for kerning); false when the font lacks it.
    virtual bool Glyph(char32_t cp, char32_t previous, LayoutGlyph& out) = 0;
};

struct UIGeometryBuffers {
    std::vector<Vector3>* verts;
    std::vector<Vector2>* uvs;
    std::vector<Color32>* cols;
};

class UITextLayout {
public:
    // Widest line and total height, pixels.
    static Vector2 PrintedSize(GlyphSource& font, std::u32string_view text, bool encoding);
    // Width below one pixel: the text unchanged. maxLines 0: no limit (lines past it are cut).
    static std::u32string Wrap(GlyphSource& font, std::u32string_view text, float maxWidth, int maxLines, bool encoding);
    // Appends glyph quads scaled by scale; lineWidth (pixels) is what Center and Right align in.
    static void Print(GlyphSource& font, std::u32string_view text, Color color, bool encoding, TextAlignment alignment,
                      float lineWidth, float scale, const UIGeometryBuffers& out);

private:
    static bool GlyphOrFallback(GlyphSource& font, char32_t cp, char32_t prev, LayoutGlyph& g);
};

} // namespace engine
