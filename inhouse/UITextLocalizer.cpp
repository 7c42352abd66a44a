/*
 * Keeps a text component in step with the current language. Activation takes the initial text as
 * the key if there is none, applies the language if it differs from the one last applied, and
 * subscribes to changes. OnPreLanguageChanged does the work on alignment, string and font. Each
 * frame compares the shown text with the last string applied and offers a different one to SetKey.
 */
#include "inhouse/UITextLocalizer.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "engine/canvas/CanvasText.h"
#include "engine/ui/Font.h"
#include "inhouse/FontLocalizer.h"
#include "inhouse/Localization.h"
#include "inhouse/UIUtil.h"

namespace QVStandardExt::Localize {

void MirrorTextAlignment(engine::CanvasText* text, LanguageDir& currentDir, LanguageDir dir) {
    // currentDir is the caller's record of the direction last applied; while it stays the same,
    // the alignment is left alone.
    if (!text || dir == currentDir) return;
    currentDir = dir;
    if (dir == LanguageDir::RightToLeft) UIUtil::RightAlightText(text);
    else UIUtil::LeftAlightText(text);
}

void LogMissingPart(bool& logged, const char* who, const engine::Component* component, const char* part) {
    if (logged) return;
    logged = true;
    engine::Logger::LogError(std::string(who) + " : no " + part + " on " + UTILES::GetPath(component->gameObject()));
}

engine::CanvasText* UITextLocalizer::text() {
    if (!m_text) m_text = GetComponent<engine::CanvasText>();
    if (!m_text) LogMissingPart(loggedMissing_, "UITextLocalizer", this, "text");
    return m_text.get();
}

std::shared_ptr<engine::Font> UITextLocalizer::currentFont() {
    engine::CanvasText* t = text();
    return t ? t->font : nullptr;
}

void UITextLocalizer::SetKey(const std::string& value) {
    if (value == m_key || !UTILES::IsLocalizable(value)) return;
    m_key = value;
    OnPreLanguageChanged(Localization::Instance()->CurrentLanguage());
}

std::string UITextLocalizer::GetLocalizedString(LanguageCode language) {
    if (m_key.empty()) return "";
    return Localization::GetString(m_key, UTILES::GetPath(gameObject()), language);
}

std::string UIInputFieldLocalizer::GetLocalizedString(LanguageCode) {
    // Returning the text already shown makes OnPreLanguageChanged record it as localizedStr and
    // find nothing to write.
    engine::CanvasText* t = text();
    return t ? t->text : "";
}

void UITextLocalizer::OnPreLanguageChanged(LanguageCode language) {
    engine::CanvasText* t = text();
    if (!t) return;
    // Read before the next line overwrites it, because the font lookup takes both the new and the
    // old language.
    const int oldLang = localizedLanguage;
    localizedLanguage = static_cast<int>(language);
    MirrorTextAlignment(t, currentDir, GetLangDir(language));
    localizedStr = GetLocalizedString(language);
    t->font = FontLocalizer::GetLocalizedFont(language, this, oldLang);
    if (t->text != localizedStr) t->text = localizedStr;
}

void UITextLocalizer::OnActivated() {
    engine::CanvasText* t = text();
    if (!t) return;
    Localization* table = Localization::Instance();
    if (m_key.empty()) SetKey(t->text);
    const LanguageCode current = table->CurrentLanguage();
    // SetKey may just have applied this language, and the check then avoids a second pass. It also
    // catches a change made while the component was inactive and not subscribed.
    if (localizedLanguage != static_cast<int>(current)) OnPreLanguageChanged(current);
    preChanged_ = table->OnPreLanguageChanged.Subscribe([this](LanguageCode code) { OnPreLanguageChanged(code); });
}

void UITextLocalizer::OnFrame() {
    engine::CanvasText* t = m_text.get();
    if (t && t->text != localizedStr) SetKey(t->text);
}

void UITextLocalizer::RemapReferences(const engine::ReferenceMap& map) { map.Remap(m_text); }

} // namespace QVStandardExt::Localize
