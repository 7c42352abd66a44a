/*
 * Looks up a bitmap font's glyphs and turns them into metrics and texture coordinates for the
 * shared layout code. Measuring, wrapping and printing each build a short-lived BitmapGlyphSource,
 * decode the text to characters and let UITextLayout work in font pixels, converting to or from
 * line units by the line height. The source holds a reference to the font, so it must not outlive
 * it. BuiltIn paints a small font in memory.
 */
#include "engine/ui/UIFont.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIText.h"

namespace engine {

// The first matching pair wins, and a pair that is not listed adds nothing.
int BMGlyph::GetKerning(int previous) const {
    for (auto& k : kerning)
        if (k.first == previous) return k.second;
    return 0;
}

const BMGlyph* BMFont::GetGlyph(int index) const {
    auto it = glyphs.find(index);
    return it == glyphs.end() ? nullptr : &it->second;
}

// An atlas takes precedence: while one is set, a material given through SetMaterial is not used.
std::shared_ptr<Material> UIFont::material() const {
    if (atlas) return atlas->spriteMaterial;
    return material_;
}

std::shared_ptr<Texture> UIFont::texture() const {
    auto m = material();
    return m ? m->mainTexture() : nullptr;
}

// The texture's real size comes first, then the size noted in the font, and at least 1, because
// Glyph divides by both values.
BitmapGlyphSource::BitmapGlyphSource(const UIFont& font) : font_(font) {
    auto tex = font.texture();
    texW_ = tex && tex->width() > 0 ? static_cast<float>(tex->width()) : static_cast<float>(std::max(1, font.bmFont.texWidth));
    texH_ = tex && tex->height() > 0 ? static_cast<float>(tex->height()) : static_cast<float>(std::max(1, font.bmFont.texHeight));
    if (font.atlas) {
        if (const UIAtlas::Sprite* s = font.atlas->GetSprite(font.spriteName)) {
            // Glyph positions are pixels, so a sprite rectangle stored in another form is
            // converted to pixels before its corner becomes the offset added to each glyph.
            Rect outer = font.atlas->coordinates == UIAtlas::Coordinates::Pixels ? s->outer
                                                                                  : UIAtlas::ToPixels(s->outer, texW_, texH_);
            offX_ = outer.x;
            offY_ = outer.y;
        }
    }
}

// Rows count from the top in the font and v from the bottom, hence the 1 minus. The built-in 'A'
// sits at (8, 26), 6 x 8, in a 128 x 72 texture: u0 = 8/128 = 0.0625, v0 = 1 - 26/72 = 0.64, v1 =
// 1 - 34/72 = 0.53.
bool BitmapGlyphSource::Glyph(char32_t cp, char32_t previous, LayoutGlyph& out) {
    const BMGlyph* g = font_.bmFont.GetGlyph(static_cast<int>(cp));
    if (!g) return false;
    // A previous character of 0 means there is none, so no kerning is looked up.
    out.advance = static_cast<float>(g->advance + (previous ? g->GetKerning(static_cast<int>(previous)) : 0));
    out.x0 = static_cast<float>(g->offsetX);
    out.x1 = static_cast<float>(g->offsetX + g->width);
    out.top = static_cast<float>(g->offsetY - font_.bmFont.baseOffset);
    out.bottom = out.top + static_cast<float>(g->height);
    float px = offX_ + g->x, py = offY_ + g->y;
    out.u0 = px / texW_;
    out.u1 = (px + g->width) / texW_;
    out.v0 = 1.0f - py / texH_;
    out.v1 = 1.0f - (py + g->height) / texH_;
    // A glyph without area, such as the built-in space, still advances the pen.
    out.visible = g->width > 0 && g->height > 0;
    return true;
}

Vector2 UIFont::CalculatePrintedSize(const std::string& text, bool encoding, SymbolStyle) const {
    BitmapGlyphSource src(*this);
    Vector2 px = UITextLayout::PrintedSize(src, UIText::Decode(text), encoding);
    // Pixels to line units: a width of 24 at size 12 becomes 2. A size of 0 leaves pixels.
    float inv = size() > 0 ? 1.0f / size() : 1.0f;
    return px * inv;
}

std::string UIFont::WrapText(const std::string& text, float maxWidth, int maxLineCount, bool encoding, SymbolStyle) const {
    BitmapGlyphSource src(*this);
    return UIText::Encode(UITextLayout::Wrap(src, UIText::Decode(text), maxWidth * size(), maxLineCount, encoding));
}

void UIFont::Print(const std::string& text, Color color, std::vector<Vector3>& verts, std::vector<Vector2>& uvs,
                   std::vector<Color32>& cols, bool encoding, SymbolStyle, Alignment alignment, int lineWidth) const {
    BitmapGlyphSource src(*this);
    // Here lineWidth reaches the layout as given, unlike WrapText's maxWidth, which is multiplied
    // by the size first.
    float scale = size() > 0 ? 1.0f / size() : 1.0f;
    UITextLayout::Print(src, UIText::Decode(text), color, encoding, alignment, static_cast<float>(lineWidth), scale,
                        {&verts, &uvs, &cols});
}

std::shared_ptr<UIFont> UIFont::BuiltIn() {
    static std::shared_ptr<UIFont> font = [] {
        // 16 x 6 cells of 8 x 12 pixels for characters 32..127; each glyph is a filled box
        // 6 x 8 pixels with a one-pixel hole, so text shows as blocks.
        constexpr int cw = 8, ch = 12, cols = 16, rows = 6;
        auto tex = std::make_shared<Texture2D>(cols * cw, rows * ch);
        tex->filterMode = FilterMode::Point;
        tex->wrapMode = TextureWrapMode::Clamp;
        std::vector<Color32> px(static_cast<std::size_t>(cols * cw) * rows * ch, Color32(255, 255, 255, 0));
        auto f = std::make_shared<UIFont>();
        f->SetName("BuiltIn");
        f->bmFont.charSize = ch;
        f->bmFont.texWidth = cols * cw;
        f->bmFont.texHeight = rows * ch;
        for (int c = 32; c < 128; ++c) {
            int cell = c - 32, cx = (cell % cols) * cw, cy = (cell / cols) * ch;
            BMGlyph g;
            g.index = c;
            g.x = cx;
            g.y = cy + 2;
            g.width = c == 32 ? 0 : 6;
            g.height = c == 32 ? 0 : 8;
            g.offsetX = 1;
            g.offsetY = 2;
            g.advance = cw;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    // The hole moves with the character code, so neighbouring characters look
                    // different: 'A' (65) has it at x = 2 + 2, y = 3 + 1.
                    bool hole = x == 2 + (c % 3) && y == 3 + (c % 4);
                    // Pixel rows run bottom up while g.y runs top down: the top row of 'A' is 71 -
                    // 26 = 45.
                    int tx = cx + x, ty = (rows * ch - 1) - (g.y + y);
                    px[static_cast<std::size_t>(ty) * cols * cw + tx] = Color32(255, 255, 255, hole ? 0 : 255);
                }
            f->bmFont.glyphs[c] = g;
        }
        tex->SetPixels32(px);
        auto mat = std::make_shared<Material>(Shader::Find("Unlit/Transparent Colored"));
        mat->SetMainTexture(tex);
        f->SetMaterial(mat);
        return f;
    }();
    return font;
}

} // namespace engine
