/*
 * Measures, wraps and draws text with a dynamic font, working in pixels inside and in multiples of
 * the font size outside. DecodeAt feeds the UTF-8 text to the loops one code point at a time.
 * Print places quads with a whole-pixel pen, and Align then shifts the vertices of each finished
 * line. Font textures are asked for characters in GetBaseLine alone; elsewhere glyphs are just
 * looked up. WrapText and Print reuse static buffers, so calls to the same one must not overlap.
 */
#include "ui/UITrueTypeFont.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"

namespace {

std::string& Builder() {
    static std::string builder;
    return builder;
}

std::vector<engine::Color>& ColourStack() {
    static std::vector<engine::Color> colours;
    return colours;
}

// The code point at byte i and its length; a bad sequence is U+FFFD of one byte.
char32_t DecodeAt(const std::string& s, std::size_t i, std::size_t& len) {
    // i must be inside the string. On failure len stays 1, and decoding resumes at the very next
    // byte.
    const auto lead = static_cast<unsigned char>(s[i]);
    len = 1;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t cp = 0;
    // Lead bytes C0 and C1 could just encode values that fit one byte, so they are refused. C3 A9
    // gives 3, then 3 * 64 + 41 = 233.
    if (lead >= 0xC2 && lead < 0xE0) { extra = 1; cp = lead & 0x1Fu; }
    else if (lead >= 0xE0 && lead < 0xF0) { extra = 2; cp = lead & 0x0Fu; }
    else if (lead >= 0xF0 && lead < 0xF5) { extra = 3; cp = lead & 0x07u; }
    else return 0xFFFD;
    if (i + extra >= s.size()) return 0xFFFD;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0u) != 0x80u) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // The smallest value that needs this many bytes; E0 80 80 decodes to 0, is below 0x800 and is
    // refused as overlong.
    const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    len = extra + 1;
    return cp;
}

bool Glyph(engine::Font& font, char32_t ch, engine::FontStyle style, engine::CharacterInfo& info) {
    return font.GetCharacterInfo(ch, info, 0, style);
}

bool GlyphOrQuestion(engine::Font& font, char32_t ch, engine::FontStyle style, engine::CharacterInfo& info) {
    // Measuring and printing share this substitute, so a missing character takes the width of the
    // question mark that is drawn.
    return Glyph(font, ch, style, info) || Glyph(font, U'?', style, info);
}

// Turns pixels into multiples of the font size, with 1 as the factor when the size is not
// positive.
float Scale(const engine::Font& font) { return font.fontSize() > 0 ? 1.0f / static_cast<float>(font.fontSize()) : 1.0f; }

} // namespace

float UITrueTypeFont::GetBaseLine(engine::Font* font, engine::FontStyle style) {
    if (!font) return 0.0f;
    engine::CharacterInfo info;
    font->RequestCharactersInTexture(")_-", 0, style);
    // A glyph without height cannot serve as reference, so the letter A is tried next.
    bool found = Glyph(*font, U')', style, info) && info.vert.height != 0.0f;
    if (!found) {
        font->RequestCharactersInTexture("A", 0, style);
        found = Glyph(*font, U'A', style, info);
    }
    if (!found) return 0.0f;
    const float h = info.vert.height;
    // This centres the reference glyph in its line. For size 20, y 15 and height -18 the result is
    // -3 + 19 = 16, and Print then places the glyph from -1 to -19 in a line from 0 to -20.
    const float b = info.vert.y + h + (static_cast<float>(font->fontSize()) - h) * 0.5f;
    return static_cast<float>(engine::Mathf::RoundToInt(b));
}

