/*
 * Packs glyph bitmaps from a GlyphProvider into one atlas texture and answers lookups for their
 * metrics and texture coordinates. A request turns each new code point, size and style into a key;
 * Add renders it, Place finds room in rows, and Grow or Rebuild makes room when there is none.
 * Callers request characters before looking them up, and look them up again after textureRebuilt,
 * since the atlas size or layout has changed by then.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIText.h"

namespace engine {
namespace {
constexpr int kStartSize = 256;
constexpr int kMaxSize = 2048;
std::atomic<std::uint64_t> g_atlasRebuilds{0};
} // namespace

std::uint64_t Font::AtlasRebuilds() { return g_atlasRebuilds.load(std::memory_order_relaxed); }

Font::Font(std::shared_ptr<GlyphProvider> provider, int fontSize) : provider_(std::move(provider)) {
    SetFontSize(fontSize);
    texture_ = std::make_shared<Texture2D>(kStartSize, kStartSize);
    texture_->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(kStartSize) * kStartSize, Color32(255, 255, 255, 0)));
    texture_->filterMode = FilterMode::Bilinear;
    texture_->wrapMode = TextureWrapMode::Clamp;
    material_ = std::make_shared<Material>(Shader::Find("Unlit/Transparent Colored"));
    material_->SetMainTexture(texture_);
    if (provider_) SetName(provider_->familyName());
}

Font::~Font() = default;

std::string Font::DefaultPath() {
    const char* candidates[] = {
        "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf",
        "/usr/share/fonts/truetype/fonts-hosny-amiri/Amiri-Regular.ttf",
        "/usr/share/fonts/truetype/amiri/Amiri-Regular.ttf",
    };
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) return c;
    return candidates[0];
}

std::shared_ptr<Font> Font::Load(const std::string& path, int fontSize) {
    auto provider = LoadFreeTypeGlyphProvider(path);
    if (!provider) return nullptr;
    return std::make_shared<Font>(std::move(provider), fontSize);
}

std::shared_ptr<Font> Font::Default() {
    // The static keeps the first result for the whole run, null included, so a failed load is not
    // tried again.
    static std::shared_ptr<Font> font = Load(DefaultPath(), 16);
    return font;
}

float Font::ascent(int size) { return provider_ ? provider_->Metrics(size > 0 ? size : fontSize_).ascender : 0.0f; }
float Font::lineHeight(int size) { return provider_ ? provider_->Metrics(size > 0 ? size : fontSize_).lineHeight : 0.0f; }

bool Font::HasCharacter(char32_t ch) const { return provider_ && provider_->HasGlyph(ch); }

void Font::RequestCharactersInTexture(const std::string& utf8, int size, FontStyle style) {
    if (!provider_) return;
    if (size <= 0) size = fontSize_;
    auto request = [&](char32_t cp) {
        if (cp < 32) return;
        Key k{cp, size, style};
        // missing_ remembers keys the provider could not render, so text that repeats them costs a
        // lookup and not another render.
        if (glyphs_.count(k) || missing_.count(k)) return;
        Add(k);
    };
    // Plain ASCII (digits, most labels) needs no decoded copy.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        for (const char c : utf8) request(static_cast<char32_t>(static_cast<unsigned char>(c)));
        return;
    }
    for (char32_t cp : UIText::Decode(utf8)) request(cp);
}

bool Font::GetCharacterInfo(char32_t ch, CharacterInfo& info, int size, FontStyle style) {
    if (size <= 0) size = fontSize_;
    // A lookup does not render: a glyph not requested beforehand, or dropped by Rebuild, gives
    // false and leaves info untouched.
    auto it = glyphs_.find(Key{ch, size, style});
    if (it == glyphs_.end()) return false;
    const Slot& s = it->second;
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    info.index = ch;
    info.size = size;
    info.style = style;
    info.flipped = false;
    info.width = s.metrics.advance;
    info.vert = Rect(static_cast<float>(s.metrics.bearingX), static_cast<float>(s.metrics.bearingY - s.h), static_cast<float>(s.w),
                     static_cast<float>(s.h));
    // Slots count from the top but texture coordinates from the bottom: y 64 and height 16 in a
    // 256 atlas give uv.y 0.75 and height -0.0625.
    info.uv = Rect(s.x / tw, 1.0f - s.y / th, s.w / tw, -(s.h / th));
    return true;
}

// Fills rows from left to right with a one-pixel gap between glyphs. In a 256 atlas with penX_ at
// 240, a 15-wide glyph still fits (240 + 15 + 1 = 256), while a 16-wide one starts a new row below
// the tallest glyph of the current one. On false x and y are untouched, though the pen may have
// moved to a new row.
bool Font::Place(int w, int h, int& x, int& y) {
    const int size = texture_->width();
    if (penX_ + w + 1 > size) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > texture_->height() || w + 2 > size) return false;
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    if (h > rowHeight_) rowHeight_ = h;
    return true;
}

void Font::Grow() {
    // Doubles the atlas keeping every glyph where it is (pixels from the top stay the same).
    const int w = texture_->width(), h = texture_->height();
    const int nw = w * 2, nh = h * 2;
    std::vector<Color32> px(static_cast<std::size_t>(nw) * nh, Color32(255, 255, 255, 0));
    const auto& old = texture_->pixels();
    for (int row = 0; row < h; ++row) {
        // Row from the top stays: texture row (h-1-row) moves to (nh-1-row).
        const Color32* src = old.data() + static_cast<std::size_t>(h - 1 - row) * w;
        // Growing 256 to 512 moves the top row from texture row 255 to 511, so slot positions stay
        // valid and only the divisors in GetCharacterInfo change.
        std::copy(src, src + w, px.begin() + static_cast<std::ptrdiff_t>(nh - 1 - row) * nw);
    }
    texture_->Resize(nw, nh);
    texture_->SetPixels32(px);
    ++generation_;
    ++g_atlasRebuilds;
    // Raised before Add has stored the glyph that caused the growth, so a handler cannot look that
    // one up yet.
    textureRebuilt.Raise();
}

void Font::Rebuild() {
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    texture_->SetPixels32(std::vector<Color32>(texture_->pixels().size(), Color32(255, 255, 255, 0)));
    ++generation_;
    ++g_atlasRebuilds;
    textureRebuilt.Raise();
}

bool Font::Add(const Key& key) {
    GlyphBitmap bm;
    if (!provider_->Render(key.cp, key.size, key.style, bm)) {
        missing_[key] = true;
        return false;
    }
    int x = 0, y = 0;
    // Each Grow doubles the side, so growth stops at 2048. After Rebuild, a glyph that does not
    // fit even the empty atlas is given up without entering missing_.
    while (!Place(bm.width, bm.height, x, y)) {
        if (texture_->width() < kMaxSize) {
            Grow();
        } else {
            Logger::LogWarning("Font " + name() + ": atlas full, rebuilding");
            Rebuild();
            if (!Place(bm.width, bm.height, x, y)) return false;
            break;
        }
    }
    // Pixels and size are fetched only now, since Grow may have changed both.
    auto& px = texture_->mutablePixels();
    const int tw = texture_->width(), th = texture_->height();
    for (int r = 0; r < bm.height; ++r)
        for (int c = 0; c < bm.width; ++c) {
            int tx = x + c, ty = th - 1 - (y + r);
            px[static_cast<std::size_t>(ty) * tw + tx] = Color32(255, 255, 255, bm.coverage[static_cast<std::size_t>(r) * bm.width + c]);
        }
    Slot s;
    s.x = x;
    s.y = y;
    s.w = bm.width;
    s.h = bm.height;
    bm.coverage.clear();
    s.metrics = std::move(bm);
    glyphs_[key] = std::move(s);
    return true;
}

} // namespace engine
