#include "content/ui/ThemeText.h"

#include <algorithm>
#include <cmath>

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
    const std::string& path = arabic ? content::theme::ArabicFontPath() : content::theme::LatinFontPath();
    const std::string text = key.empty() ? std::string() : Translations::Get(key);
    label->SetFixArabic(true);
    int px = content::theme::ScriptSize(size, arabic);
    // Tall letters (Arabic's above all) are set smaller to keep within the button's height,
    // down to a floor below the width's (a line may not be cut for its height).
    if (const float room = content::theme::FreeHeight(*label); room > 0.0f && !text.empty()) {
        if (auto font = content::theme::FontOf(path, px)) {
            const float ink = content::theme::InkHeight(*font, label->PrepareText(text)) * static_cast<float>(px);
            if (ink > room)
                px = std::max(static_cast<int>(static_cast<float>(px) * room / ink),
                              static_cast<int>(std::ceil(static_cast<float>(px) * content::theme::kHeightFitFloor)));
        }
    }
    if (auto* t = label->transform(); t && t->localScale().x != static_cast<float>(px))
        t->SetLocalScale(engine::Vector3(static_cast<float>(px), static_cast<float>(px), 1.0f));
    label->SetTrueTypeFont(content::theme::FontOf(path, px));
    // A width the label was given elsewhere (to wrap in) stays.
    const bool ownWidth = label->lineWidth() > 0 && label->overflowMethod() != engine::UILabel::Overflow::Fit;
    if (boxWidth > 0.0f) content::theme::FitLabel(*label, boxWidth);
    else if (boxWidth < 0.0f && !ownWidth) content::theme::FitLabel(*label, content::theme::FreeWidth(*label));
    label->SetText(text);
}

void ThemeText::OnFrame() {
    if (Translations::CurrentLanguage() != shown_) Apply();
}

void ThemeText::RemapReferences(const engine::ReferenceMap& map) { map.Remap(label); }
