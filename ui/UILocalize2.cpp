/*
 * Logs each use and, on activation and start, turns off the label's Arabic flag. The first such
 * call that finds a label also records its font and scale.
 */
#include "ui/UILocalize2.h"

#include "core/Debug.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"

void UILocalize2::OnCreate() {
    orginalFont = FontsAtlas{};
    Debug::LogError("THIS IS USED", this);
    // The cast selects the overload without a parameter, since the name alone is ambiguous.
    RegisterMessage("OnLocalize", static_cast<void (UILocalize2::*)()>(&UILocalize2::OnLocalize));
}

void UILocalize2::OnActivated() { ClearArabic(); }

void UILocalize2::OnStart() { ClearArabic(); }

void UILocalize2::ClearArabic() {
    Debug::LogError("THIS IS USED", this);
    auto* label = GetComponent<engine::UILabel>();
    if (!label) return;
    label->SetFixArabic(false);
    // Keeps the first record, so later font or scale changes do not replace it.
    if (remembered_) return;
    remembered_ = true;
    if (!orginalFont) orginalFont = FontsAtlas{};
    orginalFont->font = label->font();
    orginalFont->scale = transform()->localScale();
}

void UILocalize2::OnLocalize() { Debug::LogError("THIS IS USED", this); }

void UILocalize2::OnLocalize(bool forceChange) {
    if (forceChange) mLanguage = LanguageCode::N;
    Debug::LogError("THIS IS USED", this);
}
