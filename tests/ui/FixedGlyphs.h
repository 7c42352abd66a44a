#pragma once
// A glyph provider of fixed metrics for layout tests: every glyph of its set is 8 x 12
// pixels, 1 right of the pen, 10 above the baseline and 2 below it, with an advance of 10
// (space 5); characters outside the set have no glyph.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphProvider.h"

class FixedGlyphs : public engine::GlyphProvider {
public:
    explicit FixedGlyphs(std::u32string missing = U"#") : missing_(std::move(missing)) {}
    std::string familyName() const override { return "Fixed"; }
    bool HasGlyph(char32_t cp) const override { return cp >= 32 && cp < 127 && missing_.find(cp) == std::u32string::npos; }
    bool Render(char32_t cp, int, engine::FontStyle, engine::GlyphBitmap& out) override {
        if (!HasGlyph(cp)) return false;
        out = {};
        out.advance = cp == U' ' ? 5.0f : 10.0f;
        if (cp != U' ') {
            out.width = 8;
            out.height = 12;
            out.bearingX = 1;
            out.bearingY = 10;
            out.coverage.assign(8 * 12, 255);
        }
        return true;
    }
    engine::FontMetrics Metrics(int pixelSize) override { return {10.0f, -2.0f, 12.0f}; }

    // A font of this provider at size 20 with the printable ASCII set rendered.
    static std::shared_ptr<engine::Font> Font(int size = 20) {
        auto font = std::make_shared<engine::Font>(std::make_shared<FixedGlyphs>(), size);
        std::string all;
        for (char c = 32; c < 127; ++c) all += c;
        font->RequestCharactersInTexture(all);
        return font;
    }

private:
    std::u32string missing_;
};
