#pragma once
// How a label lays out text with a TrueType font. The engine has its own layout; the game
// may put its own in its place (UILabel::SetTrueTypeLayout). Sizes and widths are in line
// units (one unit per line of the font's size), as the label works in them.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "engine/ui/GlyphProvider.h"
#include "engine/ui/UITextLayout.h"

namespace engine {

class Font;
class UILabel;

class UITrueTypeLayout {
public:
    virtual ~UITrueTypeLayout() = default;
    virtual Vector2 CalculatePrintedSize(Font& font, const std::string& text, bool encoding, SymbolStyle symbols,
                                         FontStyle style) = 0;
    virtual std::string WrapText(Font& font, const std::string& text, float maxWidth, int maxLineCount, bool encoding,
                                 SymbolStyle symbols, FontStyle style) = 0;
    // lineWidth in pixels of the font's size; output in line units.
    virtual void Print(Font& font, const std::string& text, std::vector<Vector3>& verts, std::vector<Vector2>& uvs,
                       std::vector<Color32>& cols, bool encoding, SymbolStyle symbols, TextAlignment alignment, Color color,
                       int lineWidth, FontStyle style) = 0;
    // Pixel-perfect sizing of a TrueType label (local scale = the font size here).
    virtual void MakePixelPerfect(Font* font, UILabel& label);
};

// The engine's layout: greedy word wrap, long words broken, colour codes, "?" for missing glyphs.
class EngineTrueTypeLayout : public UITrueTypeLayout {
public:
    Vector2 CalculatePrintedSize(Font& font, const std::string& text, bool encoding, SymbolStyle symbols,
                                 FontStyle style) override;
    std::string WrapText(Font& font, const std::string& text, float maxWidth, int maxLineCount, bool encoding,
                         SymbolStyle symbols, FontStyle style) override;
    void Print(Font& font, const std::string& text, std::vector<Vector3>& verts, std::vector<Vector2>& uvs,
               std::vector<Color32>& cols, bool encoding, SymbolStyle symbols, TextAlignment alignment, Color color,
               int lineWidth, FontStyle style) override;
};

// A TrueType font seen by the layout code (glyphs must have been requested).
class TrueTypeGlyphSource : public GlyphSource {
public:
    TrueTypeGlyphSource(Font& font, FontStyle style);
    int size() const override { return size_; }
    bool Glyph(char32_t cp, char32_t previous, LayoutGlyph& out) override;
private:
    Font& font_;
    FontStyle style_;
    int size_;
    float baseline_;   // from the line's top down to the baseline
};

} // namespace engine
