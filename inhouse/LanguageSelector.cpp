/*
 * Keeps a tab row and the table's current language in step in both directions. A tab change goes
 * through OnSelectLanguage to the table, and the table's announcement comes back through
 * OnPreLanguageChanged to move the row.
 */
#include "inhouse/LanguageSelector.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/Log.h"
#include "engine/canvas/CanvasButton.h"
#include "inhouse/Localization.h"

namespace QVStandardExt::Localize {

void LanguageSelector::OnActivated() {
    Localization* table = Localization::Instance();
    preChanged_ = table->OnPreLanguageChanged.Subscribe([this](LanguageCode code) { OnPreLanguageChanged(code); });
    HUD::TabButtonsGroup* group = languageSelector.get();
    if (!group) {
        engine::Logger::LogError("LanguageSelector : no tab buttons group on " + UTILES::GetPath(gameObject()));
        return;
    }
    const int index = table->CurrentLanguageIndex();
    group->StartIndex = index;
    group->SetIndex(index);
    // Subscribed after SetIndex, so showing the current language on activation is not taken for a
    // choice.
    indexChanged_ = group->onIndexChanged.Subscribe([this](int i) { OnSelectLanguage(i); });
}

void LanguageSelector::OnDeactivated() {
    preChanged_.Reset();
    indexChanged_.Reset();
}

void LanguageSelector::OnSelectLanguage(int languageIndex) {
    if (applying_) return;
    Localization::Instance()->SetCurrentLanguageIndex(languageIndex);
}

void LanguageSelector::OnPreLanguageChanged(LanguageCode language) {
    HUD::TabButtonsGroup* group = languageSelector.get();
    if (!group) return;
    const int i = UTILES::IndexOf(Localization::Languages(), language);
    // The announcement arrives while the old language is still current, so the table's own
    // equality check would not stop a second, nested change.
    applying_ = true;
    group->StartIndex = i;
    group->SetIndex(i);
    applying_ = false;
}

void LanguageSelector::RemapReferences(const engine::ReferenceMap& map) { map.Remap(languageSelector); }

} // namespace QVStandardExt::Localize
