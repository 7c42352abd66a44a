#pragma once
// A label whose text is a translation key, a profile preference or a literal, drawn with a
// font per language from the interface theme; it styles the toolkit label on its object.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/ui/UIWidget.h"
#include "ui/LanguageCode.h"

namespace engine {
class UILabel;
}

class UILabelDynamic : public engine::Behaviour {
public:
    enum class Type { None = 0, Localization = 1, PlayerPrefInt = 2, PlayerPrefString = 3, GameSettings = 4 };
    enum class Effect { None = 0, Shadow = 1, Outline = 2 };
    struct FontsAtlas {
        LanguageCode language = LanguageCode::N;
        std::string font;   // a font asset under the theme folder
    };

    Type type = Type::None;
    std::string defaultValue;
    std::vector<FontsAtlas> fonts;
    std::vector<FontsAtlas> oldFonts;
    engine::Ref<engine::UILabel> label;
    std::string textKey;
    std::string loadFromPref;
    std::string saveToPref;
    LanguageCode _language = LanguageCode::N;   // N: the English font
    Effect _effect = Effect::None;
    engine::Color _effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool password = false;
    float lineWidth = 0.0f;
    int lineCount = 0;
    engine::UIWidget::Pivot pivot = engine::UIWidget::Pivot::Center;
    bool fixArabic = false;

    // The toolkit label on this object (added when missing).
    engine::UILabel* Label();
    const std::string& TextKey() const { return textKey; }
    void SetTextKey(const std::string& key);
    engine::Color color() const { return _color; }
    void SetColor(engine::Color c);
    Effect effect() const { return _effect; }
    void SetEffect(Effect e);
    engine::Color effectColor() const { return _effectColor; }
    void SetEffectColor(engine::Color c);
    LanguageCode language() const { return _language; }
    void SetLanguage(LanguageCode code) { _language = code; }
    engine::UIWidget::Pivot Pivot() const { return pivot; }
    bool FixArabic() const;
    void SetFixArabic(bool on);

    void Set();
    void OnLocalize() { Set(); }
    // Re-applies every dynamic label on an active object.
    static void Refresh();

    // The font name for a language choice (N: English); "" without fonts.
    static std::string FontFor(const std::vector<FontsAtlas>& fonts, LanguageCode language);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
