/*
 * Turns UTF-8 text into positioned glyph quads. Populate decodes the text, measures each code
 * point, cuts the result into spans, then places the spans that fit the height and emits their
 * vertices. The advances run parallel to the code points, so a span indexes both. Without a font
 * it stops before anything is decoded. Results stay in the members until the next run clears them.
 */
#include "engine/canvas/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

void DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i++]);
        if (b < 0x80) { out.push_back(b); continue; }
        // Counts the continuation bytes the lead byte announces; a stray continuation byte, or
        // 0xF8 and above, gives -1 and becomes one U+FFFD.
        const int extra = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0) { out.push_back(0xFFFD); continue; }
        // Keeps the payload bits of the lead byte: E2 82 AC starts as 0x2, grows to 0x82 and ends
        // as 0x20AC.
        char32_t cp = b & (0x3F >> extra);
        bool broken = false;
        for (int k = 0; k < extra; ++k) {
            // The byte that breaks a sequence is not consumed, so C3 41 yields U+FFFD and then
            // 'A'.
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) { broken = true; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        }
        out.push_back(broken ? 0xFFFD : cp);
    }
}

void AppendUtf8(char32_t cp, std::string& out) {
    // Surrogates and values past the Unicode range have no UTF-8 form, so they are written as
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& s) {
    codePoints_.clear();
    advances_.clear();
    lines_.clear();
    verts_.clear();
    spans_.clear();
    if (!s.font) return false;
    Font& f = *s.font;
    const int size = s.fontSize > 0 ? s.fontSize : 1;
    f.RequestCharactersInTexture(text, size, s.fontStyle);
    DecodeUtf8(text, codePoints_);
    for (char32_t cp : codePoints_) {
        CharacterInfo info;
        // Control characters and glyphs the font lacks still get an entry, with no width, to keep
        // the indices aligned.
        advances_.push_back(cp >= 32 && f.GetCharacterInfo(cp, info, size, s.fontStyle) ? info.width : 0.0f);
    }
    const float maxWidth = s.wrap ? s.generationExtents.x : 1e30f;
    const std::size_t n = codePoints_.size();
    std::size_t i = 0;
    while (i < n) {
        Span line{i, i, 0.0f};
        std::size_t lastBreak = n;
        float widthAtBreak = 0.0f;
        std::size_t j = i;
        bool newline = false;
        while (j < n) {
            const char32_t cp = codePoints_[j];
            if (cp == '\n') { newline = true; line.end = j; ++j; break; }
            const float w = advances_[j];
            // The second test lets a line take one character even if it is too wide; without it
            // the outer loop would never advance.
            if (line.width + w > maxWidth && j > line.begin) {
                if (cp == ' ') { line.end = j; ++j; break; }
                // Goes back to the last space and drops it: with advances of 10 and a width of 40,
                // "ab cd" overflows at d, ends at index 2 with width 20, and resumes at c.
                if (lastBreak != n) { line.end = lastBreak; line.width = widthAtBreak; j = lastBreak + 1; break; }
                line.end = j;   // a word longer than the line breaks anywhere
                break;
            }
            if (cp == ' ') { lastBreak = j; widthAtBreak = line.width; }
            line.width += w;
            ++j;
            line.end = j;
        }
        if (j >= n && !newline) line.end = n;
        spans_.push_back(line);
        i = j;
        // Text ending in a newline has an empty last line; empty text has no line.
        if (newline && i >= n) spans_.push_back(Span{i, i, 0.0f});
    }
    const float lineHeight = f.lineHeight(size) * (s.lineSpacing > 0.0f ? s.lineSpacing : 1.0f);
    const float ascent = f.ascent(size);
    if (lineHeight <= 0.0f) return true;
    const Vector2 ext = s.generationExtents;
    const int fitting = std::min(static_cast<int>(spans_.size()), static_cast<int>(std::floor(ext.y / lineHeight)));
    const float xMin = -s.pivot.x * ext.x, yMax = (1.0f - s.pivot.y) * ext.y;
    const float block = lineHeight * static_cast<float>(std::max(fitting, 0));
    // Places the block of lines in the spare height: extents of 100, a centre pivot, two lines of
    // 20 and a middle anchor give 50 - 60 * 0.5 = 20.
    const float top = yMax - (ext.y - block) * AnchorFractionY(s.textAnchor);
    const Color32 c(s.color);
    for (int k = 0; k < fitting; ++k) {
        const Span& line = spans_[static_cast<std::size_t>(k)];
        const float lineTop = top - lineHeight * static_cast<float>(k);
        lines_.push_back(UILineInfo{static_cast<int>(line.begin), lineHeight, lineTop});
        float pen = xMin + (ext.x - line.width) * AnchorFractionX(s.textAnchor);
        const float baseline = lineTop - ascent;
        for (std::size_t q = line.begin; q < line.end; ++q) {
            const char32_t cp = codePoints_[q];
            CharacterInfo info;
            if (cp < 32 || !f.GetCharacterInfo(cp, info, size, s.fontStyle)) continue;
            if (info.vert.width > 0.0f && info.vert.height > 0.0f) {
                const float x0 = pen + info.vert.x, y0 = baseline + info.vert.y;
                const float x1 = x0 + info.vert.width, y1 = y0 + info.vert.height;
                const float u0 = info.uv.x, u1 = info.uv.x + info.uv.width;
                // uv.y belongs to the glyph's upper edge, so v runs against y.
                const float v0 = info.uv.y + info.uv.height, v1 = info.uv.y;
                verts_.push_back({{x1, y1, 0}, {u1, v1}, c});
                verts_.push_back({{x1, y0, 0}, {u1, v0}, c});
                verts_.push_back({{x0, y0, 0}, {u0, v0}, c});
                verts_.push_back({{x0, y1, 0}, {u0, v1}, c});
            }
            pen += info.width;
        }
    }
    return true;
}

} // namespace engine
