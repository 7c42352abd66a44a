#pragma once
// Binds a row of tab buttons to the in-house current language: button i stands for the
// i-th language of the table. While it applies an announced language it ignores its own
// row's index change, so a change from code or from a second selector is not nested.
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "inhouse/InhouseLanguageCode.h"
#include "inhouse/TabButtonsGroup.h"

namespace QVStandardExt::Localize {

class LanguageSelector : public engine::Behaviour {
public:
    engine::Ref<HUD::TabButtonsGroup> languageSelector;

    void OnSelectLanguage(int languageIndex);
    void OnPreLanguageChanged(LanguageCode language);
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::EventToken preChanged_;
    engine::EventToken indexChanged_;
    bool applying_ = false;
};

} // namespace QVStandardExt::Localize
