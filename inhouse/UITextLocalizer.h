#pragma once
// Makes a canvas text follow the in-house language: its string (the translation of its
// key), its font (by font family) and its horizontal alignment (mirrored right to left).
// A localisable string written into the text by someone else becomes the key on the next
// frame; any other string stays as written. The input-field variant never translates the
// typed text, only its font and alignment follow.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "inhouse/InhouseLanguageCode.h"

namespace engine {
class CanvasText;
class Font;
}

namespace QVStandardExt::Localize {

class UITextLocalizer : public engine::Behaviour {
public:
    LanguageDir currentDir = LanguageDir::LeftToRight;
    std::string m_key;
    engine::Ref<engine::CanvasText> m_text;
    std::string localizedStr;
    int localizedLanguage = -1;

    const std::string& key() const { return m_key; }
    // Takes a localisable value that differs from the key and applies the current language.
    void SetKey(const std::string& value);
    engine::CanvasText* text();
    std::shared_ptr<engine::Font> currentFont();

    virtual std::string GetLocalizedString(LanguageCode language);
    void OnPreLanguageChanged(LanguageCode language);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override { preChanged_.Reset(); }
    void OnFrame() override;

private:
    engine::EventToken preChanged_;
    bool loggedMissing_ = false;
};

class UIInputFieldLocalizer : public UITextLocalizer {
public:
    std::string GetLocalizedString(LanguageCode language) override;
};

// The one mirror both text localizers apply when the direction changes.
void MirrorTextAlignment(engine::CanvasText* text, LanguageDir& currentDir, LanguageDir dir);
// Logs once per component that a part it needs is missing on its object.
void LogMissingPart(bool& logged, const char* who, const engine::Component* component, const char* part);

} // namespace QVStandardExt::Localize