engine::Vector2 UITrueTypeFont::CalculatePrintedSize(engine::Font* font, const std::string& text, bool, engine::SymbolStyle,
                                                     engine::FontStyle style) {
    if (!font || text.empty()) return {0.0f, 0.0f};
    const int size = font->fontSize();
    int w = 0, widest = 0, y = 0;
    engine::CharacterInfo info;
    for (std::size_t i = 0, len = 1; i < text.size(); i += len) {
        const char32_t c = DecodeAt(text, i, len);
        if (c == U'\n') {
            widest = std::max(widest, w);
            y += size;
            w = 0;
        } else if (c >= 32 && GlyphOrQuestion(*font, c, style, info)) {
            // Widths are cut to whole pixels as in Print, so both reach the same line width.
            w += static_cast<int>(info.width);
        }
    }
    const float s = size > 0 ? 1.0f / static_cast<float>(size) : 1.0f;
    // The last line has no newline to record its width or height, so both are added here; a single
    // line has height 1.
    return {static_cast<float>(std::max(w, widest)) * s, static_cast<float>(y + size) * s};
}

void UITrueTypeFont::EndLine(std::string& builder) {
    // A space before the break is overwritten, so "ab " becomes "ab" plus a newline. A buffer
    // holding just one space is left and extended.
    if (builder.size() > 1 && builder.back() == ' ') builder.back() = '\n';
    else builder += '\n';
}

std::string UITrueTypeFont::WrapText(engine::Font* font, const std::string& text, float maxWidth, int maxLineCount,
                                     bool encoding, engine::SymbolStyle, engine::FontStyle style) {
    if (!font) return text;
    // maxWidth is in multiples of the font size: 10 with a size of 20 gives 200 pixels.
    const float lineWidth = maxWidth * static_cast<float>(font->fontSize());
    if (lineWidth < 1.0f) return text;
    std::string& out = Builder();
    out.clear();
    if (text.empty()) return "";

    std::size_t start = 0;           // first byte of the pending text
    float remaining = lineWidth;
    // Counting starts at 1, so a maxLineCount of 0 is never reached and means no limit.
    int lines = 1;
    bool lineEmpty = true;
    char32_t previous = 0;
    const bool oneLine = maxLineCount == 1;
    engine::CharacterInfo info;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = 1;
        const char32_t c = DecodeAt(text, i, len);
        if (c == U'\n') {
            // i stays on the newline, so the pending word is still added after the loop and the
            // rest is dropped.
            if (oneLine || lines == maxLineCount) break;
            out.append(text, start, i + 1 - start);
            start = i + 1;
            previous = 0;
            ++lines;
            lineEmpty = true;
            remaining = lineWidth;
            i += len;
            continue;
        }
        // The first space after a word completes it, so the word is copied together with that
        // space. lineEmpty turns false, which means a later overflow can move the next word down
        // whole.
        if (c == U' ' && previous != U' ' && start < i) {
            out.append(text, start, i + 1 - start);
            lineEmpty = false;
            previous = U' ';
            start = i + 1;
        }
        // Colour codes take no width but stay in the pending text, so they are copied along. The
        // eight-byte form is recognised by its closing bracket alone.
        if (encoding && c == U'[') {
            if (i + 2 < text.size() && text[i + 1] == '-' && text[i + 2] == ']') { i += 3; continue; }
            if (i + 7 < text.size() && text[i + 7] == ']') { i += 8; continue; }
        }
        const float advance = Glyph(*font, c, style, info) ? info.width : 0.0f;
        remaining -= advance;
        if (remaining >= 0.0f) {
            previous = c;
            i += len;
            continue;
        }
        // The text is cut inside the word when no further line is allowed or when the word has the
        // line to itself; moving it down would not help. The character that did not fit opens the
        // next line, with its width already deducted, unless it is a space, which is dropped.
        if (oneLine || lineEmpty || lines == maxLineCount) {
            out.append(text, start, i - start);
            if (oneLine || lines == maxLineCount) return out;
            EndLine(out);
            ++lines;
            previous = 0;
            lineEmpty = true;
            if (c == U' ') {
                start = i + len;
                remaining = lineWidth;
            } else {
                start = i;
                remaining = lineWidth - advance;
            }
            i += len;
        } else {
            while (start < text.size() && text[start] == ' ') ++start;
            // Going back to the word's start measures it again on the new line. With 50 pixels and
            // 10 per character, "abc defg" overflows at e and becomes "abc", newline, "defg".
            // Since lineEmpty is now true, a word that is still too wide gets cut, and the loop
            // cannot repeat forever.
            i = start;
            ++lines;
            EndLine(out);
            previous = 0;
            lineEmpty = true;
            remaining = lineWidth;
        }
    }
    // Adds the last word, for which no space or newline followed.
    if (start < i) out.append(text, start, i - start);
    return out;
}

