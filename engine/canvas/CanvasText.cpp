#include "engine/canvas/CanvasText.h"

#include <algorithm>
#include <cmath>

#include "engine/Matrix4x4.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// Next code point of UTF-8 text at i (advancing i); U+FFFD for a broken sequence.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

float Advance(Font& font, char32_t cp, int size) {
    CharacterInfo info;
    return font.GetCharacterInfo(cp, info, size) ? info.width : 0.0f;
}

} // namespace

void CanvasText::OnCreate() {
    Graphic::OnCreate();
    if (!font) font = Font::Default();
}

void CanvasText::Relayout(float maxWidth) {
    lines_.clear();
    Font& f = *font;
    const int size = fontSize > 0 ? fontSize : 1;
    f.RequestCharactersInTexture(text, size);
    std::size_t i = 0;
    while (i < text.size()) {
        Line line{i, i, 0.0f};
        std::size_t lastBreak = std::string::npos;   // end of the line when broken at the last space
        float widthAtBreak = 0.0f;
        std::size_t j = i;
        bool newline = false;
        while (j < text.size()) {
            std::size_t next = j;
            const char32_t cp = NextCodePoint(text, next);
            if (cp == '\n') { newline = true; line.end = j; j = next; break; }
            const float w = cp < 32 ? 0.0f : Advance(f, cp, size);
            if (line.width + w > maxWidth && j > line.begin) {
                if (cp == ' ') { line.end = j; j = next; break; }
                if (lastBreak != std::string::npos) { line.end = lastBreak; line.width = widthAtBreak; j = lastBreak + 1; break; }
                line.end = j;   // a word longer than the line breaks anywhere
                break;
            }
            if (cp == ' ') { lastBreak = j; widthAtBreak = line.width; }
            line.width += w;
            j = next;
            line.end = j;
        }
        if (j >= text.size() && !newline) line.end = text.size();
        lines_.push_back(line);
        i = j;
        if (newline && i >= text.size()) lines_.push_back(Line{i, i, 0.0f});
    }
    laidText_ = text;
    laidSize_ = fontSize;
    laidWidth_ = maxWidth;
    laidFont_ = font.get();
}

void CanvasText::Draw(UIDrawList& list, const Matrix4x4& toScreen, float alpha) {
    const RectTransform* rt = rectTransform();
    if (!rt || !font || text.empty()) return;
    const Rect r = rt->rect();
    if (!std::isfinite(r.width) || !std::isfinite(r.height) || r.width <= 0.0f) return;
    if (laidFont_ != font.get() || laidSize_ != fontSize || laidWidth_ != r.width || laidText_ != text) Relayout(r.width);
    const Color32 c = Tinted(color, alpha);
    if (c.a == 0) return;
    Font& f = *font;
    const int size = fontSize > 0 ? fontSize : 1;
    const float lineHeight = f.lineHeight(size), ascent = f.ascent(size);
    if (lineHeight <= 0.0f) return;
    const int fitting = std::min(static_cast<int>(lines_.size()), static_cast<int>(std::floor(r.height / lineHeight)));
    if (fitting <= 0) return;
    // The clip is the rect's screen bounds.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& p : {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMax(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
                             Vector3(r.xMax(), r.yMax(), 0)}) {
        const Vector3 s = toScreen.MultiplyPoint3x4(p);
        minX = std::min(minX, s.x); maxX = std::max(maxX, s.x); minY = std::min(minY, s.y); maxY = std::max(maxY, s.y);
    }
    list.SetState(f.texture().get(), BlendMode::AlphaBlend, true, Rect::MinMaxRect(minX, minY, maxX, maxY), Vector2());
    const float block = lineHeight * static_cast<float>(fitting);
    const float top = r.yMax() - (r.height - block) * AnchorFractionY(alignment);
    for (int n = 0; n < fitting; ++n) {
        const Line& line = lines_[static_cast<std::size_t>(n)];
        float pen = r.xMin() + (r.width - line.width) * AnchorFractionX(alignment);
        const float baseline = top - lineHeight * static_cast<float>(n) - ascent;
        for (std::size_t i = line.begin; i < line.end;) {
            const char32_t cp = NextCodePoint(text, i);
            CharacterInfo info;
            if (cp < 32 || !f.GetCharacterInfo(cp, info, size)) continue;
            if (info.vert.width > 0.0f && info.vert.height > 0.0f) {
                const float x0 = pen + info.vert.x, y0 = baseline + info.vert.y;
                AddLocalQuad(list, toScreen, x0, y0, x0 + info.vert.width, y0 + info.vert.height, info.uv.x,
                             info.uv.y + info.uv.height, info.uv.x + info.uv.width, info.uv.y, c);
            }
            pen += info.width;
        }
    }
}

} // namespace engine
