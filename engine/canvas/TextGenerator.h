#pragma once
// Lays a text out for the canvas model: line starts (in code points) and four vertices per
// visible glyph, relative to the rect's pivot, in the order TR, BR, BL, TL. Every character
// is requested from the font before any coordinate is read, so none go stale in one run.
// Lines wrap at word breaks to the extents' width; lines that do not fit the height are
// left out.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/canvas/TextAnchor.h"
#include "engine/ui/GlyphProvider.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Font;

struct TextGenerationSettings {
    Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    float lineSpacing = 1.0f;
    Color color = Color::white();
    bool wrap = true;
};

struct UILineInfo {
    int startCharIdx = 0;   // code points
    float height = 0.0f;
    float topY = 0.0f;
};

class TextGenerator {
public:
    // False (and nothing laid out) without a font.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);

    const std::vector<UILineInfo>& lines() const { return lines_; }
    const std::vector<UIVertex>& verts() const { return verts_; }
    int characterCount() const { return static_cast<int>(codePoints_.size()); }
    // The decoded text of the last run.
    const std::vector<char32_t>& codePoints() const { return codePoints_; }

private:
    std::vector<char32_t> codePoints_;
    std::vector<float> advances_;
    std::vector<UILineInfo> lines_;
    std::vector<UIVertex> verts_;
    struct Span {
        std::size_t begin, end;
        float width;
    };
    std::vector<Span> spans_;
};

// Decodes UTF-8 into code points (U+FFFD for a broken sequence), appending to out.
void DecodeUtf8(const std::string& text, std::vector<char32_t>& out);
void AppendUtf8(char32_t cp, std::string& out);

} // namespace engine