std::string UITrueTypeFont::WrapText(engine::Font* font, const std::string& text, float maxWidth, int maxLineCount,
                                     bool encoding, engine::FontStyle style) {
    return WrapText(font, text, maxWidth, maxLineCount, encoding, engine::SymbolStyle::None, style);
}

std::string UITrueTypeFont::WrapText(engine::Font* font, const std::string& text, float maxWidth, int maxLineCount,
                                     engine::FontStyle style) {
    return WrapText(font, text, maxWidth, maxLineCount, false, engine::SymbolStyle::None, style);
}

void UITrueTypeFont::Align(engine::Font* font, std::vector<engine::Vector3>& vertices, std::size_t firstIndex,
                           engine::TextAlignment alignment, int lineWidthUsed, int lineWidth) {
    if (!font || alignment == engine::TextAlignment::Left || font->fontSize() <= 0) return;
    float offset = static_cast<float>(lineWidth - lineWidthUsed);
    if (alignment == engine::TextAlignment::Center) offset *= 0.5f;
    // Whole pixels keep glyphs sharp, and a line wider than the limit stays at the left. Centring
    // 150 used pixels in 200 gives 25, or 1.25 units at font size 20.
    const int whole = std::max(0, engine::Mathf::RoundToInt(offset));
    const float dx = static_cast<float>(whole) / static_cast<float>(font->fontSize());
    // Shifts everything up to the end of the list, so a line has to be aligned before the next one
    // adds vertices.
    for (std::size_t k = firstIndex; k < vertices.size(); ++k) vertices[k].x += dx;
}

