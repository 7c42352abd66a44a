/*
 * Turns the skin's stored settings into calls on a label. AssignDataToLabel picks a font name for
 * the language, loads it from the theme folder, and only then sets text, effect, colour and
 * layout, so a failed font stops the rest.
 */
#include "ui/UILabelSkin.h"

#include "core/EncryptedPlayerPrefs.h"
#include "engine/Mathf.h"
#include "engine/ui/UILabel.h"
#include "ui/LabelStyling.h"
#include "ui/Translations.h"

namespace {

// The result becomes one level of a path, so "theme1" passes while "a/b", ".." and an empty name
// do not.
bool IsFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

std::string Folder(const char* key, const char* fallback) {
    std::string stored = EncryptedPlayerPrefs::GetString(key, fallback);
    return IsFolderName(stored) ? stored : fallback;
}

} // namespace

void UILabelSkin::SetColor(engine::Color c) {
    const float r = c.r - _color.r, g = c.g - _color.g, b = c.b - _color.b, a = c.a - _color.a;
    // Compares squared distance over the four channels, so a change shorter than 0.00001 keeps the
    // old colour.
    if (r * r + g * g + b * b + a * a < 1e-10f) return;
    _color = c;
}

std::string UILabelSkin::ThemeFolder() {
    return Folder("gui_theme", "theme1") + "/" + Folder("gui_theme_reselution", "HD");
}

void UILabelSkin::AssignDataToLabel(engine::UILabel& label, const std::string& textKey,
                                    const std::string& defaultValue) const {
    if (fonts.empty()) return;
    const LanguageCode language = _language == LanguageCode::N ? Translations::CurrentLanguage() : _language;
    // The first entry is the fallback when no entry has the wanted language.
    std::string fontName = fonts.front().font;
    for (const auto& f : fonts)
        if (f.language == language) { fontName = f.font; break; }
    if (fontName.empty()) return;
    label.SetFixArabic(FixArabic);
    if (!LabelStyling::ApplyFont(label, LabelStyling::LoadFont(ThemeFolder() + "/" + fontName))) return;
    LabelStyling::ApplyText(label, static_cast<int>(type), textKey, defaultValue);
    label.SetEffectStyle(static_cast<engine::UILabel::Effect>(_effect));
    label.SetEffectColor(_effectColor);
    label.SetColor(_color);
    label.SetPassword(password);
    label.SetLineWidth(engine::Mathf::RoundToInt(lineWidth));
    label.SetMaxLineCount(lineCount);
    label.SetPivot(pivot);
}
