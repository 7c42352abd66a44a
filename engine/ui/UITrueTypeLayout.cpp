/*
 * Connects a dynamic font to the shared text layout. Each call requests the characters it needs,
 * wraps the font in a TrueTypeGlyphSource and passes the decoded text on. The layout works in
 * pixels, while sizes and vertices go back in units of the font size, so a label scaled by the
 * font size shows them at pixel size.
 */
#include "engine/ui/UITrueTypeLayout.h"

#include "engine/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"

namespace engine {

// Printed text is one unit per font size, so this scale maps a font pixel to one local unit of the
// parent. The z scale is kept.
void UITrueTypeLayout::MakePixelPerfect(Font* font, UILabel& label) {
    if (!font || !label.transform()) return;
    Vector3 s = label.transform()->localScale();
    float size = static_cast<float>(font->fontSize());
    label.transform()->SetLocalScale(Vector3(size, size, s.z));
}

// Keeps a reference to the font, which must outlive this object.
TrueTypeGlyphSource::TrueTypeGlyphSource(Font& font, FontStyle style) : font_(font), style_(style), size_(font.fontSize()) {
    // The baseline sits where the ascender's share of the font's full height puts it.
    FontMetrics m = font.provider().Metrics(size_);
    float full = m.ascender - m.descender;
    // The descender is negative: ascender 15, descender -5 and size 16 give 15 * 16 / 20 = 12.
    // Without a usable height the baseline is the line's bottom.
    baseline_ = full > 0.0f ? Mathf::Round(m.ascender * static_cast<float>(size_) / full) : static_cast<float>(size_);
}

bool TrueTypeGlyphSource::Glyph(char32_t cp, char32_t, LayoutGlyph& out) {
    CharacterInfo info;
    if (!font_.GetCharacterInfo(cp, info, size_, style_)) return false;
    // Whole-pixel advances keep the pen from drifting to fractions.
    out.advance = std::floor(info.width);
    out.x0 = info.vert.x;
    out.x1 = info.vert.x + info.vert.width;
    // The glyph box has y up from the baseline, the layout measures down from the line's top:
    // baseline 12, y -3 and height 10 give top 5 and bottom 15.
    out.top = baseline_ - (info.vert.y + info.vert.height);
    out.bottom = baseline_ - info.vert.y;
    out.u0 = info.uv.x;
    out.v0 = info.uv.y;
    out.u1 = info.uv.x + info.uv.width;
    out.v1 = info.uv.y + info.uv.height;
    // A glyph with an empty box still advances the pen but makes no quad.
    out.visible = info.vert.width > 0.0f && info.vert.height > 0.0f;
    return true;
}

// Comes before any glyph is read. The '?' is requested too, because the layout falls back to it
// for a missing character.
static void Request(Font& font, const std::string& text, FontStyle style) {
    font.RequestCharactersInTexture(text, font.fontSize(), style);
    font.RequestCharactersInTexture("?", font.fontSize(), style);
}

Vector2 EngineTrueTypeLayout::CalculatePrintedSize(Font& font, const std::string& text, bool encoding, SymbolStyle,
                                                   FontStyle style) {
    Request(font, text, style);
    TrueTypeGlyphSource src(font, style);
    Vector2 px = UITextLayout::PrintedSize(src, UIText::Decode(text), encoding);
    // 64 pixels at font size 16 return as 4; a size of 0 skips the division.
    return font.fontSize() > 0 ? px / static_cast<float>(font.fontSize()) : px;
}

std::string EngineTrueTypeLayout::WrapText(Font& font, const std::string& text, float maxWidth, int maxLineCount,
                                           bool encoding, SymbolStyle, FontStyle style) {
    Request(font, text, style);
    TrueTypeGlyphSource src(font, style);
    // maxWidth comes in units of the font size and is turned into pixels here, unlike the
    // lineWidth of Print, which is in pixels already.
    return UIText::Encode(UITextLayout::Wrap(src, UIText::Decode(text), maxWidth * font.fontSize(), maxLineCount, encoding));
}

void EngineTrueTypeLayout::Print(Font& font, const std::string& text, std::vector<Vector3>& verts, std::vector<Vector2>& uvs,
                                 std::vector<Color32>& cols, bool encoding, SymbolStyle, TextAlignment alignment,
                                 Color color, int lineWidth, FontStyle style) {
    Request(font, text, style);
    TrueTypeGlyphSource src(font, style);
    float scale = font.fontSize() > 0 ? 1.0f / font.fontSize() : 1.0f;
    UITextLayout::Print(src, UIText::Decode(text), color, encoding, alignment, static_cast<float>(lineWidth), scale,
                        {&verts, &uvs, &cols});
}

} // namespace engine
