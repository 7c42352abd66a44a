/*
 * Walks text one code point at a time to measure, wrap or print it. The three methods share the
 * same rules for line breaks, control characters, colour codes and missing glyphs, so a measured
 * width matches the printed one; a change to one of these rules belongs in all three. Wrap inserts
 * line breaks into a copy of the text, which the other two then treat like breaks typed by hand.
 * Wrapped text is expected to go to Print with the same font and encoding flag.
 */
#include "engine/ui/UITextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"
#include "engine/ui/UIText.h"

namespace engine {

// False only when the font lacks '?' too; callers then give the character no width.
bool UITextLayout::GlyphOrFallback(GlyphSource& font, char32_t cp, char32_t prev, LayoutGlyph& g) {
    if (font.Glyph(cp, prev, g)) return true;
    return font.Glyph('?', prev, g);
}

Vector2 UITextLayout::PrintedSize(GlyphSource& font, std::u32string_view text, bool encoding) {
    if (text.empty()) return {};
    float width = 0.0f, widest = 0.0f;
    int lines = 1;
    char32_t prev = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0.0f;
            ++lines;
            // Kerning doesn't reach across a line break.
            prev = 0;
            continue;
        }
        if (c < 32) continue;
        if (encoding) {
            int n = UIText::ParseSymbol(text, i, nullptr);
            // Steps to the code's last character, as the loop adds one more. prev is left alone,
            // so kerning spans the code.
            if (n > 0) { i += static_cast<std::size_t>(n) - 1; continue; }
        }
        LayoutGlyph g;
        if (GlyphOrFallback(font, c, prev, g)) width += g.advance + font.spacingX();
        prev = c;
    }
    widest = std::max(widest, width);
    // Spacing lies only between lines: 3 lines of size 20 with spacing 2 are 64 high.
    float height = lines * static_cast<float>(font.size()) + (lines - 1) * font.spacingY();
    return {widest, height};
}

// Greedy wrap that copies text to out and, when a character no longer fits, turns the last space
// into a break. With glyphs 10 wide and maxWidth 50, "abc def" overflows at "e": the space becomes
// a break and the new line starts at width 10 for the "d" already copied.
std::u32string UITextLayout::Wrap(GlyphSource& font, std::u32string_view text, float maxWidth, int maxLines, bool encoding) {
    if (maxWidth < 1.0f) return std::u32string(text);
    std::u32string out;
    out.reserve(text.size() + 8);
    int lines = 1;
    float width = 0.0f;               // of the current output line
    std::size_t lineStart = 0;        // index in out where the current line starts
    std::size_t lastSpace = std::u32string::npos;  // index in out of the last breakable space
    float widthAfterSpace = 0.0f;     // width of what follows that space
    char32_t prev = 0;
    auto newLine = [&]() -> bool {
        // Refuses a line past the limit; each caller then stops and drops the rest of the text.
        if (maxLines > 0 && lines >= maxLines) return false;
        ++lines;
        return true;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') {
            if (!newLine()) break;
            out.push_back(c);
            lineStart = out.size();
            lastSpace = std::u32string::npos;
            width = widthAfterSpace = 0.0f;
            prev = 0;
            continue;
        }
        if (encoding) {
            int n = UIText::ParseSymbol(text, i, nullptr);
            if (n > 0) {
                // Codes are copied whole and add no width, so a break can't fall inside one.
                out.append(text.substr(i, static_cast<std::size_t>(n)));
                i += static_cast<std::size_t>(n) - 1;
                continue;
            }
        }
        if (c < 32) { out.push_back(c); continue; }
        LayoutGlyph g;
        float adv = GlyphOrFallback(font, c, prev, g) ? g.advance + font.spacingX() : 0.0f;
        if (c == ' ') {
            // A space never starts a wrap; it is where the next one may happen.
            out.push_back(c);
            width += adv;
            // A space at the start of a line isn't a break point, since breaking there would leave
            // an empty line.
            if (out.size() - 1 > lineStart) {
                lastSpace = out.size() - 1;
                widthAfterSpace = 0.0f;
            }
            prev = c;
            continue;
        }
        // The first character of a line is placed even when it is wider than maxWidth; otherwise
        // it could never be placed.
        if (width + adv > maxWidth && out.size() > lineStart) {
            if (lastSpace != std::u32string::npos) {
                // Break at the last space: it becomes the line break.
                if (!newLine()) { out.resize(lastSpace); return out; }
                out[lastSpace] = '\n';
                lineStart = lastSpace + 1;
                width = widthAfterSpace;
                lastSpace = std::u32string::npos;
                widthAfterSpace = 0.0f;
            } else {
                // One word longer than the line: break inside it.
                if (!newLine()) return out;
                out.push_back('\n');
                lineStart = out.size();
                width = 0.0f;
            }
        }
        out.push_back(c);
        width += adv;
        widthAfterSpace += adv;
        prev = c;
    }
    return out;
}

