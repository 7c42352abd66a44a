#pragma once
// A label style as an asset: the dynamic label's font, text and style rules applied to any
// toolkit label.
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/ui/UIWidget.h"
#include "ui/LanguageCode.h"

namespace engine {
class UILabel;
}

class UILabelSkin : public engine::Asset {
public:
    enum class Type { None = 0, Localization = 1, PlayerPrefInt = 2, PlayerPrefString = 3, GameSettings = 4 };
    enum class Effect { None = 0, Shadow = 1, Outline = 2 };
    struct FontsAtlas {
        LanguageCode language = LanguageCode::N;
        std::string font;
    };

    Type type = Type::None;
    std::vector<FontsAtlas> fonts;
    std::vector<FontsAtlas> oldFonts;
    LanguageCode _language = LanguageCode::N;   // N: the current language
    Effect _effect = Effect::None;
    engine::Color _effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool password = false;
    float lineWidth = 0.0f;
    int lineCount = 0;
    bool DoTranslate = true;
    engine::UIWidget::Pivot pivot = engine::UIWidget::Pivot::Center;
    bool FixArabic = false;

    engine::Color color() const { return _color; }
    void SetColor(engine::Color c);
    Effect effect() const { return _effect; }
    void SetEffect(Effect e) { _effect = e; }
    engine::Color effectColor() const { return _effectColor; }
    void SetEffectColor(engine::Color c) { _effectColor = c; }
    LanguageCode language() const { return _language; }
    void SetLanguage(LanguageCode code) { _language = code; }

    void AssignDataToLabel(engine::UILabel& label, const std::string& textKey, const std::string& defaultValue) const;

    // The theme folder from the device preferences "gui_theme" and "gui_theme_reselution";
    // a stored name that is not a single folder name falls back to "theme1" / "HD".
    static std::string ThemeFolder();
};
