#pragma once
// Measuring, wrapping and printing text with an engine TrueType font, in font pixels of the
// font's own size; results for the label are in line units (divided by the font size).
// Two shared scratch buffers serve every call: main thread only, calls never overlap.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/GlyphProvider.h"
#include "engine/ui/UITextLayout.h"

namespace engine {
class Font;
class UILabel;
class UIWidget;
}

class UITrueTypeFont {
public:
    static float GetBaseLine(engine::Font* font, engine::FontStyle style);
    static engine::Vector2 CalculatePrintedSize(engine::Font* font, const std::string& text, bool encoding,
                                                engine::SymbolStyle symbolStyle, engine::FontStyle style);
    // maxWidth in line units; maxLineCount 0: no limit.
    static std::string WrapText(engine::Font* font, const std::string& text, float maxWidth, int maxLineCount,
                                bool encoding, engine::SymbolStyle symbolStyle, engine::FontStyle style);
    static std::string WrapText(engine::Font* font, const std::string& text, float maxWidth, int maxLineCount,
                                bool encoding, engine::FontStyle style);
    static std::string WrapText(engine::Font* font, const std::string& text, float maxWidth, int maxLineCount,
                                engine::FontStyle style);
    static void EndLine(std::string& builder);
    static void Align(engine::Font* font, std::vector<engine::Vector3>& vertices, std::size_t firstIndex,
                      engine::TextAlignment alignment, int lineWidthUsed, int lineWidth);
    static void Print(engine::Font* font, const std::string& text, std::vector<engine::Vector3>& vertices,
                      std::vector<engine::Vector2>& uvs, std::vector<engine::Color32>& colours, bool encoding,
                      engine::SymbolStyle symbolStyle, engine::TextAlignment alignment, engine::Color colour,
                      int lineWidth, engine::FontStyle style);
    static void MakePixelPerfect(engine::Font* font, engine::UILabel& label);
    static void MakePositionPerfect(engine::Font* font, engine::UIWidget& widget);
};
