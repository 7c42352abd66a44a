#pragma once
// A TrueType font of the engine: glyphs rendered on request into one atlas texture.
//
// CharacterInfo follows one convention throughout: vert is the glyph's box relative to
// the pen on the baseline, y up (vert.y is its bottom, vert.y + vert.height its top);
// uv is its place in the atlas in texture coordinates (y up), uv.x/uv.y being its
// top-left corner and uv.height negative, so (u, v) maps to the glyph's top-left.
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "engine/Asset.h"
#include "engine/Event.h"
#include "engine/Rect.h"
#include "engine/ui/GlyphProvider.h"

namespace engine {

class Texture2D;
class Material;

struct CharacterInfo {
    char32_t index = 0;
    Rect uv;
    Rect vert;
    float width = 0.0f;     // advance
    int size = 0;
    FontStyle style = FontStyle::Normal;
    bool flipped = false;   // stored turned in the atlas (this backend never does)
};

class Font : public Asset {
public:
    Font(std::shared_ptr<GlyphProvider> provider, int fontSize);
    ~Font() override;

    // A FreeType font from a file; null (logged) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path, int fontSize = 16);
    // The bundled font (Amiri: Latin and the Arabic presentation forms); null when missing.
    static std::shared_ptr<Font> Default();
    static std::string DefaultPath();

    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    float ascent(int size = 0);
    float lineHeight(int size = 0);

    // size 0 is the font's own size. Glyphs already in the atlas are kept.
    void RequestCharactersInTexture(const std::string& utf8, int size = 0, FontStyle style = FontStyle::Normal);
    bool GetCharacterInfo(char32_t ch, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal);
    bool HasCharacter(char32_t ch) const;

    std::shared_ptr<Texture2D> texture() const { return texture_; }
    std::shared_ptr<Material> material() const { return material_; }
    // Raised when the atlas grew or was rebuilt: texture coordinates handed out are stale.
    Event<> textureRebuilt;
    int atlasGeneration() const { return generation_; }
    // How many times any font's atlas has been rebuilt.
    static std::uint64_t AtlasRebuilds();
    GlyphProvider& provider() { return *provider_; }

private:
    struct Key {
        char32_t cp;
        int size;
        FontStyle style;
        bool operator<(const Key& o) const { return std::tie(cp, size, style) < std::tie(o.cp, o.size, o.style); }
    };
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;   // atlas pixels, y from the top
        GlyphBitmap metrics;              // coverage dropped once copied
    };
    bool Add(const Key& key);
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Rebuild();

    std::shared_ptr<GlyphProvider> provider_;
    int fontSize_ = 16;
    std::shared_ptr<Texture2D> texture_;
    std::shared_ptr<Material> material_;
    std::map<Key, Slot> glyphs_;
    std::map<Key, bool> missing_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int generation_ = 0;
};

} // namespace engine
