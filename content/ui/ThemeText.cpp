#include "content/ui/ThemeText.h"

#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "ui/Translations.h"

void ThemeText::SetKey(const std::string& k) {
    key = k;
    Apply();
}

void ThemeText::Apply() {
    if (!label) label = GetComponent<engine::UILabel>();
    if (!label) return;
    shown_ = Translations::CurrentLanguage();
    const bool arabic = shown_ == LanguageCode::AR;
    const int px = content::theme::ScriptSize(size, arabic);
    if (auto* t = label->transform(); t && t->localScale().x != static_cast<float>(px))
        t->SetLocalScale(engine::Vector3(static_cast<float>(px), static_cast<float>(px), 1.0f));
    label->SetTrueTypeFont(content::theme::FontOf(arabic ? content::theme::ArabicFontPath() : content::theme::LatinFontPath(), px));
    label->SetFixArabic(true);
    // A width the label was given elsewhere (to wrap in) stays.
    const bool ownWidth = label->lineWidth() > 0 && label->overflowMethod() != engine::UILabel::Overflow::Fit;
    if (boxWidth > 0.0f) content::theme::FitLabel(*label, boxWidth);
    else if (boxWidth < 0.0f && !ownWidth) content::theme::FitLabel(*label, content::theme::FreeWidth(*label));
    label->SetText(key.empty() ? std::string() : Translations::Get(key));
}

void ThemeText::OnFrame() {
    if (Translations::CurrentLanguage() != shown_) Apply();
}

void ThemeText::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
