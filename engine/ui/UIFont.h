#pragma once
// A bitmap font: glyph rectangles in a texture (on its own or a sprite of an atlas),
// measured, wrapped and printed in line units (one unit per line of the font's size).
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Asset.h"
#include "engine/Vector2.h"
#include "engine/ui/UITextLayout.h"

namespace engine {

class Material;
class Texture;
class UIAtlas;

struct BMGlyph {
    int index = 0;
    int x = 0, y = 0;            // in the font's picture, pixels from its top-left
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0; // from the pen and the line's top
    int advance = 0;
    std::vector<std::pair<int, int>> kerning;   // previous character, amount
    int GetKerning(int previous) const;
};

struct BMFont {
    int charSize = 16;           // line height
    int baseOffset = 0;
    int texWidth = 0, texHeight = 0;
    std::map<int, BMGlyph> glyphs;
    const BMGlyph* GetGlyph(int index) const;
};

class UIFont : public Asset {
public:
    using Alignment = TextAlignment;

    BMFont bmFont;
    int horizontalSpacing = 0;
    int verticalSpacing = 0;

    std::shared_ptr<Material> material() const;
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    std::shared_ptr<Texture> texture() const;
    // A font drawn from a sprite of an atlas: glyph rectangles are relative to that sprite.
    std::shared_ptr<UIAtlas> atlas;
    std::string spriteName;

    int size() const { return bmFont.charSize; }

    Vector2 CalculatePrintedSize(const std::string& text, bool encoding, SymbolStyle symbols = SymbolStyle::None) const;
    // maxWidth in line units; the text unchanged below one pixel.
    std::string WrapText(const std::string& text, float maxWidth, int maxLineCount, bool encoding = false,
                         SymbolStyle symbols = SymbolStyle::None) const;
    void Print(const std::string& text, Color color, std::vector<Vector3>& verts, std::vector<Vector2>& uvs,
               std::vector<Color32>& cols, bool encoding, SymbolStyle symbols, Alignment alignment, int lineWidth) const;

    // A small built-in monospace font (printable ASCII, 8 px wide, 12 px lines) whose glyphs
    // are simple boxes: enough for layout tests and debug text.
    static std::shared_ptr<UIFont> BuiltIn();

private:
    std::shared_ptr<Material> material_;
};

// Adapts a bitmap font to the layout code.
class BitmapGlyphSource : public GlyphSource {
public:
    explicit BitmapGlyphSource(const UIFont& font);
    int size() const override { return font_.size(); }
    float spacingX() const override { return static_cast<float>(font_.horizontalSpacing); }
    float spacingY() const override { return static_cast<float>(font_.verticalSpacing); }
    bool Glyph(char32_t cp, char32_t previous, LayoutGlyph& out) override;
private:
    const UIFont& font_;
    float texW_ = 1.0f, texH_ = 1.0f, offX_ = 0.0f, offY_ = 0.0f;
};

} // namespace engine
