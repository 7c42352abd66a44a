/*
 * Loads a font file into memory and renders single glyphs through FreeType as 8-bit coverage
 * bitmaps with pixel metrics. LoadFreeTypeGlyphProvider reads the bytes and hands out a provider
 * only once Open has succeeded; Render and Metrics then share one face, whose current pixel size
 * SetSize caches. Because both change that shared face, calls on one provider must not overlap.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Log.h"
#include "engine/ui/GlyphProvider.h"

namespace engine {
namespace {

class FreeTypeGlyphProvider : public GlyphProvider {
public:
    // The face belongs to the library, and FT_Done_FreeType frees the faces still open, so the
    // face must go first.
    ~FreeTypeGlyphProvider() override {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }

    bool Open(std::vector<std::uint8_t> bytes, const std::string& path) {
        // FT_New_Memory_Face does not copy its data, so bytes_ has to live as long as face_.
        bytes_ = std::move(bytes);
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            Logger::LogError("Font: FreeType could not start");
            return false;
        }
        if (FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) {
            face_ = nullptr;
            Logger::LogError("Font: not a font file: " + path);
            return false;
        }
        FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
        return true;
    }

    std::string familyName() const override { return face_ && face_->family_name ? face_->family_name : ""; }

    bool HasGlyph(char32_t cp) const override { return face_ && FT_Get_Char_Index(face_, cp) != 0; }

    bool Render(char32_t cp, int pixelSize, FontStyle style, GlyphBitmap& out) override {
        FT_UInt index = FT_Get_Char_Index(face_, cp);
        if (index == 0 || pixelSize <= 0) return false;
        if (!SetSize(pixelSize)) return false;
        bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
        bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
        // 16.16 fixed point: 0x0366A is about 0.21, so a point 20 pixels above the baseline shifts
        // right by about 4.25.
        FT_Matrix shear{0x10000L, italic ? 0x0366AL : 0L, 0L, 0x10000L};
        FT_Set_Transform(face_, &shear, nullptr);
        FT_Error err = FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
        // Cleared before the error check, so that no exit path leaves the shear on the face.
        FT_Set_Transform(face_, nullptr, nullptr);
        if (err != 0) return false;
        FT_GlyphSlot slot = face_->glyph;
        // The strength is in 1/64 pixel: at size 24 it is 48, which thickens strokes by 0.75
        // pixel, horizontally only. The advance is not widened.
        if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_EmboldenXY(&slot->outline, pixelSize * 2, 0);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        const FT_Bitmap& bm = slot->bitmap;
        out.width = static_cast<int>(bm.width);
        out.height = static_cast<int>(bm.rows);
        out.bearingX = slot->bitmap_left;
        out.bearingY = slot->bitmap_top;
        out.advance = static_cast<float>(slot->advance.x) / 64.0f;
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        for (int y = 0; y < out.height; ++y) {
            // Rows are pitch bytes apart, which can exceed the width, so they are copied one by
            // one into a tightly packed array.
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < out.width; ++x) out.coverage[static_cast<std::size_t>(y) * out.width + x] = row[x];
        }
        return true;
    }

    FontMetrics Metrics(int pixelSize) override {
        FontMetrics m;
        if (!SetSize(pixelSize)) return m;
        m.ascender = static_cast<float>(face_->size->metrics.ascender) / 64.0f;
        m.descender = static_cast<float>(face_->size->metrics.descender) / 64.0f;
        m.lineHeight = static_cast<float>(face_->size->metrics.height) / 64.0f;
        return m;
    }

private:
    bool SetSize(int pixelSize) {
        // size_ changes only after FreeType accepts a size, so a refused size is tried again
        // rather than taken as set.
        if (pixelSize == size_) return true;
        if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        size_ = pixelSize;
        return true;
    }

    std::vector<std::uint8_t> bytes_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int size_ = 0;
};

} // namespace

std::shared_ptr<GlyphProvider> LoadFreeTypeGlyphProvider(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Logger::LogError("Font: cannot open " + path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto p = std::make_shared<FreeTypeGlyphProvider>();
    if (!p->Open(std::move(bytes), path)) return nullptr;
    return p;
}

} // namespace engine
