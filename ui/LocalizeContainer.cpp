/*
 * Moves label layouts between the stored entries and a UILabel. Activation and the SwitchLanguage
 * message take the same path: find the label, pick an entry, then let Apply place this object and
 * write the label's properties. Save goes the other way, from the label into the current
 * language's entry.
 */
#include "ui/LocalizeContainer.h"

#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "ui/LanguageEntries.h"
#include "ui/Translations.h"

// An assigned label wins, and a found one is kept. While there is none, each call searches and
// logs again, so callers must handle null.
engine::UILabel* LocalizeContainer::ResolveLabel() {
    if (!defaultLabel) defaultLabel = GetComponent<engine::UILabel>();
    if (!defaultLabel) Debug::LogError("UILabel Not found on " + gameObject()->name(), this);
    return defaultLabel.get();
}

const LabelContainer* LocalizeContainer::EntryFor(LanguageCode code) const {
    return LanguageEntries::FirstOf(containers, code);
}

void LocalizeContainer::SwitchLanguage(LanguageCode code) {
    if (containers.empty()) return;
    engine::UILabel* label = ResolveLabel();
    if (!label) return;
    // The entry follows Translations, while code only decides the Hindi conversion in Apply, so
    // Translations has to hold the new language before this runs.
    const LabelContainer* entry = LanguageEntries::CurrentOrEnglish(containers, Translations::CurrentLanguage(), *this);
    if (!entry) return;
    Apply(*entry, *label, code);
}

void LocalizeContainer::Apply(const LabelContainer& entry, engine::UILabel& label, LanguageCode code) {
    LanguageEntries::Place(entry, *this);
    const LabelInfo& info = entry.labelInfo;
    // The other kind of font is cleared first, so the label isn't left with both.
    if (info.trueTypeFont) {
        label.SetFont(nullptr);
        label.SetTrueTypeFont(info.trueTypeFont);
    } else {
        label.SetTrueTypeFont(nullptr);
        label.SetFont(info.font);
    }
    label.SetText(code == LanguageCode::HI ? QVStandardExt::UTILES::ToHindi(info.text) : info.text);
    label.SetLineWidth(engine::Mathf::RoundToInt(info.lineWidth));
    label.SetMaxLineCount(info.lineCount);
    label.SetPassword(info.password);
    label.SetFixArabic(info.fixArabic);
    label.SetFixHindi(info.fixHindi);
    label.SetSupportEncoding(info.encoding);
    label.SetSymbolStyle(info.symbols);
    label.SetEffectStyle(info.effect);
    label.SetEffectColor(info.effectColor);
    label.SetDepth(info.depth);
    label.SetPivot(info.pivot);
    label.MarkAsChanged();
}

std::string LocalizeContainer::DefaultValue() const {
    // Goes through EntryFor alone, not the CurrentOrEnglish choice that SwitchLanguage makes.
    const LabelContainer* entry = EntryFor(Translations::CurrentLanguage());
    return entry ? entry->labelInfo.text : "";
}

void LocalizeContainer::Save() {
    engine::UILabel* label = ResolveLabel();
    if (!label) return;
    LabelContainer& entry = LanguageEntries::Store(containers, Translations::CurrentLanguage(), *this);
    // Starting from a fresh LabelInfo leaves the unused font field at its default instead of a
    // value from an earlier save.
    LabelInfo info;
    if (label->trueTypeFont()) info.trueTypeFont = label->trueTypeFont();
    else info.font = label->font();
    info.text = label->text();
    info.lineWidth = static_cast<float>(label->lineWidth());
    info.lineCount = label->maxLineCount();
    info.password = label->password();
    info.encoding = label->supportEncoding();
    info.fixArabic = label->fixArabic();
    info.fixHindi = label->fixHindi();
    info.symbols = label->symbolStyle();
    info.effect = label->effectStyle();
    info.effectColor = label->effectColor();
    info.depth = label->depth();
    info.pivot = label->pivot();
    entry.labelInfo = info;
}

void LocalizeContainer::OnCreate() { RegisterMessage("SwitchLanguage", &LocalizeContainer::SwitchLanguage); }

// Applies the current language again, which covers a switch missed while inactive.
void LocalizeContainer::OnActivated() { SwitchLanguage(Translations::CurrentLanguage()); }