void UITrueTypeFont::Print(engine::Font* font, const std::string& text, std::vector<engine::Vector3>& vertices,
                           std::vector<engine::Vector2>& uvs, std::vector<engine::Color32>& colours, bool encoding,
                           engine::SymbolStyle, engine::TextAlignment alignment, engine::Color colour, int lineWidth,
                           engine::FontStyle style) {
    if (!font || text.empty()) return;
    const float baseline = GetBaseLine(font, style);
    std::vector<engine::Color>& stack = ColourStack();
    stack.clear();
    stack.push_back(colour);
    engine::Color current = colour;
    const float s = Scale(*font);
    const bool align = alignment != engine::TextAlignment::Left;
    // The list may already hold other vertices, and those must not be moved by Align.
    std::size_t lineStart = vertices.size();
    int penX = 0;
    float lineOffset = 0.0f;
    engine::CharacterInfo info;
    for (std::size_t i = 0, len = 1; i < text.size(); i += len) {
        const char32_t c = DecodeAt(text, i, len);
        if (c == U'\n') {
            if (align) Align(font, vertices, lineStart, alignment, penX, lineWidth);
            lineStart = vertices.size();
            lineOffset += static_cast<float>(font->fontSize());
            penX = 0;
            continue;
        }
        if (c < 32) continue;
        if (encoding && c == U'[') {
            char32_t window[8];
            std::size_t n = 0;
            // Bytes are widened one by one without decoding, so the length ParseSymbol returns is
            // also the number of bytes to skip.
            for (; n < 8 && i + n < text.size(); ++n) window[n] = static_cast<unsigned char>(text[i + n]);
            const int used = engine::UIText::ParseSymbol(std::u32string_view(window, n), 0, &stack);
            if (used > 0) {
                current = stack.back();
                len = static_cast<std::size_t>(used);
                continue;
            }
        }
        // A space moves the pen without a quad; a font lacking that glyph falls through to the
        // question mark.
        if (c == U' ' && Glyph(*font, c, style, info)) {
            penX += static_cast<int>(info.width);
            continue;
        }
        if (!GlyphOrQuestion(*font, c, style, info)) continue;
        const engine::Color32 c32 = current;
        colours.insert(colours.end(), 4, c32);
        const float gx = (info.vert.x + static_cast<float>(penX)) * s;
        // Each line lies one font size lower, which is 1 unit after scaling.
        const float gy = (info.vert.y + info.vert.height - baseline - lineOffset) * s;
        const float gw = info.vert.width * s, gh = info.vert.height * s;
        // The order is right and left at y + height, with both corners at y between them; the
        // texture coordinates must follow it.
        vertices.push_back({gx + gw, gy, 0.0f});
        vertices.push_back({gx + gw, gy - gh, 0.0f});
        vertices.push_back({gx, gy - gh, 0.0f});
        vertices.push_back({gx, gy, 0.0f});
        const float u = info.uv.x, v = info.uv.y, uw = info.uv.width, vh = info.uv.height;
        // A flipped glyph lies in the texture with its axes exchanged, so u changes along the
        // quad's height and v along its width.
        if (info.flipped) {
            uvs.push_back({u, v + vh});
            uvs.push_back({u + uw, v + vh});
            uvs.push_back({u + uw, v});
            uvs.push_back({u, v});
        } else {
            uvs.push_back({u + uw, v});
            uvs.push_back({u + uw, v + vh});
            uvs.push_back({u, v + vh});
            uvs.push_back({u, v});
        }
        penX += static_cast<int>(info.width);
    }
    // The last line usually ends without a newline, so it is aligned here.
    if (align && vertices.size() > lineStart) Align(font, vertices, lineStart, alignment, penX, lineWidth);
}

void UITrueTypeFont::MakePixelPerfect(engine::Font* font, engine::UILabel&) {
    if (!font) Debug::LogError("Fix this");
}

void UITrueTypeFont::MakePositionPerfect(engine::Font* font, engine::UIWidget& widget) {
    engine::Transform* t = widget.transform();
    if (!font || !t) return;
    const engine::Vector3 scale = t->localScale();
    const int size = font->fontSize();
    // Snapping makes sense just when a glyph pixel covers one unit, that is when the scale equals
    // the font size.
    if (engine::Mathf::RoundToInt(scale.x) != size || engine::Mathf::RoundToInt(scale.y) != size) return;
    const engine::Quaternion q = t->localRotation();
    // The dot product is the cosine of half the angle, so a turn beyond roughly 0.16 degrees
    // leaves the position alone.
    if (engine::Quaternion::Dot(q, engine::Quaternion::identity()) < 0.999999f) return;
    const engine::Vector2 rel = widget.relativeSize();
    const int pixelW = engine::Mathf::RoundToInt(scale.x * rel.x);
    const int pixelH = engine::Mathf::RoundToInt(scale.x * rel.y);
    using P = engine::UIWidget::Pivot;
    const P pivot = widget.pivot();
    const engine::Vector3 old = t->localPosition();
    engine::Vector3 p(std::floor(old.x), std::ceil(old.y), static_cast<float>(engine::Mathf::RoundToInt(old.z)));
    // An odd size around a centred pivot would put both edges between pixels. A width of 15 at x
    // 10.3 moves to 10.5, with edges at 3 and 18.
    if (pixelW % 2 != 0 && (pivot == P::Top || pivot == P::Center || pivot == P::Bottom)) p.x += 0.5f;
    if (pixelH % 2 != 0 && (pivot == P::Left || pivot == P::Center || pivot == P::Right)) p.y -= 0.5f;
    // Skips the write when the position is already aligned.
    if ((p - old).sqrMagnitude() >= 1e-10f) t->SetLocalPosition(p);
}