// Appends four entries per visible glyph to each buffer, keeping the three parallel. The pen moves
// in unscaled pixels, and scale is applied only when vertices are written or shifted.
void UITextLayout::Print(GlyphSource& font, std::u32string_view text, Color color, bool encoding, TextAlignment alignment,
                         float lineWidth, float scale, const UIGeometryBuffers& out) {
    if (text.empty()) return;
    // Starts with the base colour, and ParseSymbol never pops the last entry, so back() is valid
    // throughout.
    std::vector<Color> stack{color};
    Color32 current = color;
    float x = 0.0f, lineTop = 0.0f;
    // Vertices already in the buffer lie before this index, so alignment doesn't move them.
    std::size_t lineFirst = out.verts->size();
    char32_t prev = 0;
    const float lineStep = static_cast<float>(font.size()) + font.spacingY();
    // Shifts a finished line, as its width is known only at its end: 60 used of 100 moves it 20
    // when centred. Whole-pixel offsets keep glyph positions from gaining fractions, and a line
    // wider than lineWidth stays at the left.
    auto align = [&](float used) {
        if (alignment == TextAlignment::Left) return;
        float offset = alignment == TextAlignment::Right ? lineWidth - used : (lineWidth - used) * 0.5f;
        offset = Mathf::Round(offset);
        if (offset <= 0.0f) return;
        for (std::size_t k = lineFirst; k < out.verts->size(); ++k) (*out.verts)[k].x += offset * scale;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') {
            align(x);
            lineFirst = out.verts->size();
            x = 0.0f;
            lineTop += lineStep;
            prev = 0;
            continue;
        }
        if (c < 32) continue;
        if (encoding) {
            int n = UIText::ParseSymbol(text, i, &stack);
            if (n > 0) {
                current = stack.back();
                i += static_cast<std::size_t>(n) - 1;
                continue;
            }
        }
        LayoutGlyph g;
        if (!GlyphOrFallback(font, c, prev, g)) { prev = c; continue; }
        if (g.visible && c != ' ') {
            float l = (x + g.x0) * scale, r = (x + g.x1) * scale;
            // The layout measures downwards, but vertices have y up, hence the minus signs.
            float t = -(lineTop + g.top) * scale, b = -(lineTop + g.bottom) * scale;
            out.verts->push_back({r, t, 0.0f});
            out.verts->push_back({r, b, 0.0f});
            out.verts->push_back({l, b, 0.0f});
            out.verts->push_back({l, t, 0.0f});
            out.uvs->push_back({g.u1, g.v0});
            out.uvs->push_back({g.u1, g.v1});
            out.uvs->push_back({g.u0, g.v1});
            out.uvs->push_back({g.u0, g.v0});
            for (int k = 0; k < 4; ++k) out.cols->push_back(current);
        }
        x += g.advance + font.spacingX();
        prev = c;
    }
    // The last line has no line break after it to trigger its alignment.
    align(x);
}

} // namespace engine
