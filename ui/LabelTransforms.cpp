#include "ui/LabelTransforms.h"

#include <memory>

#include "core/QVStandardExtUtiles.h"
#include "engine/ui/Font.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITrueTypeLayout.h"
#include "ui/UITrueTypeFont.h"

namespace {

// The label's TrueType layout: the game's, with the text's glyphs (and "?") rendered first.
class GameTrueTypeLayout : public engine::UITrueTypeLayout {
public:
    engine::Vector2 CalculatePrintedSize(engine::Font& font, const std::string& text, bool encoding,
                                         engine::SymbolStyle symbols, engine::FontStyle style) override {
        Request(font, text, style);
        return UITrueTypeFont::CalculatePrintedSize(&font, text, encoding, symbols, style);
    }
    std::string WrapText(engine::Font& font, const std::string& text, float maxWidth, int maxLineCount, bool encoding,
                         engine::SymbolStyle symbols, engine::FontStyle style) override {
        Request(font, text, style);
        return UITrueTypeFont::WrapText(&font, text, maxWidth, maxLineCount, encoding, symbols, style);
    }
    void Print(engine::Font& font, const std::string& text, std::vector<engine::Vector3>& verts,
               std::vector<engine::Vector2>& uvs, std::vector<engine::Color32>& cols, bool encoding,
               engine::SymbolStyle symbols, engine::TextAlignment alignment, engine::Color color, int lineWidth,
               engine::FontStyle style) override {
        Request(font, text, style);
        UITrueTypeFont::Print(&font, text, verts, uvs, cols, encoding, symbols, alignment, color, lineWidth, style);
    }
    void MakePixelPerfect(engine::Font* font, engine::UILabel& label) override {
        UITrueTypeFont::MakePixelPerfect(font, label);
    }

private:
    static void Request(engine::Font& font, const std::string& text, engine::FontStyle style) {
        font.RequestCharactersInTexture(text, 0, style);
        font.RequestCharactersInTexture("?", 0, style);
    }
};

} // namespace

void InstallLabelTransforms() {
    engine::UILabel::SetArabicTransform([](const std::string& t) { return QVStandardExt::UTILES::ToArabic(t); });
    engine::UILabel::SetHindiTransform([](const std::string& t) { return QVStandardExt::UTILES::ToHindi(t); });
    engine::UILabel::SetTrueTypeLayout(std::make_shared<GameTrueTypeLayout>());
}
