#pragma once
// Font families by language (resource "FontLocalizer", JSON): each family lists, position
// by position of the translation table's languages, the resource name of the same typeface
// for that language. A text whose font belongs to no family keeps it.
//
//   {"fonts": [{"name": "Sans", "fonts": ["SansLatin", "SansArabic", "SansArabic", null, null]}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "inhouse/InhouseLanguageCode.h"

namespace engine {
class Font;
}

namespace QVStandardExt::Localize {

class UITextLocalizer;

class FontLocalizer : public engine::Asset {
public:
    static constexpr const char* DATA_NAME = "FontLocalizer";

    struct FontClassify {
        std::string name;
        std::vector<std::shared_ptr<engine::Font>> fonts = std::vector<std::shared_ptr<engine::Font>>(4);
        // Null when absent or index is out of range.
        std::shared_ptr<engine::Font> GetFont(int index) const;
    };
    std::vector<FontClassify> fonts;

    // The cached asset; null when the resources hold none.
    static FontLocalizer* Instance();
    static void ReadJson(const std::string& text, FontLocalizer& asset);

    // The font of the family whose font at oldLang's position is the text's current font,
    // at language's position; the current font when none. A negative oldLang reads as EN.
    static std::shared_ptr<engine::Font> GetLocalizedFont(LanguageCode language, UITextLocalizer* textLocalizer,
                                                          int oldLang);
    static std::shared_ptr<engine::Font> GetLocalizedFont(UITextLocalizer* textLocalizer, int oldLang);
    static std::shared_ptr<engine::Font> GetLocalizedFont(UITextLocalizer* textLocalizer, LanguageCode language,
                                                          int oldLang) {
        return GetLocalizedFont(language, textLocalizer, oldLang);
    }

    static void ResetForTests();
};

} // namespace QVStandardExt::Localize
